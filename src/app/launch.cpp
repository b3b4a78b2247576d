/*
 * Connects the Qt side to the launch parser in run, which works on plain strings.
 * ParseLaunchArguments turns each argument into a UTF-8 string, lets run parse the list, and
 * copies the action, file and error back into the app's LaunchRequest as QStrings. The help and
 * version texts come from run as well. StartWindow shows the window and, when a file was named,
 * queues the check of that file on the event loop.
 */
#include "app/launch.h"

#include <QTimer>
#include <string>
#include <vector>

#include "app/quorbel_window.h"
#include "run/launch_arguments.h"

namespace quorbel::app {

// The switch copies each of the four run actions to the one with the same name; the request's
// default of OpenWindow stays if none of them matches.
LaunchRequest ParseLaunchArguments(const QStringList& arguments) {
    std::vector<std::string> utf8;
    for (const QString& argument : arguments) utf8.push_back(argument.toStdString());
    const run::LaunchRequest parsed = run::ParseLaunchArguments(utf8);
    LaunchRequest request;
    switch (parsed.action) {
        case run::LaunchRequest::Action::OpenWindow:
            request.action = LaunchRequest::Action::OpenWindow;
            break;
        case run::LaunchRequest::Action::ShowHelp:
            request.action = LaunchRequest::Action::ShowHelp;
            break;
        case run::LaunchRequest::Action::ShowVersion:
            request.action = LaunchRequest::Action::ShowVersion;
            break;
        case run::LaunchRequest::Action::Refuse:
            request.action = LaunchRequest::Action::Refuse;
            break;
    }
    request.file = QString::fromStdString(parsed.file);
    request.error = QString::fromStdString(parsed.error);
    return request;
}

QString LaunchHelpText() { return QString::fromStdString(run::LaunchHelpText()); }

QString LaunchVersionText() { return QString::fromStdString(run::LaunchVersionText()); }

void StartWindow(TQuorbel& window, const QString& file) {
    window.show();
    // With no file the window simply waits for the user. The queued call below captures the window
    // by reference, so the window must still exist when the event loop runs it, as main's local
    // window does.
    if (file.isEmpty()) return;
    // Queued, so the run, its pauses and its messages happen inside the event
    // loop as they do after a click, with the window already on screen.
    QTimer::singleShot(0, &window, [&window, file] { window.OpenFile(file); });
}

}  // namespace quorbel::app
