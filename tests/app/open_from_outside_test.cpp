// A file given on the command line or dropped on the window goes the road of
// a file picked in the open dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "app/launch.h"
#include "app/quorbel_window.h"
#include "driven_window.h"
#include "qt_printers.h"

namespace quorbel::app {
namespace {

// The window's answer to each event is read back from the event after `sendEvent`. The enter
// fields are what the drag cursor would show, and the drop fields say whether the file was taken
// and how.
struct DragOutcome {
    bool enterAccepted = false;
    Qt::DropAction enterAction = Qt::IgnoreAction;
    bool dropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Drags `data` onto the window at `at` and lets it go there, through the
// window's own delivery, which picks the control under the point. Entering is
// what the drag's cursor shows; the drop is sent even when refused, as a
// careless source might.
DragOutcome DragAndDrop(TQuorbel& window, const QMimeData& data, QPoint at,
                        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction |
                                                  Qt::LinkAction) {
    // The events go to the native window handle rather than to the widget, so Qt's own delivery
    // picks the control under `at`. `EXPECT_NE` records a failure and lets the function go on.
    QWindow* handle = window.windowHandle();
    EXPECT_NE(handle, nullptr);
    DragOutcome outcome;
    // The enter and drop events only point at `data`, so the caller's mime data must outlive both
    // `sendEvent` calls.
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    // A handler that takes the drag accepts the event and may narrow the action. For example, of
    // Copy, Move and Link offered, the tests expect `CopyAction` to be chosen.
    outcome.enterAccepted = enter.isAccepted();
    outcome.enterAction = enter.dropAction();
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    outcome.dropAccepted = drop.isAccepted();
    outcome.dropAction = drop.dropAction();
    return outcome;
}

// Gives one file URL per path, in the order given, plus the same paths as text. The result is a
// `unique_ptr` because `QMimeData` cannot be copied. Callers write `*Files({path})`, and that
// temporary lives until the end of the full expression, so it outlasts the whole drag.
std::unique_ptr<QMimeData> Files(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // File managers add the paths as text too.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

// A point in window coordinates that the tests take to lie on the product grid.
// `DropIsTakenAnywhereOnTheWindow` tries other points too.
const QPoint kOnTheGrid(300, 250);

// Everything the window shows and does for one file.
struct Seen {
    QString edit1;
    Rows grid;
    bool redLabel;
    // One entry per pause the run asked for, holding the value passed to that pause, in order.
    std::vector<int> pauses;
    QStringList progress;
    QStringList messages;
    QStringList errors;
    // Runs finished in this window. `WaitForFileDone` watches this count.
    int filesDone;
};

// Takes a snapshot by value, so that two `DrivenWindow`s can be compared after both runs are over.
// The braces fill `Seen` in field order, so the two must stay in step.
Seen SeenIn(DrivenWindow& driven) {
    return {driven.Edit1(),  driven.Grid(),   driven.RedLabelShown(), driven.pauses,
            driven.progress, driven.messages, driven.errors,          driven.filesDone};
}

// Fields are compared one by one, so a failure names the part that differs. Each part is printed
// through the `PrintTo` overloads of `qt_printers.h`.
void ExpectSame(const Seen& actual, const Seen& expected) {
    EXPECT_EQ(actual.edit1, expected.edit1);
    EXPECT_EQ(actual.grid, expected.grid);
    EXPECT_EQ(actual.redLabel, expected.redLabel);
    EXPECT_EQ(actual.pauses, expected.pauses);
    EXPECT_EQ(actual.progress, expected.progress);
    EXPECT_EQ(actual.messages, expected.messages);
    EXPECT_EQ(actual.errors, expected.errors);
    EXPECT_EQ(actual.filesDone, expected.filesDone);
}

// Each fixture goes through the dialog first, and that run's result becomes the expected value for
// the command-line road and the drop road. This gives six files times two roads, twelve cases in
// all. The failing files are covered too, since their message must also match.
TEST(OpenFromOutsideTest, CommandLineAndDropGoTheDialogsRoad) {
    struct Row {
        const char* why;
        const char* file;
    };
    const Row rows[] = {
        {"products listed", "offending-nfe.xml"},
        {"nothing listed: the red label", "valid-or-empty-nfe.xml"},
        {"several documents, progress over all items", "two-documents-nfe.xml"},
        {"no document: Arquivo NFe Inválido", "empty.xml"},
        {"a reading error: Arquivo NFe Inválido", "missing-versao-nfe.xml"},
        {"no such file: Arquivo NFe Inválido", "no-such-file-nfe.xml"},
    };
    // The two outside roads, each run against its own fresh window.
    enum class Road { CommandLine, Drop };
    for (const Row& row : rows) {
        for (const Road road : {Road::CommandLine, Road::Drop}) {
            SCOPED_TRACE(std::string(row.why) +
                         (road == Road::Drop ? ", dropped" : ", on the command line"));
            // The path is built even for the fixture that does not exist; its row expects the
            // invalid-file message.
            const QString path = Fixture(row.file);

            // `Choose` returns only after the run, which the `ASSERT` on `filesDone` right after
            // it relies on.
            DrivenWindow dialog;
            dialog.Choose(path);
            ASSERT_EQ(dialog.filesDone, 1);

            DrivenWindow outside;
            // Starts true and is ANDed at every pause, so one pause while hidden makes it false. A
            // run with no pauses, such as a failing file, leaves it true.
            bool shownDuringRun = true;
            outside.duringPause = [&] {
                shownDuringRun = shownDuringRun && outside.window.isVisible();
            };
            if (road == Road::CommandLine) {
                // Hidden first, so that `isVisible` afterwards proves `StartWindow` showed the
                // window.
                outside.window.hide();
                // The first argument stands for the program name, as in `LaunchArgumentsTest`, and
                // the path follows it.
                const LaunchRequest request =
                    ParseLaunchArguments({QStringLiteral("quorbel"), path});
                ASSERT_EQ(request.action, LaunchRequest::Action::OpenWindow);
                StartWindow(outside.window, request.file);
                EXPECT_TRUE(outside.window.isVisible());
            } else {
                const DragOutcome outcome = DragAndDrop(outside.window, *Files({path}), kOnTheGrid);
                EXPECT_TRUE(outcome.enterAccepted && outcome.dropAccepted);
                EXPECT_EQ(outcome.dropAction, Qt::CopyAction)
                    << "the file is only read, never moved";
            }
            // Checked before any event processing: neither road may have paused or spoken yet.
            EXPECT_TRUE(outside.pauses.empty() && outside.messages.isEmpty())
                << "the run waits for the event loop, so the drop or the start returns first";
            // Returns whether `filesDone` got past 0, that is, whether the queued run ended.
            ASSERT_TRUE(outside.WaitForFileDone(0));

            ExpectSame(SeenIn(outside), SeenIn(dialog));
            EXPECT_TRUE(shownDuringRun);
            // The outside roads never open the file dialog.
            EXPECT_EQ(outside.dialogs, 0);
        }
    }
}

// Each point gets a fresh window, and the default offer of Copy, Move and Link must narrow to
// `CopyAction` wherever the drop lands.
TEST(OpenFromOutsideTest, DropIsTakenAnywhereOnTheWindow) {
    const struct {
        const char* why;
        QPoint at;
    } rows[] = {
        {"on the grid", kOnTheGrid},           {"on the read-only path box", {300, 58}},
        {"on the top bar's title", {200, 20}}, {"on the magnifier", {647, 57}},
        {"on the bare background", {200, 90}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        DrivenWindow driven;
        const DragOutcome outcome =
            DragAndDrop(driven.window, *Files({Fixture("offending-nfe.xml")}), row.at);
        EXPECT_TRUE(outcome.enterAccepted);
        EXPECT_EQ(outcome.enterAction, Qt::CopyAction);
        ASSERT_TRUE(driven.WaitForFileDone(0));
        EXPECT_EQ(driven.Grid(), kOffendingRows);
    }
}

TEST(OpenFromOutsideTest, DropOfAnythingButOneLocalFileOrFolderIsRefused) {
    // A real folder, so the folder row is refused for holding a folder and not for naming a
    // missing path.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = Fixture("offending-nfe.xml");
    // These lambdas are called inside the `rows` initializer, and their `unique_ptr`s move into
    // the rows.
    const auto remote = [] {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl(QStringLiteral("https://example.com/nota-nfe.xml"))});
        return data;
    };
    const auto textOnly = [&] {
        auto data = std::make_unique<QMimeData>();
        data->setText(file);
        return data;
    };
    struct Row {
        const char* why;
        // Owning the mime data makes `Row` move-only, which is why the loop takes each row by
        // const reference.
        std::unique_ptr<QMimeData> data;
        Qt::DropActions offered;
        bool taken;
    };
    // Only the first row is taken. The last one shows that offering only `MoveAction` is refused,
    // since the window takes a file by copying it.
    Row rows[] = {
        {"one local file (the control row)", Files({file}), Qt::CopyAction | Qt::MoveAction, true},
        {"two files", Files({file, Fixture("valid-or-empty-nfe.xml")}), Qt::CopyAction, false},
        {"a folder beside a file", Files({folder.path(), file}), Qt::CopyAction, false},
        {"a remote address", remote(), Qt::CopyAction, false},
        {"a path as plain text", textOnly(), Qt::CopyAction, false},
        {"a source that only moves its file", Files({file}), Qt::MoveAction, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DrivenWindow driven;
        const DragOutcome outcome = DragAndDrop(driven.window, *row.data, kOnTheGrid, row.offered);
        EXPECT_EQ(outcome.enterAccepted, row.taken) << "what the cursor shows";
        EXPECT_EQ(outcome.dropAccepted, row.taken);
        if (row.taken) {
            ASSERT_TRUE(driven.WaitForFileDone(0));
            // The path box shows native separators. On a system whose separator is `/`, this
            // equals the path unchanged.
            EXPECT_EQ(driven.Edit1(), QDir::toNativeSeparators(file));
        } else {
            // One pass of the event loop gives any run that was wrongly queued a chance to end and
            // raise `filesDone` before it is checked for 0.
            QCoreApplication::processEvents();
            EXPECT_EQ(driven.filesDone, 0);
            EXPECT_TRUE(driven.Edit1().isEmpty());
            EXPECT_TRUE(driven.messages.isEmpty()) << "a refused drop says nothing";
        }
    }
}

TEST(OpenFromOutsideTest, NoDropIsTakenWhileARunIsUnderWayOrWaiting) {
    DrivenWindow driven;
    const auto other = Files({Fixture("valid-or-empty-nfe.xml")});
    std::vector<DragOutcome> duringRun;
    driven.duringPause = [&] {
        // Fires only when the second pause has been recorded, so exactly one drag lands in the
        // middle of the run.
        if (driven.pauses.size() == 2)
            duringRun.push_back(DragAndDrop(driven.window, *other, kOnTheGrid));
    };
    driven.Choose(Fixture("offending-nfe.xml"));

    ASSERT_EQ(duringRun.size(), 1u);
    EXPECT_FALSE(duringRun[0].enterAccepted) << "the cursor shows the refusal";
    EXPECT_FALSE(duringRun[0].dropAccepted);
    // Lets a drop that was wrongly taken start its run before the runs are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(driven.filesDone, 1) << "only the run that was going";
    EXPECT_EQ(driven.Grid(), kOffendingRows);

    // Dropped, its run not started yet: a second drop is refused too.
    driven.duringPause = nullptr;
    // This drop is taken, but its run waits for the event loop. The drag on the next line
    // therefore arrives while a run is waiting.
    EXPECT_TRUE(DragAndDrop(driven.window, *other, kOnTheGrid).dropAccepted);
    EXPECT_FALSE(DragAndDrop(driven.window, *Files({Fixture("offending-nfe.xml")}), kOnTheGrid)
                     .enterAccepted);
    // Waits for the run of the accepted drop, the file that lists nothing, hence the empty grid
    // and the red label.
    ASSERT_TRUE(driven.WaitForFileDone(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(driven.filesDone, 2);
    EXPECT_TRUE(driven.Grid().isEmpty());
    EXPECT_TRUE(driven.RedLabelShown());

    // Once the run is over the window takes drops again.
    EXPECT_TRUE(DragAndDrop(driven.window, *other, kOnTheGrid).enterAccepted);
    // The drop taken here starts a third run, and the test waits for it so that it ends inside the
    // test.
    ASSERT_TRUE(driven.WaitForFileDone(2));
}

TEST(LaunchArgumentsTest, OneFileOpensAndAnythingElseIsSaidAtOnce) {
    using Action = LaunchRequest::Action;
    // Relative names are expected to come back absolute against the current folder, with dots
    // removed. For example, `./notas/../nota.xml` becomes `here + "/nota.xml"`.
    const QString here = QDir::currentPath();
    struct Row {
        const char* why;
        QStringList arguments;
        Action action;
        QString file;
        QString error;
    };
    const Row rows[] = {
        {"no argument: the window as it always was", {}, Action::OpenWindow, {}, {}},
        {"an absolute path",
         {"/srv/notas/nota-nfe.xml"},
         Action::OpenWindow,
         "/srv/notas/nota-nfe.xml",
         {}},
        {"a relative path is taken from the current folder",
         {"notas/nota.xml"},
         Action::OpenWindow,
         here + "/notas/nota.xml",
         {}},
        {"dots are resolved, as the dialog would",
         {"./notas/../nota.xml"},
         Action::OpenWindow,
         here + "/nota.xml",
         {}},
        {"after -- a name may start with a dash",
         {"--", "-nota.xml"},
         Action::OpenWindow,
         here + "/-nota.xml",
         {}},
        {"help", {"--help"}, Action::ShowHelp, {}, {}},
        {"help wins over a wrong command line",
         {"a.xml", "b.xml", "-x", "-h"},
         Action::ShowHelp,
         {},
         {}},
        {"version", {"-V"}, Action::ShowVersion, {}, {}},
        {"an unknown option",
         {"--lista", "a.xml"},
         Action::Refuse,
         {},
         "opção desconhecida: --lista"},
        {"two files: the window checks one at a time",
         {"a.xml", "b.xml"},
         Action::Refuse,
         {},
         "informe um só arquivo (foram 2)"},
        {"an empty name", {""}, Action::Refuse, {}, "nome de arquivo vazio"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The program name is put in front of each row's arguments, so `{}` means a command line
        // with nothing after the name.
        const LaunchRequest request =
            ParseLaunchArguments(QStringList{QStringLiteral("quorbel")} + row.arguments);
        EXPECT_EQ(request.action, row.action);
        EXPECT_EQ(request.file, row.file);
        EXPECT_EQ(request.error, row.error);
    }
}

}  // namespace
}  // namespace quorbel::app
