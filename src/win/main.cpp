// quorbel.exe: the Quorbel window on Windows.
//   quorbel [FILE]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "run/launch_arguments.h"
#include "win/main_window.h"
#include "win/wide.h"

namespace {

// The whole command line split the way CommandLineToArgvW splits it, with each argument turned
// into UTF-8. The first element is the program itself.
std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(quorbel::win::Utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

// A window program has no console to print on: help, version and a wrong
// command line are shown in a box.
int Tell(const std::string& text, bool error) {
    MessageBoxW(nullptr, quorbel::win::Wide(text).c_str(), L"Quorbel",
                MB_OK | (error ? MB_ICONERROR : 0u));
    // The value becomes the process's exit status: 2 for a refused command line, 0 for help and
    // version.
    return error ? 2 : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    using quorbel::run::LaunchRequest;
    const LaunchRequest request = quorbel::run::ParseLaunchArguments(Arguments());
    switch (request.action) {
        case LaunchRequest::Action::ShowHelp:
            return Tell(quorbel::run::LaunchHelpText(), false);
        case LaunchRequest::Action::ShowVersion:
            return Tell(quorbel::run::LaunchVersionText(), false);
        case LaunchRequest::Action::Refuse:
            return Tell("quorbel: " + request.error, true);
        case LaunchRequest::Action::OpenWindow:
            break;
    }

    // The list view, the progress bar and the standard controls the window builds are registered
    // before the window is created.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES |
                                                                          ICC_PROGRESS_CLASS |
                                                                          ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Drag and drop and the open dialog need OLE on this thread.
    if (FAILED(OleInitialize(nullptr))) return 1;

    // The window lives in this block, so it is destroyed and its drop target released before OLE
    // is shut down.
    int status = 1;
    {
        quorbel::win::MainWindow window;
        if (window.Create(show)) {
            // Posted rather than opened here, so the file is checked from the message loop once
            // the window is up.
            if (!request.file.empty()) window.OpenFileLater(request.file);
            MSG message{};
            // GetMessageW gives -1 on error and 0 on WM_QUIT, and either one ends the loop.
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                // Tab moves focus between the list and the edit box in the z-order that
                // CreateControls sets.
                if (IsDialogMessageW(window.Handle(), &message)) continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // The WM_QUIT code, which the window posts as 0 when it is destroyed.
            status = static_cast<int>(message.wParam);
        }
    }
    OleUninitialize();
    return status;
}
