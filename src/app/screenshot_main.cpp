// Renders the window into PNG files after a check run on a given file, for
// scripts/screenshot. The run skips its pauses and its message boxes print to
// stderr, so nothing waits for a user.
#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "app/quorbel_window.h"
#include "app/silver_style.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: quorbel-screenshot NFE_FILE RESULT.png [DURING_RUN.png]\n");
        return 2;
    }
    const QString file = QFileInfo(args[1]).absoluteFilePath();
    const QString resultPng = args[2];
    const QString duringPng = args.size() > 3 ? args[3] : QString();

    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorbel/images/xml_document.svg")));
    quorbel::app::SelectStyle(application, QStringLiteral("Silver"));

    quorbel::app::TQuorbel window;
    window.show();
    QApplication::processEvents();

    bool saved = true;
    int pauses = 0;
    window.SetFileDialogRunner([&](QFileDialog&) { return file; });
    auto report = [](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); };
    window.SetMessageBox(report);
    window.SetErrorBox(report);
    window.SetPause([&](int) {
        QApplication::processEvents();
        // The picture of a run under way is taken at its second item.
        if (++pauses == 2 && !duringPng.isEmpty()) saved = window.grab().save(duringPng) && saved;
    });

    // The same road as a click on the magnifier.
    window.findChild<QAbstractButton*>(QStringLiteral("PNGButton1"))->click();
    QApplication::processEvents();
    saved = window.grab().save(resultPng) && saved;
    return saved ? 0 : 1;
}
