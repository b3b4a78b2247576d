/*
 * Copies a wide string into movable global memory and hands it to the clipboard as Unicode text,
 * freeing that memory whenever the clipboard does not take it.
 */
#include "win/clipboard.h"

#include <cstring>

namespace quorbel::win {

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    // The size counts the terminating null, which CF_UNICODETEXT data must end with.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return false;
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    // Up to ten tries 20 ms apart, about 200 ms in all.
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        opened = OpenClipboard(owner) != FALSE;
        if (!opened) Sleep(20);
    }
    if (!opened) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // Once placed, the clipboard owns the memory.
    if (!placed) GlobalFree(memory);
    return placed;
}

}  // namespace quorbel::win
