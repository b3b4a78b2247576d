/*
 * Picks an installed face by asking GDI to list it, builds fonts whose height is scaled from 96
 * dpi, and shrinks a font a pixel at a time until a caption fits. FittingFont makes each trial
 * font through MakeFont, so both scale heights the same way.
 */
#include "win/fonts.h"

#include <cwchar>

namespace quorbel::win {

namespace {

// Any call at all means the face exists: the flag is set, and returning 0 stops the listing at the
// first match.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

// Each face is copied into `chosen` before it is tried, so a loop that finds none leaves the last
// one, and an empty list gives empty text.
std::wstring InstalledFace(std::initializer_list<const wchar_t*> faces) {
    const HDC dc = GetDC(nullptr);
    std::wstring chosen;
    for (const wchar_t* face : faces) {
        chosen = face;
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
        bool found = false;
        // CreateFont would give some other face for a missing one, silently.
        EnumFontFamiliesExW(dc, &wanted, &FaceFound, reinterpret_cast<LPARAM>(&found), 0);
        if (found) break;
    }
    ReleaseDC(nullptr, dc);
    return chosen;
}

HFONT MakeFont(const std::wstring& face, int pixels, int weight, UINT dpi) {
    LOGFONTW font{};
    // Negative: the character height, as a font's pixel size is meant.
    font.lfHeight = -MulDiv(pixels, static_cast<int>(dpi), 96);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

HFONT FittingFont(const std::wstring& face, int pixels, int weight, UINT dpi,
                  const std::wstring& text, int width) {
    const int available = MulDiv(width, static_cast<int>(dpi), 96);
    const HDC dc = GetDC(nullptr);
    HFONT font = nullptr;
    // Each try deletes the previous font. At size 8 the font is returned even if the text is still
    // too wide, and with `pixels` below 8 no font is made and nullptr comes back.
    for (int size = pixels; size >= 8; --size) {
        if (font != nullptr) DeleteObject(font);
        font = MakeFont(face, size, weight, dpi);
        const HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        if (extent.cx <= available) break;
    }
    ReleaseDC(nullptr, dc);
    return font;
}

}  // namespace quorbel::win
