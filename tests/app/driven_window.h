// The window driven headless as a user would, with what it shows recorded.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "app/quorbel_window.h"
#include "test_support.h"

namespace quorbel::app {

using Rows = QList<QStringList>;

inline QString Fixture(const char* name) {
    return QString::fromStdString(test::DataPath(std::string("app/") + name));
}

// What offending-nfe.xml lists, last found first.
inline const Rows kOffendingRows = {
    {"7", "78910001001A3", "Código com letra"},
    {"6", "17891000100100", "Caixa com 12 biscoitos"},
    {"5", "SEM GTIN", "Queijo minas frescal"},
    {"", "12345678", "Pão de açúcar com código vazio"},
    {"123", "7891000100104", "Café torrado e moído 500g"},
};

// Drives the window as a user would, with the pause, the dialog and the
// message boxes replaced so nothing waits or blocks, and records what it shows.
class DrivenWindow {
public:
    DrivenWindow() {
        window.SetPause([this](int milliseconds) {
            pauses.push_back(milliseconds);
            progress << (Progress()->isVisibleTo(&window) ? Progress()->text() : QString());
            if (duringPause) duringPause();
        });
        // The box's first line, and what it says below it (the reason).
        window.SetMessageBox([this](const QString& text) {
            messages << text.section(QLatin1Char('\n'), 0, 0);
            reasons << text.section(QLatin1Char('\n'), 1);
        });
        window.SetErrorBox([this](const QString& text) { errors << text; });
        window.SetFileDialogRunner([this](QFileDialog& dialog) {
            ++dialogs;
            dialogTitle = dialog.windowTitle();
            dialogSuffix = dialog.defaultSuffix();
            return choice;
        });
        QObject::connect(&window, &TQuorbel::FileDone, [this] { ++filesDone; });
        window.show();
    }

    // The user picks `path` in the dialog (empty: cancels it).
    void Choose(const QString& path) {
        choice = path;
        pauses.clear();
        progress.clear();
        QTest::mouseClick(Child<QToolButton>("PNGButton1"), Qt::LeftButton);
    }

    // Lets the event loop run until the window is done with the file it was
    // given from outside.
    bool WaitForFileDone(int before) {
        return QTest::qWaitFor([&] { return filesDone > before; }, 5000);
    }

    template <class Widget>
    Widget* Child(const char* name) {
        Widget* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QLabel* Progress() { return Child<QLabel>("ProgressLabel"); }

    // The grid as the user reads it: columns in their shown order.
    Rows Grid() {
        auto* grid = Child<QTableView>("DBGrid1");
        const QHeaderView* header = grid->horizontalHeader();
        Rows rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList cells;
            for (int visual = 0; visual < header->count(); ++visual)
                cells << grid->model()->index(row, header->logicalIndex(visual)).data().toString();
            rows << cells;
        }
        return rows;
    }

    QStringList GridTitles() {
        auto* grid = Child<QTableView>("DBGrid1");
        const QHeaderView* header = grid->horizontalHeader();
        QStringList titles;
        for (int visual = 0; visual < header->count(); ++visual)
            titles << grid->model()
                          ->headerData(header->logicalIndex(visual), Qt::Horizontal)
                          .toString();
        return titles;
    }

    bool RedLabelShown() { return Child<QLabel>("Label3")->isVisibleTo(&window); }
    QString Edit1() { return Child<QLineEdit>("Edit1")->text(); }

    TQuorbel window;
    // Every run's changes to the table must reach the grid consistently.
    QAbstractItemModelTester tableTester{&window.CdsListaProdutosXML(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal};
    QString choice;
    int dialogs = 0;
    QString dialogTitle;
    QString dialogSuffix;
    std::vector<int> pauses;
    QStringList progress;
    QStringList messages;
    QStringList reasons;
    QStringList errors;
    int filesDone = 0;
    std::function<void()> duringPause;
};

}  // namespace quorbel::app
