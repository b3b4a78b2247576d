/*
 * Drives a real `TQuorbel` through the `DrivenWindow` fixture, which stands in for the file dialog
 * and the pause and records what the window shows and says. Most tests pick a fixture with
 * `Choose` and then compare the path box, the grid, the red label, the pauses, the progress text
 * and the messages. Others swap in their own dialog runner or pause function through
 * `SetFileDialogRunner` and `SetPause` to watch the run from inside. The death test builds its own
 * window, because clicking close ends the process.
 */
#include "app/quorbel_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "app/run_pause.h"
#include "core/errors.h"
#include "driven_window.h"
#include "qt_printers.h"
#include "test_support.h"

namespace quorbel::app {
namespace {

// Each test gets a fresh window, and it reaches `Choose`, `Grid` and the recorded lists as
// members, through protected inheritance.
class QuorbelWindowTest : public ::testing::Test, protected DrivenWindow {};

TEST_F(QuorbelWindowTest, ListsOffendingProductsLastFoundFirst) {
    EXPECT_FALSE(RedLabelShown());
    Choose(Fixture("offending-nfe.xml"));

    EXPECT_EQ(Edit1(), Fixture("offending-nfe.xml"));
    EXPECT_EQ(GridTitles(), (QStringList{"id", "barras", "nome"}));
    EXPECT_EQ(Grid(), kOffendingRows) << "valid and empty barcodes are left out";
    EXPECT_FALSE(RedLabelShown());
    // One pause per item checked, each given 200.
    EXPECT_EQ(pauses, std::vector<int>(7, 200));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(QuorbelWindowTest, RedLabelFollowsEachRunsResult) {
    Choose(Fixture("valid-or-empty-nfe.xml"));
    EXPECT_TRUE(Grid().isEmpty());
    EXPECT_TRUE(RedLabelShown());

    Choose(Fixture("offending-nfe.xml"));
    EXPECT_EQ(Grid(), kOffendingRows);
    EXPECT_FALSE(RedLabelShown());

    Choose(Fixture("valid-or-empty-nfe.xml"));
    EXPECT_TRUE(Grid().isEmpty()) << "each run starts from an empty table";
    EXPECT_TRUE(RedLabelShown());
}

TEST_F(QuorbelWindowTest, FileThatChecksNothingIsInvalidAndKeepsThePreviousResult) {
    struct Row {
        const char* why;
        const char* file;
    };
    const Row rows[] = {
        {"the file does not exist", "no-such-file-nfe.xml"},
        {"the reader fails on a document", "missing-versao-nfe.xml"},
        {"an empty file holds no document", "empty.xml"},
        {"a PDF holds no document", "not-an-invoice.pdf"},
        {"a CT-e holds no NF-e", "transport-cte.xml"},
        {"UTF-16 bytes never spell the closing tag", "utf16-nfe.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The good file first, so there is an earlier result for the failing file to leave in
        // place. Clearing `messages` and `reasons` keeps only the failing file's own message.
        Choose(Fixture("offending-nfe.xml"));
        messages.clear();

        reasons.clear();
        Choose(Fixture(row.file));
        EXPECT_EQ(messages, QStringList{"Arquivo NFe Inválido"});
        ASSERT_EQ(reasons.size(), 1);
        EXPECT_FALSE(reasons[0].isEmpty()) << "the reason shows under the first line";
        EXPECT_EQ(Edit1(), Fixture(row.file));
        EXPECT_EQ(Grid(), kOffendingRows);
        EXPECT_FALSE(RedLabelShown());
        EXPECT_TRUE(pauses.empty());
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(QuorbelWindowTest, CancellingTheDialogChangesNothing) {
    Choose(Fixture("offending-nfe.xml"));
    // An empty name plays the cancelled dialog. The dialog still counts as shown, so `dialogs`
    // reaches 2.
    Choose(QString());

    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(Edit1(), Fixture("offending-nfe.xml"));
    EXPECT_EQ(Grid(), kOffendingRows);
    EXPECT_FALSE(RedLabelShown());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(QuorbelWindowTest, OpenDialogKeepsItsTitleAndDefaultSuffix) {
    Choose(QString());
    EXPECT_EQ(dialogTitle, QStringLiteral("Selecionar o Arquixo XML da Nota"));
    EXPECT_EQ(dialogSuffix, QStringLiteral("*-nfe.XML"));
}

// A dialog kept alive through the run keeps its file-name completer popup on
// screen over the grid, and the blocked input leaves the user no way to close it.
TEST_F(QuorbelWindowTest, OpenDialogIsGoneBeforeTheRunStarts) {
    // Turns null once the dialog is destroyed, which is what each pause records.
    QPointer<QFileDialog> shown;
    window.SetFileDialogRunner([&](QFileDialog& dialog) {
        shown = &dialog;
        return Fixture("valid-or-empty-nfe.xml");
    });
    std::vector<bool> dialogAlive;
    window.SetPause([&](int) { dialogAlive.push_back(!shown.isNull()); });

    // A real click on the magnifier, so the window's own handler opens the dialog and starts the
    // run.
    QTest::mouseClick(Child<QToolButton>("PNGButton1"), Qt::LeftButton);

    // The file has three items, so there are three pauses, and the dialog was already gone at each
    // of them.
    EXPECT_EQ(dialogAlive, std::vector<bool>(3, false));
}

TEST_F(QuorbelWindowTest, AlphanumericProductCodeDoesNotStopTheRun) {
    Choose(Fixture("alphanumeric-codes-nfe.xml"));

    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(pauses.size(), 3u) << "every item is visited";
    // Newest first, with codes that do not read as numbers kept as written.
    EXPECT_EQ(Grid(), (Rows{
                          {"77", "ABC", "Produto depois do código alfanumérico"},
                          {"$1F", "1234", "Código hexadecimal"},
                          {"ABC-1", "7891000100104", "Produto de código alfanumérico"},
                      }));
    EXPECT_FALSE(RedLabelShown());
}

TEST_F(QuorbelWindowTest, EveryItemOfEveryDocumentIsVisitedWithItsPauseAndProgress) {
    Choose(Fixture("two-documents-nfe.xml"));

    EXPECT_EQ(pauses, std::vector<int>(5, 200));
    EXPECT_EQ(progress, (QStringList{"Verificando item 1 de 5", "Verificando item 2 de 5",
                                     "Verificando item 3 de 5", "Verificando item 4 de 5",
                                     "Verificando item 5 de 5"}));
    // `isVisibleTo` judges the label against the window, whether or not the window itself is on
    // screen.
    EXPECT_FALSE(Progress()->isVisibleTo(&window)) << "progress shows only while the run goes";
    EXPECT_EQ(Grid(), (Rows{
                          {"31", "789100010010", "Segunda nota, doze dígitos"},
                          {"22", "7891000100104", "Primeira nota, dígito errado"},
                      }));
}

TEST_F(QuorbelWindowTest, ErrorNothingHandlesIsShownAndTheProgramGoesOn) {
    // The first pause throws, so the run stops at item one. The text must then reach `errors` and
    // the progress must be hidden.
    window.SetPause([](int) { throw Exception(u"falha no meio da verificação"); });
    Choose(Fixture("offending-nfe.xml"));
    EXPECT_EQ(errors, QStringList{"falha no meio da verificação"});
    EXPECT_FALSE(Progress()->isVisibleTo(&window));

    // The window still takes the user's clicks and runs normally.
    window.SetPause([](int) {});
    Choose(Fixture("offending-nfe.xml"));
    EXPECT_EQ(Grid(), kOffendingRows);
    // Still one error: the second run added none.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(QuorbelWindowTest, RealPauseIsTakenWhileTheWindowPaintsAndIgnoresTheUser) {
    window.SetPause(&PauseWithRepaint);
    QString progressSeen;
    // -1 means the poll has not yet seen the run. Once it has, the guard keeps the click from
    // being sent twice.
    int dialogsSeen = -1;
    // Once the run is under way the user clicks the magnifier and hits a key.
    QTimer poll;
    poll.setInterval(20);
    // Every 20 ms, this checks whether the progress label is shown. The first time it is, the poll
    // notes the text and the dialog count, then clicks and presses a key.
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!Progress()->isVisible() || dialogsSeen >= 0) return;
        progressSeen = Progress()->text();
        dialogsSeen = dialogs;
        QTest::mouseClick(Child<QToolButton>("PNGButton1"), Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_Space);
    });
    poll.start();

    QElapsedTimer clock;
    clock.start();
    Choose(Fixture("valid-or-empty-nfe.xml"));
    const qint64 elapsed = clock.elapsed();

    // Three items with a real 200 ms pause each make at least 600 ms.
    EXPECT_GE(elapsed, 3 * 200) << "three items, 200 ms each";
    EXPECT_TRUE(progressSeen.startsWith(QStringLiteral("Verificando item ")) &&
                progressSeen.endsWith(QStringLiteral(" de 3")))
        << "events ran during the pause; seen: " << progressSeen.toStdString();
    EXPECT_EQ(dialogsSeen, 1);
    // The click during the run opened no second dialog.
    EXPECT_EQ(dialogs, 1) << "the click during the run was dropped";
    EXPECT_TRUE(RedLabelShown());
}

TEST_F(QuorbelWindowTest, CaptionsAreNotCut) {
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        SCOPED_TRACE(name);
        const QLabel* label = Child<QLabel>(name);
        // The width the caption needs in the label's font must fit in the label's content area.
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(needed, label->contentsRect().width()) << label->text().toStdString();
    }
}

TEST(QuorbelWindowDeathTest, CloseButtonEndsTheProgramWithExitCodeZero) {
    // The "threadsafe" style runs the death test in a fresh run of the test binary rather than in
    // a plain fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TQuorbel window;
    window.show();
    // The empty pattern accepts any stderr; only the exit code 0 matters.
    EXPECT_EXIT(QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("PNGButton2")),
                                  Qt::LeftButton),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quorbel::app
