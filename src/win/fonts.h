// The window's faces: the light face it was drawn for when the system has
// it, a stand-in otherwise, sized in pixels for the window's DPI.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace quorbel::win {

// The first of `faces` the system has installed; the last one when none is.
std::wstring InstalledFace(std::initializer_list<const wchar_t*> faces);

// A font of `pixels` character height at 96 dpi, scaled to `dpi`.
HFONT MakeFont(const std::wstring& face, int pixels, int weight, UINT dpi);

// `pixels` made smaller, a pixel at a time, until `text` fits `width` (both
// at 96 dpi, scaled to `dpi`): a stand-in face may run wider than the one the
// layout was made for, and a caption must stay whole.
HFONT FittingFont(const std::wstring& face, int pixels, int weight, UINT dpi,
                  const std::wstring& text, int width);

// Owns one GDI font.
class Font {
public:
    Font() = default;
    ~Font() { Reset(nullptr); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Reset(HFONT font) {
        if (m_font != nullptr) DeleteObject(m_font);
        m_font = font;
    }
    HFONT Get() const { return m_font; }

private:
    HFONT m_font = nullptr;
};

}  // namespace quorbel::win
