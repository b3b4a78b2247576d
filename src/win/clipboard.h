// Text put on the system's clipboard.
#pragma once

#include <windows.h>

#include <string>

namespace quorbel::win {

// Replaces what the clipboard holds with `text` as Unicode text; false when
// the clipboard could not be had.
bool PutOnClipboard(HWND owner, const std::wstring& text);

}  // namespace quorbel::win
