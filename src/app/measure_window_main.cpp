// Runs the window's check on a file, with its real pauses, and prints how the
// run's time divides between the pauses and everything else (loading,
// reading, filling the grid, painting), for scripts/measure-window.
//   quorbel-measure-window NFE_FILE
// The run starts as a click on the magnifier starts it and ends once the
// window has drawn its result.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <ctime>

#include "app/quorbel_window.h"
#include "app/run_pause.h"
#include "app/silver_style.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: quorbel-measure-window NFE_FILE\n");
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorbel/images/xml_document.svg")));
    quorbel::app::SelectStyle(application, QStringLiteral("Silver"));

    quorbel::app::TQuorbel window;
    bool failed = false;
    window.SetMessageBox([&](const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        failed = true;
    });
    window.SetErrorBox([&](const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        failed = true;
    });
    int pauses = 0;
    qint64 nominalNs = 0;
    qint64 pausedNs = 0;
    window.SetPause([&](int milliseconds) {
        QElapsedTimer pause;
        pause.start();
        quorbel::app::PauseWithRepaint(milliseconds);
        pausedNs += pause.nsecsElapsed();
        nominalNs += qint64{milliseconds} * 1000000;
        ++pauses;
    });
    const QString file = QFileInfo(args[1]).absoluteFilePath();
    window.SetFileDialogRunner([&](QFileDialog&) { return file; });
    window.show();
    // The window is up and drawn before the run starts.
    QApplication::processEvents();

    QElapsedTimer run;
    run.start();
    const std::clock_t cpuStart = std::clock();
    window.findChild<QAbstractButton*>(QStringLiteral("PNGButton1"))->click();
    // The result drawn: the grid and the label painted once more.
    window.repaint();
    QApplication::processEvents();
    const qint64 totalNs = run.nsecsElapsed();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (failed || pauses == 0) {
        std::fprintf(stderr, "quorbel-measure-window: the file was not checked\n");
        return 1;
    }

    const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
    // Time a pause ran beyond what it asked for was spent on work done inside
    // it (repaints), so it counts as outside the pauses.
    const qint64 outsideNs = totalNs - nominalNs;
    std::printf("items paused: %d\n", pauses);
    std::printf("run: %.1f ms; pauses asked: %.1f ms; pauses took: %.1f ms\n", ms(totalNs),
                ms(nominalNs), ms(pausedNs));
    std::printf("outside the pauses: %.1f ms (between pauses %.1f ms, pauses' overrun %.1f ms)\n",
                ms(outsideNs), ms(totalNs - pausedNs), ms(pausedNs - nominalNs));
    std::printf("share outside the pauses: %.2f%%\n",
                100.0 * static_cast<double>(outsideNs) / static_cast<double>(totalNs));
    // A pause overruns by the time the system takes to wake the program, which
    // grows with the machine's load; the processor time the program used in
    // the run is its own work, however busy the machine.
    std::printf("processor time of the run: %.1f ms (%.2f%% of the run)\n", cpuMs,
                100.0 * cpuMs / ms(totalNs));
    return 0;
}
