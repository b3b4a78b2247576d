// Quorbel: checks the product barcodes of an NF-e XML file.
//   quorbel [FILE]
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "app/launch.h"
#include "app/portuguese.h"
#include "app/quorbel_window.h"
#include "app/silver_style.h"

namespace {

QStringList RawArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

int main(int argc, char* argv[]) {
    using quorbel::app::LaunchRequest;

    // Help and version are answered before the toolkit starts: they need no
    // display.
    const LaunchRequest early = quorbel::app::ParseLaunchArguments(RawArguments(argc, argv));
    if (early.action == LaunchRequest::Action::ShowHelp) {
        Print(stdout, quorbel::app::LaunchHelpText());
        return 0;
    }
    if (early.action == LaunchRequest::Action::ShowVersion) {
        Print(stdout, quorbel::app::LaunchVersionText());
        return 0;
    }

    QApplication application(argc, argv);
    // The toolkit has taken its own options (-platform, -style...) out by now.
    const LaunchRequest request = quorbel::app::ParseLaunchArguments(QApplication::arguments());
    if (request.action == LaunchRequest::Action::Refuse) {
        Print(stderr,
              QStringLiteral("quorbel: %1\nUso: quorbel [ARQUIVO] (quorbel --help para a ajuda)\n")
                  .arg(request.error));
        return 2;
    }

    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setDesktopFileName(QStringLiteral("quorbel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorbel/images/xml_document.svg")));
    quorbel::app::SelectStyle(application, QStringLiteral("Silver"));
    quorbel::app::UsePortuguese(application);

    quorbel::app::TQuorbel Quorbel;
    quorbel::app::StartWindow(Quorbel, request.file);
    return application.exec();
}
