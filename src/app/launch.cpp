#include "app/launch.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "app/quorbel_window.h"

#ifndef QUORBEL_VERSION
#define QUORBEL_VERSION "0"
#endif

namespace quorbel::app {

LaunchRequest ParseLaunchArguments(const QStringList& arguments) {
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    QStringList files;
    QString unknownOption;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
                help = true;
            } else if (argument == QLatin1String("-V") || argument == QLatin1String("--version")) {
                version = true;
            } else if (unknownOption.isEmpty()) {
                unknownOption = argument;
            }
            continue;
        }
        files << argument;
    }

    LaunchRequest request;
    if (help) {
        request.action = LaunchRequest::Action::ShowHelp;
    } else if (version) {
        request.action = LaunchRequest::Action::ShowVersion;
    } else if (!unknownOption.isEmpty()) {
        request.action = LaunchRequest::Action::Refuse;
        request.error = QStringLiteral("opção desconhecida: %1").arg(unknownOption);
    } else if (files.size() > 1) {
        // The window checks one file at a time; quorbel-check takes many.
        request.action = LaunchRequest::Action::Refuse;
        request.error = QStringLiteral("informe um só arquivo (foram %1)").arg(files.size());
    } else if (files.size() == 1) {
        if (files.first().isEmpty()) {
            request.action = LaunchRequest::Action::Refuse;
            request.error = QStringLiteral("nome de arquivo vazio");
        } else {
            // The dialog hands over a full path, and Edit1 shows it.
            request.file = QDir::cleanPath(QFileInfo(files.first()).absoluteFilePath());
        }
    }
    return request;
}

QString LaunchHelpText() {
    return QStringLiteral(
        "Uso: quorbel [ARQUIVO]\n"
        "\n"
        "Abre a janela do Quorbel, que lista os produtos de um XML de NF-e cujo\n"
        "código de barras (cEAN) está preenchido e não é um EAN-13 válido.\n"
        "Com ARQUIVO, a verificação desse arquivo começa assim que a janela abre,\n"
        "como se ele tivesse sido escolhido pela lupa. Um arquivo também pode ser\n"
        "arrastado para a janela.\n"
        "\n"
        "Opções:\n"
        "  -h, --help     mostra esta ajuda\n"
        "  -V, --version  mostra a versão\n"
        "\n"
        "Para verificar muitos arquivos de uma vez: quorbel-check.\n");
}

QString LaunchVersionText() {
    return QStringLiteral("quorbel " QUORBEL_VERSION "\n");
}

void StartWindow(TQuorbel& window, const QString& file) {
    window.show();
    if (file.isEmpty()) return;
    // Queued, so the run, its pauses and its messages happen inside the event
    // loop as they do after a click, with the window already on screen.
    QTimer::singleShot(0, &window, [&window, file] { window.OpenFile(file); });
}

}  // namespace quorbel::app
