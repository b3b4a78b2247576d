// What the program's command line asks for, and how the window starts on it.
#pragma once

#include <QString>
#include <QStringList>

namespace quorbel::app {

class TQuorbel;

struct LaunchRequest {
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Refuse };
    Action action = Action::OpenWindow;
    // OpenWindow: the file to check as soon as the window is up, as an
    // absolute path (a relative one is taken from the current folder); empty
    // when none was given.
    QString file;
    // Refuse: what is wrong with the command line, in a sentence.
    QString error;
};

// `arguments` as the application object gives them, the program's name first
// and the toolkit's own options already taken out. "--help" and "--version"
// win wherever they stand; "--" ends the options, so a file may start with a
// dash. More than one file, or an unknown option, is refused.
LaunchRequest ParseLaunchArguments(const QStringList& arguments);

QString LaunchHelpText();
QString LaunchVersionText();

// Shows the window. With a file, the check of that file starts as soon as the
// event loop runs, on the same road as a file confirmed in the open dialog.
void StartWindow(TQuorbel& window, const QString& file);

}  // namespace quorbel::app
