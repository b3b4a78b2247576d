// A window of our own class: the object travels as the creation parameter,
// is kept in the window, and gets every message through one handler.
#pragma once

#include <windows.h>

namespace quorbel::win {

class Window {
public:
    Window() = default;
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return m_hwnd; }

protected:
    // Registers the class once per name, then creates the window.
    bool Create(const wchar_t* className, HICON icon, DWORD exStyle, DWORD style,
                const wchar_t* title, int x, int y, int width, int height, HWND parent);

    // Every message but the creation's first; DefWindowProcW for what is not handled.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
};

}  // namespace quorbel::win
