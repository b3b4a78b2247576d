// Drives quorbel.exe from another process as a user would, and checks what it
// shows: the progress line, the list's rows and titles, the labels, the
// message box, the open dialog, dropped files and folders, input during a
// run, the place on the desktop and the drag by the top panel, the close
// cross; the list's extras (each row's tooltip, rows copied, the context
// menu, the list saved, the authorisation's rules switched and remembered, a
// folder checked); and pictures of the screen with a few pixel checks.
//   quorbel-window-driver QUORBEL_EXE DATA_DIR EXPECTED_ROWS OUT_DIR [DPI]
// DATA_DIR holds the fixture files and the folder "pasta"; EXPECTED_ROWS
// lists, per fixture, the rows quorbel-check gives for it, with quorbel-check's
// excel output beside it (see scripts/test-windows-window). With
// DPI (the screen's, 96 by default), sizes and pixel checks are scaled and
// only the sample and the all-valid file are run.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "win/control_ids.h"

namespace {

using namespace quorbel::win;

int g_failures = 0;
std::string g_case;
// The screen's DPI the window is expected to scale its 96-dpi layout to.
int g_dpi = 96;

int S(int value) { return MulDiv(value, g_dpi, 96); }

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++g_failures;
    std::printf("FAIL [%s] %s\n", g_case.c_str(), what.c_str());
    std::fflush(stdout);
}

void CheckEqual(const std::string& actual, const std::string& expected, const std::string& what) {
    Check(actual == expected, what + ": got \"" + actual + "\", expected \"" + expected + "\"");
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(10);
    }
    return true;
}

std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return L"<no answer>";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return text;
}

// Memory in the other process: list view messages carry pointers, which the
// system does not carry between processes as it does WM_GETTEXT's.
class Remote {
public:
    explicit Remote(HANDLE process) : m_process(process) {
        m_base = static_cast<char*>(
            VirtualAllocEx(process, nullptr, 65536, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    ~Remote() {
        if (m_base != nullptr) VirtualFreeEx(m_process, m_base, 0, MEM_RELEASE);
    }
    char* At(std::size_t offset) const { return m_base + offset; }
    void Write(std::size_t offset, const void* data, std::size_t size) const {
        WriteProcessMemory(m_process, m_base + offset, data, size, nullptr);
    }
    void Read(std::size_t offset, void* data, std::size_t size) const {
        ReadProcessMemory(m_process, m_base + offset, data, size, nullptr);
    }
    std::wstring ReadText(std::size_t offset, std::size_t characters) const {
        std::wstring text(characters, L'\0');
        Read(offset, text.data(), characters * sizeof(wchar_t));
        text.resize(wcsnlen(text.c_str(), characters));
        return text;
    }

private:
    HANDLE m_process;
    char* m_base = nullptr;
};

constexpr std::size_t kTextOffset = 4096;
constexpr int kTextChars = 1024;

using Rows = std::vector<std::vector<std::string>>;

struct Quorbel {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;

    HWND Control(int id) const { return GetDlgItem(window, id); }
    std::string Text(int id) const { return Utf8(TextOf(Control(id))); }
    bool Shown(int id) const { return IsWindowVisible(Control(id)) != FALSE; }

    Rows ListRows() const {
        Remote remote(process.hProcess);
        const HWND list = Control(kListId);
        const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        Rows rows;
        for (int row = 0; row < count; ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < 3; ++column) {
                LVITEMW item{};
                item.iSubItem = column;
                item.pszText = reinterpret_cast<wchar_t*>(remote.At(kTextOffset));
                item.cchTextMax = kTextChars;
                remote.Write(0, &item, sizeof item);
                const auto length = static_cast<std::size_t>(
                    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(remote.At(0))));
                cells.push_back(Utf8(remote.ReadText(kTextOffset, length)));
            }
            rows.push_back(cells);
        }
        return rows;
    }

    std::vector<std::pair<std::string, int>> Columns() const {
        Remote remote(process.hProcess);
        std::vector<std::pair<std::string, int>> columns;
        for (int column = 0; column < 3; ++column) {
            LVCOLUMNW lv{};
            lv.mask = LVCF_TEXT | LVCF_WIDTH;
            lv.pszText = reinterpret_cast<wchar_t*>(remote.At(kTextOffset));
            lv.cchTextMax = kTextChars;
            remote.Write(0, &lv, sizeof lv);
            SendMessageW(Control(kListId), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(remote.At(0)));
            remote.Read(0, &lv, sizeof lv);
            columns.emplace_back(Utf8(remote.ReadText(kTextOffset, kTextChars)), lv.cx);
        }
        return columns;
    }
};

struct FoundWindow {
    DWORD pid;
    std::wstring className;
    std::wstring title;
    HWND found = nullptr;
};

HWND TopWindowOf(DWORD pid, const wchar_t* className, const wchar_t* title = nullptr) {
    FoundWindow search{pid, className, title ? title : L""};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<FoundWindow*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (owner != s.pid || !IsWindowVisible(hwnd) || s.className != name) return TRUE;
            if (!s.title.empty() && TextOf(hwnd) != s.title) return TRUE;
            s.found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Quorbel Start(const std::wstring& exe, const std::wstring& file) {
    Quorbel q;
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!file.empty()) commandLine += L" \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &q.process)) {
        Check(false, "quorbel.exe did not start");
        return q;
    }
    WaitForInputIdle(q.process.hProcess, 10000);
    WaitFor([&] { return (q.window = TopWindowOf(q.process.dwProcessId, L"TQuorbel")) != nullptr; },
            15000);
    Check(q.window != nullptr, "the window opens");
    return q;
}

// Closes with the cross, which ends the program with status 0.
void CloseWithCross(Quorbel& q) {
    PostMessageW(q.Control(kCloseId), BM_CLICK, 0, 0);
    const bool ended = WaitForSingleObject(q.process.hProcess, 10000) == WAIT_OBJECT_0;
    Check(ended, "the cross ends the program");
    DWORD status = 99;
    GetExitCodeProcess(q.process.hProcess, &status);
    Check(ended && status == 0, "exit status 0 after the cross, got " + std::to_string(status));
    if (!ended) TerminateProcess(q.process.hProcess, 1);
    CloseHandle(q.process.hProcess);
    CloseHandle(q.process.hThread);
}

// Follows a run from its first progress line to its end; gives the lines seen.
std::vector<std::string> FollowRun(Quorbel& q, const std::function<void()>& duringRun = {}) {
    std::vector<std::string> seen;
    const bool started = WaitFor([&] { return q.Shown(kProgressTextId); }, 10000);
    Check(started, "the progress line shows");
    bool acted = false;
    WaitFor(
        [&] {
            if (!q.Shown(kProgressTextId)) return true;
            const std::string line = q.Text(kProgressTextId);
            if (seen.empty() || seen.back() != line) seen.push_back(line);
            if (!acted && duringRun) {
                acted = true;
                duringRun();
            }
            return false;
        },
        60000);
    return seen;
}

void Click(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

void PressKey(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// The message box the window shows, its text, and OK pressed.
std::string AnswerMessageBox(Quorbel& q) {
    HWND box = nullptr;
    WaitFor([&] { return (box = TopWindowOf(q.process.dwProcessId, L"#32770")) != nullptr; },
            10000);
    if (box == nullptr) return "<no message box>";
    const std::string text = Utf8(TextOf(GetDlgItem(box, 0xFFFF)));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(box); }, 5000);
    return text;
}

// A picture of the window from the screen, as a 24-bit BMP.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> bgr;  // top-down rows, 3 bytes a pixel, padded to 4

    // At a point of the 96-dpi layout.
    COLORREF At(int x96, int y96) const {
        const int x = S(x96), y = S(y96);
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
        const unsigned char* p =
            &bgr[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
        return RGB(p[2], p[1], p[0]);
    }
};

Picture Capture(HWND window, const std::string& path) {
    Picture picture;
    RECT rect{};
    GetWindowRect(window, &rect);
    picture.width = rect.right - rect.left;
    picture.height = rect.bottom - rect.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) & ~std::size_t(3);
    const std::size_t size = stride * static_cast<std::size_t>(picture.height);
    picture.bgr.assign(static_cast<unsigned char*>(bits), static_cast<unsigned char*>(bits) + size);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    // Written bottom-up, as BMP files are.
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + size);
    BITMAPINFOHEADER header = info.bmiHeader;
    header.biHeight = picture.height;
    std::ofstream out(Wide(path).c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    for (int y = picture.height - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&picture.bgr[static_cast<std::size_t>(y) * stride]),
                  static_cast<std::streamsize>(stride));
    return picture;
}

bool Near(COLORREF color, int r, int g, int b, int tolerance = 12) {
    return std::abs(GetRValue(color) - r) <= tolerance &&
           std::abs(GetGValue(color) - g) <= tolerance &&
           std::abs(GetBValue(color) - b) <= tolerance;
}

bool Dark(COLORREF color) {
    return GetRValue(color) + GetGValue(color) + GetBValue(color) < 3 * 140;
}

// Light faces draw red text pinkish: red well above green and blue.
bool Reddish(COLORREF color) {
    return GetRValue(color) > 150 && GetRValue(color) > GetGValue(color) + 60 &&
           GetRValue(color) > GetBValue(color) + 60;
}

// How many pixels of a window-relative rectangle of the 96-dpi layout pass
// `test`, counted at 96 dpi.
int Count(const Picture& picture, RECT area, const std::function<bool(COLORREF)>& test) {
    int n = 0;
    for (int y = area.top; y < area.bottom && S(y) < picture.height; ++y)
        for (int x = area.left; x < area.right && S(x) < picture.width; ++x)
            if (test(picture.At(x, y))) ++n;
    return n;
}

std::string g_out;

std::string PictureName(const char* name) {
    return g_out + "/" + name + (g_dpi == 96 ? "" : "-" + std::to_string(g_dpi) + "dpi") + ".bmp";
}

std::string Show(const Rows& rows) {
    std::string out;
    for (const auto& row : rows) {
        out += "\n   ";
        for (const auto& cell : row) out += " [" + cell + "]";
    }
    return out;
}

// The cells of an expected row (see ReadExpected).
enum Cell {
    IdCell,
    BarrasCell,
    NomeCell,
    MotivoCell,
    TipoCell,
    ArquivoCell,
    CodigoCell,
    MensagemCell,
    CellCount
};

// The rows the list shows for quorbel-check's: id, barras and nome, and for a
// file that could not be read in `folder`, its path after "Arquivo NFe
// Inválido: ".
Rows Listed(const Rows& expected, const std::wstring& folder) {
    Rows listed;
    for (const auto& row : expected) {
        if (row[TipoCell] == "erro")
            listed.push_back(
                {"", "", "Arquivo NFe Inválido: " + Utf8(folder) + "\\" + row[ArquivoCell]});
        else
            listed.push_back({row[IdCell], row[BarrasCell], row[NomeCell]});
    }
    return listed;
}

void CheckRows(const Rows& actual, const Rows& expected, const std::wstring& folder = L"") {
    const Rows listed = Listed(expected, folder);
    Check(actual == listed, "rows:" + Show(actual) + "\n  expected:" + Show(listed));
}

// EXPECTED_ROWS: "= NAME" starts a fixture's rows (a file, or a folder of
// DATA_DIR); each row is id, barras, nome, motivo, tipo, the file's name,
// codigo and mensagem separated by tabs, top row first.
std::map<std::string, Rows> ReadExpected(const std::string& path) {
    std::map<std::string, Rows> expected;
    std::ifstream in(Wide(path).c_str());
    std::string line, name;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("= ", 0) == 0) {
            name = line.substr(2);
            expected[name];
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, '\t')) cells.push_back(cell);
        cells.resize(CellCount);
        expected[name].push_back(cells);
    }
    return expected;
}

std::wstring g_exe;
std::wstring g_data;
std::map<std::string, Rows> g_expected;

std::wstring Fixture(const char* name) { return g_data + L"\\" + Wide(name); }

// The sample from the command line: the run, what it shows, input ignored
// meanwhile, the pictures, the cross.
void SampleCase() {
    g_case = "sample";
    // Timed from the start: the run may begin before the window is found.
    const auto started = std::chrono::steady_clock::now();
    Quorbel q = Start(g_exe, Fixture("exemplo-nfe.xml"));
    if (q.window == nullptr) return;
    Picture during;
    const std::vector<std::string> lines = FollowRun(q, [&] {
        during = Capture(q.window, PictureName("quorbel-run"));
        // Clicks on the magnifier and the cross and keys: none may act.
        Click(q.Control(kSearchId));
        Click(q.Control(kCloseId));
        PressKey(VK_SPACE);
        PressKey(VK_RETURN);
        PostMessageW(q.window, WM_CLOSE, 0, 0);
    });
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    Check(WaitForSingleObject(q.process.hProcess, 0) == WAIT_TIMEOUT,
          "the program still runs after the clicks");
    Check(TopWindowOf(q.process.dwProcessId, L"#32770") == nullptr,
          "no dialog opened during the run");
    const Rows expected = g_expected["exemplo-nfe.xml"];
    // Polling may miss a line on a loaded machine, never see one out of order.
    bool inOrder = !lines.empty() && lines.back() == "Verificando item 9 de 9";
    int previous = 0;
    for (const std::string& line : lines) {
        int item = 0;
        inOrder = inOrder && std::sscanf(line.c_str(), "Verificando item %d de 9", &item) == 1 &&
                  item > previous;
        previous = item;
    }
    std::string seen;
    for (const std::string& line : lines) seen += " [" + line + "]";
    Check(inOrder && lines.size() >= 5, "progress up to 9 of 9, in order:" + seen);
    Check(elapsed.count() >= 9 * 200 - 100,
          "nine pauses of 200 ms, took " + std::to_string(elapsed.count()) + " ms");
    CheckRows(q.ListRows(), expected);
    Check(!q.Shown(kNothingFoundId), "the red label stays hidden");
    Check(!q.Shown(kProgressTextId) && !q.Shown(kProgressBarId), "progress hidden after the run");
    CheckEqual(q.Text(kPathId), Utf8(Fixture("exemplo-nfe.xml")), "the edit box shows the path");
    CheckEqual(q.Text(kTitleId), "Validar Código de Barras dos  Produtos  do XML", "title");
    CheckEqual(q.Text(kFileLabelId), "Arquivo XML:", "label");
    CheckEqual(Utf8(TextOf(q.window)), "Quorbel", "caption");
    const auto columns = q.Columns();
    CheckEqual(columns[0].first + " " + columns[1].first + " " + columns[2].first,
               std::string("id barras nome"), "column titles");
    Check(columns[0].second == S(80) && columns[2].second == S(395),
          "column widths 80 and 395 scaled, got " + std::to_string(columns[0].second) + " and " +
              std::to_string(columns[2].second));

    RECT client{};
    GetClientRect(q.window, &client);
    Check(client.right == S(667) && client.bottom == S(448),
          "client area 667 x 448 scaled, got " + std::to_string(client.right) + " x " +
              std::to_string(client.bottom));
    const Picture after = Capture(q.window, PictureName("quorbel-sample"));
    if (after.width >= S(667) && after.height >= S(448)) {
        Check(Near(after.At(200, 38), 0, 128, 128), "teal top panel");
        Check(Near(after.At(200, 90), 0, 202, 202), "window colour below the panel");
        Check(Count(after, {50, 9, 390, 29},
                    [](COLORREF c) { return Near(c, 255, 251, 240, 40); }) > 40,
              "cream title on the panel");
        Check(Count(after, {10, 48, 92, 68}, Dark) > 20, "dark \"Arquivo XML:\"");
        Check(Count(after, {8, 130, 660, 300}, Dark) > 200, "dark text in the list");
        Check(Count(after, {639, 3, 662, 30},
                    [](COLORREF c) { return Near(c, 255, 255, 255, 30); }) > 10,
              "white close cross");
        Check(Count(after, {0, 2, 39, 41},
                    [](COLORREF c) {
                        return GetGValue(c) > GetRValue(c) + 60 && GetGValue(c) > 120 &&
                               GetBValue(c) < 120;
                    }) > 100,
              "green document picture");
    }
    if (during.width >= S(667))
        Check(Count(during, {400, 80, 661, 100}, Dark) > 20, "progress line drawn during the run");
    CloseWithCross(q);
}

void ValidCase() {
    g_case = "all valid";
    Quorbel q = Start(g_exe, Fixture("valid-or-empty-nfe.xml"));
    if (q.window == nullptr) return;
    FollowRun(q);
    CheckRows(q.ListRows(), {});
    Check(q.Shown(kNothingFoundId), "the red label shows");
    CheckEqual(q.Text(kNothingFoundId), "Nenhum Produto com Código de Barras Inválido.",
               "red label");
    const Picture picture = Capture(q.window, PictureName("quorbel-valid"));
    if (picture.width >= S(667))
        Check(Count(picture, {8, 79, 338, 100}, Reddish) > 30, "the label is red");
    CloseWithCross(q);
}

// A file with no document: the box says so, with its reason, and nothing is
// listed.
void InvalidCase() {
    g_case = "invalid file";
    Quorbel q = Start(g_exe, Fixture("empty.xml"));
    if (q.window == nullptr) return;
    const std::string text = AnswerMessageBox(q);
    CheckEqual(text.substr(0, text.find('\n')), "Arquivo NFe Inválido", "first line of the box");
    Check(text.find('\n') != std::string::npos && text.size() > text.find('\n') + 1,
          "a reason below: " + text);
    CheckRows(q.ListRows(), {});
    Check(!q.Shown(kNothingFoundId), "no red label after an invalid file");
    CloseWithCross(q);
}

void ProductCodeCase() {
    g_case = "product codes";
    Quorbel q = Start(g_exe, Fixture("alphanumeric-codes-nfe.xml"));
    if (q.window == nullptr) return;
    FollowRun(q);
    Check(TopWindowOf(q.process.dwProcessId, L"#32770") == nullptr, "no error box");
    CheckRows(q.ListRows(), g_expected["alphanumeric-codes-nfe.xml"]);
    CloseWithCross(q);
}

void AccentedFolderCase() {
    g_case = "accented folder";
    const std::wstring folder = g_data + L"\\Notas de Março";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\ação-nfe.xml";
    CopyFileW(Fixture("exemplo-nfe.xml").c_str(), file.c_str(), FALSE);
    Quorbel q = Start(g_exe, file);
    if (q.window == nullptr) return;
    FollowRun(q);
    CheckRows(q.ListRows(), g_expected["exemplo-nfe.xml"]);
    CheckEqual(q.Text(kPathId), Utf8(file), "the edit box shows the accented path");
    CloseWithCross(q);
}

// The visible file name box of a system dialog, or nullptr.
HWND FileNameBox(HWND dialog) {
    HWND edit = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (std::wstring(name) == L"Edit" && IsWindowVisible(child)) {
                *reinterpret_cast<HWND*>(data) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&edit));
    return edit;
}

// The magnifier opens the system's dialog with its title; a file typed in it
// is checked.
void DialogCase() {
    g_case = "open dialog";
    Quorbel q = Start(g_exe, L"");
    if (q.window == nullptr) return;
    PostMessageW(q.Control(kSearchId), BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    WaitFor(
        [&] {
            return (dialog = TopWindowOf(q.process.dwProcessId, L"#32770",
                                         L"Selecionar o Arquixo XML da Nota")) != nullptr;
        },
        10000);
    Check(dialog != nullptr, "the open dialog shows with its title");
    if (dialog != nullptr) {
        Sleep(500);  // the dialog paints
        Capture(dialog, PictureName("quorbel-dialog"));
        const HWND edit = FileNameBox(dialog);
        Check(edit != nullptr, "the dialog has a file name box");
        if (edit != nullptr) {
            const std::wstring file = Fixture("valid-or-empty-nfe.xml");
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            FollowRun(q);
            CheckEqual(q.Text(kPathId), Utf8(file), "the edit box shows the chosen file");
            Check(q.Shown(kNothingFoundId), "the red label shows");
        }
    }
    CloseWithCross(q);
}

// A drag from this process that drops where the cursor is once the target
// has had a few looks at it; the mouse button plays no part. It lives on the
// stack and is never deleted through the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DropSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        return ++m_looks < 10 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        lastFeedback = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    DWORD lastFeedback = 0;

private:
    int m_looks = 0;
};
#pragma GCC diagnostic pop

// Drags `paths` (files or folders of one folder) from the shell onto the
// list of the window and drops them there; gives the effect the window took.
DWORD DragOnto(const Quorbel& q, const std::vector<std::wstring>& paths) {
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return 0xFFFF;
    std::vector<PIDLIST_RELATIVE> items;
    for (const std::wstring& path : paths) {
        PIDLIST_RELATIVE item = nullptr;
        if (SUCCEEDED(desktop->ParseDisplayName(
                nullptr, nullptr, const_cast<wchar_t*>(path.c_str()), nullptr, &item, nullptr)))
            items.push_back(item);
    }
    desktop->Release();
    IShellFolder* parent = nullptr;
    std::vector<PCUITEMID_CHILD> children;
    for (PIDLIST_RELATIVE item : items) {
        IShellFolder* folder = nullptr;
        PCUITEMID_CHILD child = nullptr;
        if (FAILED(SHBindToParent(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), IID_IShellFolder,
                                  reinterpret_cast<void**>(&folder), &child)))
            continue;
        children.push_back(child);
        if (parent == nullptr)
            parent = folder;
        else
            folder->Release();
    }
    IDataObject* data = nullptr;
    if (parent != nullptr && children.size() == paths.size()) {
        parent->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(),
                              IID_IDataObject, nullptr, reinterpret_cast<void**>(&data));
    }
    if (parent != nullptr) parent->Release();
    for (PIDLIST_RELATIVE item : items) CoTaskMemFree(item);
    if (data == nullptr) return 0xFFFF;
    RECT rect{};
    GetWindowRect(q.Control(kListId), &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    DropSource source;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    data->Release();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

void MouseButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(INPUT));
}

// The window opens centred on the desktop's free area, and a press on the top
// panel drags it.
void PlaceCase() {
    g_case = "place and drag";
    Quorbel q = Start(g_exe, L"");
    if (q.window == nullptr) return;
    RECT rect{}, work{};
    GetWindowRect(q.window, &rect);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = work.left + (work.right - work.left - (rect.right - rect.left)) / 2;
    const int top = work.top + (work.bottom - work.top - (rect.bottom - rect.top)) / 2;
    Check(std::abs(rect.left - left) <= 1 && std::abs(rect.top - top) <= 1,
          "centred at " + std::to_string(left) + "," + std::to_string(top) + ", got " +
              std::to_string(rect.left) + "," + std::to_string(rect.top));

    const POINT grip{rect.left + S(200), rect.top + S(20)};
    SetCursorPos(grip.x, grip.y);
    Sleep(100);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Sleep(200);
    for (int step = 1; step <= 10; ++step) {
        SetCursorPos(grip.x + 4 * step, grip.y + 3 * step);
        MouseButton(MOUSEEVENTF_MOVE);
        Sleep(30);
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
    RECT moved{};
    WaitFor(
        [&] {
            GetWindowRect(q.window, &moved);
            return moved.left == rect.left + 40 && moved.top == rect.top + 30;
        },
        3000);
    Check(moved.left == rect.left + 40 && moved.top == rect.top + 30,
          "dragged by 40,30 from " + std::to_string(rect.left) + "," + std::to_string(rect.top) +
              ", now at " + std::to_string(moved.left) + "," + std::to_string(moved.top));
    CloseWithCross(q);
}

// One dropped file or folder is checked; two files, or a folder and a file,
// are refused while the drag is in the air, and nothing runs.
void DropCase() {
    g_case = "drop";
    Quorbel q = Start(g_exe, L"");
    if (q.window == nullptr) return;
    const DWORD two = DragOnto(q, {Fixture("exemplo-nfe.xml"), Fixture("valid-or-empty-nfe.xml")});
    Check(two == DROPEFFECT_NONE, "two files are refused, effect " + std::to_string(two));
    const DWORD mixed = DragOnto(q, {Fixture("pasta"), Fixture("exemplo-nfe.xml")});
    Check(mixed == DROPEFFECT_NONE,
          "a folder and a file are refused, effect " + std::to_string(mixed));
    Sleep(300);
    Check(!q.Shown(kProgressTextId) && q.Text(kPathId).empty(), "no run for what was refused");
    const DWORD folder = DragOnto(q, {Fixture("pasta")});
    Check(folder == DROPEFFECT_COPY,
          "a folder is taken as a copy, effect " + std::to_string(folder));
    if (folder == DROPEFFECT_COPY) {
        FollowRun(q);
        CheckRows(q.ListRows(), g_expected["pasta"], Fixture("pasta"));
        CheckEqual(q.Text(kPathId), Utf8(Fixture("pasta")),
                   "the edit box shows the dropped folder");
    }
    const DWORD file = DragOnto(q, {Fixture("exemplo-nfe.xml")});
    Check(file == DROPEFFECT_COPY, "one file is taken as a copy, effect " + std::to_string(file));
    if (file == DROPEFFECT_COPY) {
        FollowRun(q);
        CheckRows(q.ListRows(), g_expected["exemplo-nfe.xml"]);
        CheckEqual(q.Text(kPathId), Utf8(Fixture("exemplo-nfe.xml")),
                   "the edit box shows the dropped file");
    }
    CloseWithCross(q);
}

// ---- The list's extras: tooltip, selection and clipboard, context menu,
// saved list, rules, folder.

std::wstring g_expectedDir;
// The items of the folder's files, as the progress line counts them.
int g_folderItems = 0;

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A row of the list on the screen, from the window's own process.
RECT RowRect(const Quorbel& q, int row) {
    Remote remote(q.process.hProcess);
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    remote.Write(0, &rect, sizeof rect);
    SendMessageW(q.Control(kListId), LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(remote.At(0)));
    remote.Read(0, &rect, sizeof rect);
    MapWindowPoints(q.Control(kListId), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT RowPoint(const Quorbel& q, int row) {
    const RECT rect = RowRect(q, row);
    return {rect.left + S(120), (rect.top + rect.bottom) / 2};
}

void MouseAt(POINT point, DWORD down, DWORD up) {
    SetCursorPos(point.x, point.y);
    MouseButton(MOUSEEVENTF_MOVE);
    Sleep(50);
    MouseButton(down);
    MouseButton(up);
    Sleep(150);
}

// Keys held down in order, then let go in reverse: {VK_CONTROL, 'C'}.
void Chord(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(150);
}

// A point inside the list, below its titles, whatever it holds.
POINT ListPoint(const Quorbel& q) {
    RECT rect{};
    GetWindowRect(q.Control(kListId), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Selects rows as a user does: a click on the first, Ctrl+click on the others.
void SelectRows(const Quorbel& q, const std::vector<int>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const POINT point = RowPoint(q, rows[i]);
        SetCursorPos(point.x, point.y);
        MouseButton(MOUSEEVENTF_MOVE);
        Sleep(50);
        // Control held around the click, in one go, as the list reads it from the click.
        std::vector<INPUT> inputs;
        auto key = [&](DWORD flags) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = VK_CONTROL;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        };
        auto button = [&](DWORD flags) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flags;
            inputs.push_back(input);
        };
        if (i > 0) key(0);
        button(MOUSEEVENTF_LEFTDOWN);
        button(MOUSEEVENTF_LEFTUP);
        if (i > 0) key(KEYEVENTF_KEYUP);
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        Sleep(150);
    }
}

std::string ClipboardText() {
    std::string text = "<no text on the clipboard>";
    if (!OpenClipboard(nullptr)) return "<clipboard not opened>";
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Utf8(wide);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void ClearClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

// The clipboard text of the list's `rows`: the titles, then a line per row.
std::string ClipboardOf(const Rows& listed, const std::vector<int>& rows) {
    std::string text = "id\tbarras\tnome\r\n";
    for (int row : rows) {
        const auto& cells = listed[static_cast<std::size_t>(row)];
        text += cells[0] + "\t" + cells[1] + "\t" + cells[2] + "\r\n";
    }
    return text;
}

// The tooltip the window shows with the mouse over `row`, once the mouse has
// left the list so that no earlier tip is still up.
std::string HoverToolTip(const Quorbel& q, int row, const std::string& picture = {}) {
    RECT panel{};
    GetWindowRect(q.window, &panel);
    SetCursorPos(panel.left + S(450), panel.top + S(60));
    MouseButton(MOUSEEVENTF_MOVE);
    WaitFor([&] { return TopWindowOf(q.process.dwProcessId, L"tooltips_class32") == nullptr; },
            3000);
    const POINT point = RowPoint(q, row);
    SetCursorPos(point.x, point.y);
    MouseButton(MOUSEEVENTF_MOVE);
    HWND tip = nullptr;
    std::string text;
    WaitFor(
        [&] {
            // A small move now and then, as a hand makes: the tip waits for the mouse to rest.
            tip = TopWindowOf(q.process.dwProcessId, L"tooltips_class32");
            if (tip != nullptr) text = Utf8(TextOf(tip));
            return tip != nullptr && !text.empty();
        },
        5000);
    if (tip == nullptr) return "<no tooltip>";
    if (!picture.empty()) {
        Sleep(200);  // the tip paints
        Capture(q.window, PictureName(picture.c_str()));
    }
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The tip of a row against quorbel-check's row: the reason first ("Arquivo
// NFe Inválido" and then the reason, for a file that could not be read), the
// rejection code and message with the authorisation's rules, the barcode
// judged, and the file last.
void CheckToolTip(const std::string& tip, const std::vector<std::string>& row,
                  const std::wstring& file, const std::string& what) {
    const std::vector<std::string> lines = Lines(tip);
    const bool failed = row[TipoCell] == "erro";
    std::vector<std::string> expected;
    if (failed)
        expected = {"Arquivo NFe Inválido", row[MotivoCell]};
    else
        expected = {row[MotivoCell]};
    if (!row[CodigoCell].empty())
        expected.push_back("Rejeição " + row[CodigoCell] + ": " + row[MensagemCell]);
    bool ok = lines.size() > expected.size();
    for (std::size_t i = 0; ok && i < expected.size(); ++i) ok = lines[i] == expected[i];
    ok = ok && lines.back() == "Arquivo: " + Utf8(file);
    if (!failed) ok = ok && tip.find("\"" + row[BarrasCell] + "\", item ") != std::string::npos;
    Check(ok, what + ": tooltip \"" + tip + "\"");
}

// Right-clicks `point` (or presses Shift+F10 when it is null) and, once the
// menu shows, presses `key`, the item's underlined letter. Gives whether the
// menu showed.
bool ChooseFromMenu(const Quorbel& q, const POINT* point, WORD key,
                    const std::string& picture = {}) {
    if (point != nullptr)
        MouseAt(*point, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    else
        Chord({VK_SHIFT, VK_F10});
    HWND menu = nullptr;
    WaitFor([&] { return (menu = TopWindowOf(q.process.dwProcessId, L"#32768")) != nullptr; },
            5000);
    if (menu == nullptr) return false;
    if (!picture.empty()) {
        Sleep(200);  // the menu paints
        Capture(q.window, PictureName(picture.c_str()));
    }
    Chord({key});
    WaitFor([&] { return TopWindowOf(q.process.dwProcessId, L"#32768") == nullptr; }, 3000);
    return true;
}

// The system's dialog titled `title`: `typed` goes in its name box and OK is
// pressed. Gives the name box's text as the dialog offered it, or "<...>".
std::string AnswerFileDialog(const Quorbel& q, const wchar_t* title, const std::wstring& typed,
                             const std::string& picture = {}) {
    HWND dialog = nullptr;
    WaitFor(
        [&] { return (dialog = TopWindowOf(q.process.dwProcessId, L"#32770", title)) != nullptr; },
        10000);
    if (dialog == nullptr) return "<no dialog titled " + Utf8(title) + ">";
    Sleep(500);  // the dialog paints
    if (!picture.empty()) Capture(dialog, PictureName(picture.c_str()));
    const HWND edit = FileNameBox(dialog);
    if (edit == nullptr) return "<no name box>";
    const std::string offered = Utf8(TextOf(edit));
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(dialog); }, 5000);
    return offered;
}

// Saves the list through its menu and the save dialog to `file`, and checks
// it byte for byte against quorbel-check.exe's excel output for `name`.
void SaveAndCompare(const Quorbel& q, const std::wstring& file, const std::string& name) {
    DeleteFileW(file.c_str());
    const POINT point = RowPoint(q, 0);
    Check(ChooseFromMenu(q, &point, 'S', "quorbel-menu"),
          "the context menu shows on a right-click");
    const std::string offered = AnswerFileDialog(q, L"Salvar Lista", file, "quorbel-save-dialog");
    CheckEqual(offered, "quorbel.csv", "the save dialog's name");
    const std::string expected = ReadFile(g_expectedDir + L"\\" + Wide(name) + L".csv");
    Check(expected.size() > 3, "quorbel-check.exe's excel output for " + name + " is there");
    std::string saved;
    WaitFor([&] { return (saved = ReadFile(file)) == expected; }, 5000);
    Check(saved == expected, "the saved list is quorbel-check's excel output for " + name + ":\n" +
                                 saved + "\n  expected:\n" + expected);
}

// Each row's tooltip, from quorbel-check's rows; the top one is pictured.
void CheckToolTips(const Quorbel& q, const Rows& expected,
                   const std::function<std::wstring(const std::string&)>& file,
                   const std::string& picture) {
    for (std::size_t row = 0; row < expected.size(); ++row) {
        const std::string tip = HoverToolTip(q, static_cast<int>(row), row == 0 ? picture : "");
        CheckToolTip(tip, expected[row], file(expected[row][ArquivoCell]),
                     "row " + std::to_string(row));
    }
}

// Every row of the sample has the tooltip of its reason and its file.
void ToolTipCase() {
    g_case = "tooltip";
    Quorbel q = Start(g_exe, Fixture("exemplo-nfe.xml"));
    if (q.window == nullptr) return;
    FollowRun(q);
    CheckToolTips(
        q, g_expected["exemplo-nfe.xml"],
        [](const std::string&) { return Fixture("exemplo-nfe.xml"); }, "quorbel-tooltip");
    CloseWithCross(q);
}

// Rows selected with clicks, Ctrl+click, Ctrl+A, then Ctrl+C or the menu's
// "Copiar": the clipboard holds them as tab-separated lines under the titles.
void CopyCase() {
    g_case = "copy";
    Quorbel q = Start(g_exe, Fixture("exemplo-nfe.xml"));
    if (q.window == nullptr) return;
    FollowRun(q);
    const Rows listed = Listed(g_expected["exemplo-nfe.xml"], L"");
    CheckRows(q.ListRows(), g_expected["exemplo-nfe.xml"]);
    std::vector<int> all;
    for (int row = 0; row < static_cast<int>(listed.size()); ++row) all.push_back(row);
    const struct {
        const char* what;
        std::function<void()> select;
        bool menu;
        std::vector<int> rows;
    } cases[] = {
        {"one row, Ctrl+C", [&] { SelectRows(q, {1}); }, false, {1}},
        {"rows 0, 2 and 4 by Ctrl+click, Ctrl+C",
         [&] {
             SelectRows(q, {4, 0, 2});
         },
         false,
         {0, 2, 4}},
        {"Ctrl+A, Ctrl+C",
         [&] {
             SelectRows(q, {3});
             Chord({VK_CONTROL, 'A'});
         },
         false, all},
        {"rows 1 and 3, menu Copiar",
         [&] {
             SelectRows(q, {1, 3});
         },
         true,
         {1, 3}},
    };
    for (const auto& c : cases) {
        ClearClipboard();
        c.select();
        if (c.menu) {
            const POINT point = RowPoint(q, c.rows.front());
            Check(ChooseFromMenu(q, &point, 'C'), std::string(c.what) + ": the menu shows");
        } else {
            Chord({VK_CONTROL, 'C'});
        }
        std::string text;
        const std::string expected = ClipboardOf(listed, c.rows);
        WaitFor([&] { return (text = ClipboardText()) == expected; }, 3000);
        CheckEqual(text, expected, c.what);
    }
    CloseWithCross(q);
}

// "Salvar lista…" writes the list as quorbel-check --format excel does.
void SaveCase() {
    g_case = "save";
    Quorbel q = Start(g_exe, Fixture("exemplo-nfe.xml"));
    if (q.window == nullptr) return;
    FollowRun(q);
    SaveAndCompare(q, g_data + L"\\lista exemplo ç.csv", "exemplo-nfe.xml");
    CloseWithCross(q);
}

DWORD RegisteredSefazRules() {
    DWORD value = 99;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Quorbel", L"RegrasSefaz", RRF_RT_REG_DWORD,
                     nullptr, &value, &size) != ERROR_SUCCESS)
        return 98;
    return value;
}

// "Regras da SEFAZ" in the menu, off at first: switched on, the next run
// (after a restart too) lists the authorisation's findings with the rejection
// in the tooltip; switched off, the EAN-13 rule's rows again.
void RulesCase() {
    g_case = "rules";
    Check(RegisteredSefazRules() == 98, "no setting before the first switch");
    const struct {
        const char* what;
        DWORD registered;
        const char* rows;
        // The menu with the item checked, before it is switched off.
        const char* picture;
    } steps[] = {
        {"switched on", 1, "exemplo-nfe.xml sefaz", ""},
        {"switched off", 0, "exemplo-nfe.xml", "quorbel-menu-rules"},
    };
    for (const auto& step : steps) {
        {
            // Switched from the keyboard's menu key in a window that has run nothing.
            Quorbel q = Start(g_exe, L"");
            if (q.window == nullptr) return;
            Click(q.Control(kListId));
            Check(ChooseFromMenu(q, nullptr, 'R', step.picture),
                  std::string(step.what) + ": the menu shows on Shift+F10");
            DWORD registered = 97;
            WaitFor([&] { return (registered = RegisteredSefazRules()) == step.registered; }, 3000);
            Check(registered == step.registered,
                  std::string(step.what) + ": RegrasSefaz is " + std::to_string(registered));
            CloseWithCross(q);
        }
        Quorbel q = Start(g_exe, Fixture("exemplo-nfe.xml"));
        if (q.window == nullptr) return;
        FollowRun(q);
        const Rows& expected = g_expected[step.rows];
        CheckRows(q.ListRows(), expected);
        if (!expected.empty()) {
            CheckToolTip(HoverToolTip(q, 0), expected[0], Fixture("exemplo-nfe.xml"),
                         std::string(step.what) + ", row 0");
        }
        CloseWithCross(q);
    }
    Check(g_expected["exemplo-nfe.xml sefaz"] != g_expected["exemplo-nfe.xml"],
          "the rules list other rows");
}

// "Verificar pasta…": the folder picker, then every *.xml of the folder with
// the progress line and the pause per item; the file that cannot be read is a
// row with its reason; the list saved has every file's rows.
void FolderCase() {
    g_case = "folder";
    const std::wstring folder = Fixture("pasta");
    Quorbel q = Start(g_exe, L"");
    if (q.window == nullptr) return;
    const POINT point = ListPoint(q);
    Check(ChooseFromMenu(q, &point, 'V'), "the menu shows in an empty list");
    const std::string offered =
        AnswerFileDialog(q, L"Selecionar a Pasta das Notas", folder, "quorbel-folder-dialog");
    Check(offered.rfind("<", 0) != 0, "the folder picker: " + offered);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = FollowRun(q, [&] {
        // No menu while a run goes: the window takes no input.
        MouseAt(point, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
        Sleep(300);
        Check(TopWindowOf(q.process.dwProcessId, L"#32768") == nullptr, "no menu during a run");
    });
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    int item = 0, total = 0;
    const bool parsed =
        !lines.empty() &&
        std::sscanf(lines.back().c_str(), "Verificando item %d de %d", &item, &total) == 2;
    Check(parsed && item == total && total == g_folderItems,
          "progress up to " + std::to_string(g_folderItems) + " of " +
              std::to_string(g_folderItems) + ", last line " +
              (lines.empty() ? std::string("none") : lines.back()));
    Check(elapsed.count() >= g_folderItems * 200 - 300,
          "a pause per item, took " + std::to_string(elapsed.count()) + " ms");
    Check(TopWindowOf(q.process.dwProcessId, L"#32770") == nullptr,
          "no message box for the unreadable file");
    const Rows& expected = g_expected["pasta"];
    CheckRows(q.ListRows(), expected, folder);
    CheckEqual(q.Text(kPathId), Utf8(folder), "the edit box shows the folder");
    Check(!q.Shown(kNothingFoundId), "no red label");
    CheckToolTips(
        q, expected, [&](const std::string& name) { return folder + L"\\" + Wide(name); },
        "quorbel-folder-tooltip");
    SaveAndCompare(q, g_data + L"\\lista pasta.csv", "pasta");
    CloseWithCross(q);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5 && argc != 6) {
        std::printf(
            "usage: quorbel-window-driver QUORBEL_EXE DATA_DIR EXPECTED_ROWS OUT_DIR [DPI]\n");
        return 2;
    }
    if (argc == 6) g_dpi = _wtoi(argv[5]);
    g_exe = argv[1];
    g_data = argv[2];
    g_expected = ReadExpected(Utf8(argv[3]));
    // Beside EXPECTED_ROWS: NAME.csv, quorbel-check.exe's excel output for a
    // fixture, and pasta.items, the folder's item count.
    g_expectedDir = argv[3];
    g_expectedDir.resize(g_expectedDir.find_last_of(L"\\/") == std::wstring::npos
                             ? 0
                             : g_expectedDir.find_last_of(L"\\/"));
    g_folderItems = std::atoi(ReadFile(g_expectedDir + L"\\pasta.items").c_str());
    g_out = Utf8(argv[4]);
    // Dragging from this process needs OLE on its thread.
    OleInitialize(nullptr);
    const struct {
        const char* name;
        void (*run)();
    } cases[] = {
        {"sample", SampleCase},
        {"valid", ValidCase},
        {"invalid", InvalidCase},
        {"codes", ProductCodeCase},
        {"accented", AccentedFolderCase},
        {"dialog", DialogCase},
        {"drop", DropCase},
        {"place", PlaceCase},
        {"tooltip", ToolTipCase},
        {"copy", CopyCase},
        {"save", SaveCase},
        {"rules", RulesCase},
        {"folder", FolderCase},
    };
    // QUORBEL_WINDOW_CASES="copy,save" runs only those cases, while one is worked on.
    const char* only = std::getenv("QUORBEL_WINDOW_CASES");
    for (const auto& c : cases) {
        // At another DPI, only what the layout's scaling changes.
        if (g_dpi != 96 && std::string(c.name) != "sample" && std::string(c.name) != "valid")
            continue;
        if (only != nullptr && *only != '\0' &&
            ("," + std::string(only) + ",").find("," + std::string(c.name) + ",") ==
                std::string::npos)
            continue;
        const int before = g_failures;
        const auto started = std::chrono::steady_clock::now();
        c.run();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
        std::printf("%s %s (%.1f s)\n", g_failures == before ? "ok  " : "FAIL", c.name,
                    seconds.count());
        std::fflush(stdout);
    }
    return g_failures == 0 ? 0 : 1;
}
