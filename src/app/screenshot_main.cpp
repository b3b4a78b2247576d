// Renders the window into PNG files during and after a check run on a given
// file, for scripts/screenshot. The run skips its pauses and its message boxes
// print to stderr, so nothing waits for a user.
//   quorbel-screenshot [--command-line] NFE_FILE RESULT.png [DURING_RUN.png]
// The file reaches the window through the open dialog, as a click on the
// magnifier does, or with --command-line as `quorbel NFE_FILE` gives it.
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "app/launch.h"
#include "app/portuguese.h"
#include "app/quorbel_window.h"
#include "app/silver_style.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QStringList args = QApplication::arguments();
    const bool fromCommandLine = args.size() > 1 && args[1] == QLatin1String("--command-line");
    if (fromCommandLine) args.removeAt(1);
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(
            stderr,
            "usage: quorbel-screenshot [--command-line] NFE_FILE RESULT.png [DURING_RUN.png]\n");
        return 2;
    }
    const QString resultPng = args[2];
    const QString duringPng = args.size() > 3 ? args[3] : QString();

    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorbel/images/xml_document.svg")));
    quorbel::app::SelectStyle(application, QStringLiteral("Silver"));
    quorbel::app::UsePortuguese(application);

    quorbel::app::TQuorbel window;
    bool saved = true;
    int pauses = 0;
    auto report = [](const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    window.SetMessageBox(report);
    window.SetErrorBox(report);
    window.SetPause([&](int) {
        QApplication::processEvents();
        // The picture of a run under way is taken at its second item.
        if (++pauses == 2 && !duringPng.isEmpty()) saved = window.grab().save(duringPng) && saved;
    });

    if (fromCommandLine) {
        // The program's own start: the same parsing and the same queued run.
        const auto request =
            quorbel::app::ParseLaunchArguments({QStringLiteral("quorbel"), args[1]});
        if (request.action != quorbel::app::LaunchRequest::Action::OpenWindow) {
            std::fprintf(stderr, "quorbel-screenshot: %s\n", qPrintable(request.error));
            return 2;
        }
        QEventLoop untilDone;
        QObject::connect(&window, &quorbel::app::TQuorbel::FileDone, &untilDone, &QEventLoop::quit);
        quorbel::app::StartWindow(window, request.file);
        untilDone.exec();
    } else {
        const QString file = QFileInfo(args[1]).absoluteFilePath();
        window.SetFileDialogRunner([&](QFileDialog&) { return file; });
        window.show();
        QApplication::processEvents();
        // The same road as a click on the magnifier.
        window.findChild<QAbstractButton*>(QStringLiteral("PNGButton1"))->click();
    }
    QApplication::processEvents();
    saved = window.grab().save(resultPng) && saved;
    return saved ? 0 : 1;
}
