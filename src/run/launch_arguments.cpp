/*
 * Turns a window program's command line into a LaunchRequest and decides which dragged item a
 * window takes. One pass over the arguments after the program's name sorts options from files. A
 * fixed order then picks the action: help, version, an unknown option, more than one file, an
 * empty name, and otherwise opening the window with the one file made absolute. The help and
 * version texts are plain strings, and QUORBEL_VERSION falls back to "0" when the build does not
 * define it.
 */
#include "run/launch_arguments.h"

#include <filesystem>
#include <system_error>

#include "core/file_path.h"

#ifndef QUORBEL_VERSION
#define QUORBEL_VERSION "0"
#endif

namespace quorbel::run {

namespace {

// The dialog hands over a full path, and the edit box shows it.
std::string AbsolutePath(const std::string& name) {
    std::error_code error;
    // Made absolute against the current folder. If that fails, the name is kept as given, still
    // relative.
    std::filesystem::path path = std::filesystem::absolute(PathFromUtf8(name), error);
    if (error) path = PathFromUtf8(name);
    // lexically_normal works on the text alone, without following links: "a/./b/../c" becomes
    // "a/c". A root such as "/" has no relative path, so it keeps its separator.
    path = path.lexically_normal();
    // "a/b/" names the folder b, as "a/b" does.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return Utf8FromPath(path);
}

}  // namespace

LaunchRequest ParseLaunchArguments(const std::vector<std::string>& arguments) {
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    std::vector<std::string> files;
    std::string unknownOption;
    // Index 0 is the program's name and is skipped.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" also lands here, so it is refused as an unknown option unless it comes after
        // "--". An empty argument is taken as a file name.
        if (!optionsEnded && !argument.empty() && argument.front() == '-') {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "-h" || argument == "--help") {
                help = true;
            } else if (argument == "-V" || argument == "--version") {
                version = true;
            } else if (unknownOption.empty()) {
                // Only the first unknown option is named in the error; later ones are dropped.
                unknownOption = argument;
            }
            // Scanning goes on after an unknown option, so a later "--help" or "--version" still
            // wins.
            continue;
        }
        files.push_back(argument);
    }

    LaunchRequest request;
    if (help) {
        request.action = LaunchRequest::Action::ShowHelp;
    } else if (version) {
        request.action = LaunchRequest::Action::ShowVersion;
    } else if (!unknownOption.empty()) {
        request.action = LaunchRequest::Action::Refuse;
        request.error = "opção desconhecida: " + unknownOption;
    } else if (files.size() > 1) {
        // The window checks one file at a time; quorbel-check takes many.
        request.action = LaunchRequest::Action::Refuse;
        request.error = "informe um só arquivo (foram " + std::to_string(files.size()) + ")";
    } else if (files.size() == 1) {
        // An argument given as empty text, for example '' in a shell.
        if (files.front().empty()) {
            request.action = LaunchRequest::Action::Refuse;
            request.error = "nome de arquivo vazio";
        } else {
            request.file = AbsolutePath(files.front());
        }
    }
    // With no file and no option, the action stays OpenWindow and the file stays empty.
    return request;
}

std::string LaunchHelpText() {
    return "Uso: quorbel [ARQUIVO]\n"
           "\n"
           "Abre a janela do Quorbel, que lista os produtos de um XML de NF-e cujo\n"
           "código de barras (cEAN) está preenchido e não é um EAN-13 válido.\n"
           "Com ARQUIVO, a verificação desse arquivo começa assim que a janela abre,\n"
           "como se ele tivesse sido escolhido pela lupa; com uma pasta, a de cada\n"
           "*.xml dela. Um arquivo ou uma pasta também pode ser arrastado para a\n"
           "janela.\n"
           "\n"
           "Opções:\n"
           "  -h, --help     mostra esta ajuda\n"
           "  -V, --version  mostra a versão\n"
           "\n"
           "Para verificar muitos arquivos de uma vez: quorbel-check.\n";
}

// Adjacent literals join at compile time; with the default version the text is "quorbel 0\n".
std::string LaunchVersionText() { return "quorbel " QUORBEL_VERSION "\n"; }

std::string AcceptedDrop(const DraggedItems& items, bool busy) {
    // Empty text is the refusal. The drop is taken only when no run is going, copying is allowed,
    // nothing else is dragged, and there is exactly one path.
    if (busy || !items.copyAllowed || items.others || items.files.size() != 1) return {};
    return items.files.front();
}

}  // namespace quorbel::run
