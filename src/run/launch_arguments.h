// What a window program's command line asks for, whatever the toolkit.
#pragma once

#include <string>
#include <vector>

namespace quorbel::run {

struct LaunchRequest {
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Refuse };
    Action action = Action::OpenWindow;
    // OpenWindow: the file to check as soon as the window is up, as an
    // absolute path (a relative one is taken from the current folder), UTF-8;
    // empty when none was given.
    std::string file;
    // Refuse: what is wrong with the command line, in a sentence.
    std::string error;
};

// `arguments` in UTF-8, the program's name first. "--help" and "--version"
// win wherever they stand; "--" ends the options, so a file may start with a
// dash. More than one file, or an unknown option, is refused.
LaunchRequest ParseLaunchArguments(const std::vector<std::string>& arguments);

std::string LaunchHelpText();
std::string LaunchVersionText();

// What is being dragged over a window.
struct DraggedItems {
    // Local paths, UTF-8.
    std::vector<std::string> files;
    // Anything that is not a local file: a remote address, bare text.
    bool others = false;
    // The source lets the file be copied (it is only read, never moved).
    bool copyAllowed = true;
};

// The one file or folder a drop would check, or empty text when the window
// refuses the drop: while a run goes, several items, anything not a local
// path. A path that does not exist is taken, as the dialog takes it, and then
// gets "Arquivo NFe Inválido".
std::string AcceptedDrop(const DraggedItems& items, bool busy);

}  // namespace quorbel::run
