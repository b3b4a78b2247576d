// The system's dialogs the window opens.
#pragma once

#include <windows.h>

#include <string>

namespace quorbel::win {

// The system's open dialog with the window's title and default extension; the
// chosen file's full path (UTF-8), or empty text when the user cancels.
std::string ChooseFile(HWND owner);

// The system's folder picker; the chosen folder's full path (UTF-8), or empty
// text when the user cancels.
std::string ChooseFolder(HWND owner);

// The system's save dialog for the list: a CSV file, "quorbel.csv" offered;
// the chosen path, or empty text when the user cancels.
std::wstring ChooseListFile(HWND owner);

// A message box with an OK button; `error` adds the error sign.
void ShowMessage(HWND owner, const std::wstring& text, bool error);

}  // namespace quorbel::win
