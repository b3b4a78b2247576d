/*
 * Draws the borderless window and hands each chosen, dropped or command-line path to the CheckRun
 * in m_run. The run moves forward through a one-shot timer: OpenFile starts it, ScheduleStep arms
 * the timer, and WM_TIMER calls Step, which gives the next due time or none. The run reports back
 * through the observer methods, which fill the list, drive the progress bar and lock the window
 * until it ends. Layout rebuilds fonts, control places and icons for a DPI, both on WM_CREATE and
 * on WM_DPICHANGED.
 */
#include "win/main_window.h"

#include <commctrl.h>
#include <ole2.h>
#include <windowsx.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "run/list_text.h"
#include "win/clipboard.h"
#include "win/dialogs.h"
#include "win/drop_target.h"
#include "win/resources/resource_ids.h"
#include "win/settings.h"
#include "win/wide.h"

namespace quorbel::win {

namespace {

// Posted by OpenFileLater and handled in Dispatch, which opens m_later.
constexpr UINT kOpenLaterMessage = WM_APP + 1;
// The one step timer. It is killed on each tick and set again only when Step asks for another
// step.
constexpr UINT_PTR kStepTimer = 1;

constexpr COLORREF kWindowColor = RGB(0, 202, 202);
constexpr COLORREF kPanelColor = RGB(0, 128, 128);
constexpr COLORREF kCream = RGB(255, 251, 240);
constexpr COLORREF kRed = RGB(255, 0, 0);
// The panel's teal, darker: progress is no part of the result.
constexpr COLORREF kProgressColor = RGB(0, 91, 91);

// The window's size at 96 dpi, scaled by MulDiv for the real DPI.
constexpr int kWidth = 667;
constexpr int kHeight = 448;
// The height of the top strip that is painted dark, drags the window and shows the hand cursor.
constexpr int kPanelHeight = 41;

const wchar_t* const kTitle = L"Validar Código de Barras dos  Produtos  do XML";
const wchar_t* const kFileLabel = L"Arquivo XML:";
const wchar_t* const kNothingFound = L"Nenhum Produto com Código de Barras Inválido.";

// A control's rectangle at 96 dpi, before scaling.
struct Place {
    int x, y, width, height;
};

// Controls are made with zero size, and Layout places them. The id travels in the HMENU argument,
// as it does for any child window.
HWND Child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
           int id) {
    return CreateWindowExW(exStyle, className, text, WS_CHILD | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

// Loads the icon at the exact pixel size wanted. The caller owns it and frees it with FreeIcon.
HICON LoadIconSized(int id, int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// Nulls the handle, so Layout and the destructor can both call it without destroying an icon
// twice.
void FreeIcon(HICON& icon) {
    if (icon != nullptr) DestroyIcon(icon);
    icon = nullptr;
}

}  // namespace

// The window observes its own run. The two brushes serve painting and WM_CTLCOLORSTATIC for the
// window's whole life.
MainWindow::MainWindow() : m_run(*this) {
    m_windowBrush = CreateSolidBrush(kWindowColor);
    m_panelBrush = CreateSolidBrush(kPanelColor);
}

MainWindow::~MainWindow() {
    // Drops the reference the DropTarget was created with in Create.
    if (m_dropTarget != nullptr) m_dropTarget->Release();
    FreeIcon(m_picture);
    FreeIcon(m_closeIcon);
    FreeIcon(m_searchIcon);
    DeleteObject(m_windowBrush);
    DeleteObject(m_panelBrush);
}

bool MainWindow::Create(int show) {
    // Sized for the primary monitor's DPI, where the window opens, centred on
    // the desktop's free area.
    const UINT dpi = GetDpiForSystem();
    const int width = MulDiv(kWidth, static_cast<int>(dpi), 96);
    const int height = MulDiv(kHeight, static_cast<int>(dpi), 96);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Example: at 144 dpi the width is MulDiv(667, 144, 96) = 1001, so on a 1920-pixel-wide work
    // area starting at 0, x is (1920 - 1001) / 2 = 459.
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    // No border and no caption; WS_EX_APPWINDOW gives it its taskbar button.
    if (!Window::Create(L"TQuorbel", LoadIconSized(kAppIconId, 32), WS_EX_APPWINDOW,
                        WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, L"Quorbel", x, y,
                        width, height, nullptr))
        return false;
    // The saved rule choice is read before any run can start.
    m_run.SetRules(LoadSefazRules() ? report::RuleSet::Sefaz : report::RuleSet::Window);
    // A drop only posts the path, so the check starts from the message loop and not inside the
    // Drop call.
    m_dropTarget = new DropTarget([this] { return Busy(); },
                                  [this](const std::string& path) { OpenFileLater(path); });
    // Drag and drop depends on the OleInitialize call made in wWinMain.
    RegisterDragDrop(Handle(), m_dropTarget);
    ShowWindow(Handle(), show);
    UpdateWindow(Handle());
    SetFocus(m_list.Handle());
    return true;
}

// Runs from WM_CREATE, before Layout gives the controls their sizes and fonts. The "nothing found"
// label, the progress text and the progress bar are made hidden, and the run callbacks show them.
void MainWindow::CreateControls() {
    const HWND hwnd = Handle();
    m_title = Child(hwnd, WC_STATICW, kTitle, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, kTitleId);
    m_close = Child(hwnd, WC_BUTTONW, L"", WS_VISIBLE | BS_OWNERDRAW, 0, kCloseId);
    m_fileLabel =
        Child(hwnd, WC_STATICW, kFileLabel, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, kFileLabelId);
    m_path = Child(hwnd, WC_EDITW, L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY,
                   WS_EX_CLIENTEDGE, kPathId);
    m_search = Child(hwnd, WC_BUTTONW, L"", WS_VISIBLE | BS_OWNERDRAW, 0, kSearchId);
    m_nothingFound =
        Child(hwnd, WC_STATICW, kNothingFound, SS_LEFT | SS_NOPREFIX, 0, kNothingFoundId);
    m_progressText = Child(hwnd, WC_STATICW, L"", SS_RIGHT | SS_NOPREFIX, 0, kProgressTextId);
    m_progressBar = Child(hwnd, PROGRESS_CLASSW, L"", 0, 0, kProgressBarId);
    m_list.Create(hwnd, kListId, kCopyCommand);
    // Tab order: the list, the edit box.
    SetWindowPos(m_list.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The list goes to the top of the z-order and the edit box right after it, which is the order
    // Tab follows.
    SetWindowPos(m_path, m_list.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The widths handed to FittingFont match the widths of those controls in the table below (340, 82,
// 330), so each caption fits its own control.
void MainWindow::Layout(UINT dpi) {
    m_dpi = dpi;
    m_lightFace = InstalledFace({L"Segoe UI Light", L"Lato Light", L"Lato"});
    m_titleFont.Reset(FittingFont(m_lightFace, 15, FW_BOLD, dpi, kTitle, 340));
    m_fileLabelFont.Reset(FittingFont(m_lightFace, 15, FW_LIGHT, dpi, kFileLabel, 82));
    m_nothingFoundFont.Reset(FittingFont(m_lightFace, 16, FW_LIGHT, dpi, kNothingFound, 330));
    m_lightFont.Reset(MakeFont(m_lightFace, 15, FW_LIGHT, dpi));
    m_progressFont.Reset(MakeFont(m_lightFace, 14, FW_NORMAL, dpi));

    // Places at 96 dpi. The font is nullptr for the owner-drawn buttons and the progress bar, and
    // for the list, whose font is set by m_list.Layout.
    const struct {
        HWND control;
        Place place;
        HFONT font;
    } controls[] = {
        {m_title, {50, 9, 340, 20}, m_titleFont.Get()},
        {m_close, {639, 3, 23, 27}, nullptr},
        {m_fileLabel, {10, 48, 82, 20}, m_fileLabelFont.Get()},
        {m_path, {93, 45, 534, 28}, m_lightFont.Get()},
        {m_search, {636, 44, 23, 27}, nullptr},
        {m_nothingFound, {8, 79, 330, 21}, m_nothingFoundFont.Get()},
        {m_progressText, {400, 80, 261, 20}, m_progressFont.Get()},
        {m_progressBar, {4, 102, 657, 4}, nullptr},
        {m_list.Handle(), {4, 108, 657, 329}, nullptr},
    };
    for (const auto& c : controls) {
        SetWindowPos(c.control, nullptr, Scaled(c.place.x), Scaled(c.place.y),
                     Scaled(c.place.width), Scaled(c.place.height), SWP_NOZORDER | SWP_NOACTIVATE);
        if (c.font != nullptr)
            SendMessageW(c.control, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), TRUE);
    }
    m_list.Layout(m_lightFont.Get(), dpi);

    // Icons are reloaded at the new size. For example, the 40-pixel picture becomes 60 pixels at
    // 144 dpi.
    FreeIcon(m_picture);
    FreeIcon(m_closeIcon);
    FreeIcon(m_searchIcon);
    m_picture = LoadIconSized(kAppIconId, Scaled(40));
    m_closeIcon = LoadIconSized(kCloseIconId, Scaled(21));
    m_searchIcon = LoadIconSized(kSearchIconId, Scaled(21));
    // The whole window is repainted, as the panel and the picture change size.
    InvalidateRect(Handle(), nullptr, TRUE);
}

// The full client width by 41 pixels scaled. Painting, dragging and the cursor all share this
// rectangle.
RECT MainWindow::PanelRect() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return {0, 0, client.right, Scaled(kPanelHeight)};
}

// WM_ERASEBKGND does nothing, so the whole background is filled here in one pass.
void MainWindow::Paint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Handle(), &paint);
    RECT client{};
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, m_windowBrush);
    const RECT panel = PanelRect();
    FillRect(dc, &panel, m_panelBrush);
    if (m_picture != nullptr)
        DrawIconEx(dc, Scaled(-1), Scaled(2), m_picture, Scaled(40), Scaled(40), 0, nullptr,
                   DI_NORMAL);
    EndPaint(Handle(), &paint);
}

// Only two buttons are owner-drawn. The close button sits on the panel and takes its colour, and
// the search button takes the window's colour.
void MainWindow::DrawButton(const DRAWITEMSTRUCT& item) {
    const bool onPanel = item.hwndItem == m_close;
    FillRect(item.hDC, &item.rcItem, onPanel ? m_panelBrush : m_windowBrush);
    const HICON icon = onPanel ? m_closeIcon : m_searchIcon;
    const int size = Scaled(21);
    // The icon is centred in the button. Example: a 23 x 27 button at 96 dpi with a 21-pixel icon
    // puts the icon 1 pixel in from the left and 3 pixels down from the top.
    const int x = (item.rcItem.left + item.rcItem.right - size) / 2;
    int y = (item.rcItem.top + item.rcItem.bottom - size) / 2;
    // A pressed button's picture moves down a little, as a flat button's does.
    if ((item.itemState & ODS_SELECTED) != 0) ++y;
    if (icon != nullptr) DrawIconEx(item.hDC, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
}

void MainWindow::Search() {
    const std::string path = ChooseFile(Handle());
    // An empty path means the dialog was cancelled.
    if (path.empty()) return;
    OpenFile(path);
}

// The list's menu: copy and save what is listed, the rules, a folder. What
// starts or changes a run is off while one goes.
void MainWindow::ShowListMenu(POINT screen) {
    const bool busy = Busy();
    // Both are false while a run goes, so Copy and Save are greyed then.
    const bool anySelected = !busy && ListView_GetSelectedCount(m_list.Handle()) > 0;
    const bool anyListed = !busy && m_list.Count() > 0;
    const bool sefaz = m_run.Rules() == report::RuleSet::Sefaz;
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    AppendMenuW(menu, MF_STRING | (anySelected ? 0u : MF_GRAYED), kCopyCommand, L"&Copiar\tCtrl+C");
    AppendMenuW(menu, MF_STRING | (anyListed ? 0u : MF_GRAYED), kSaveListCommand,
                L"&Salvar lista…");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (sefaz ? MF_CHECKED : 0u) | (busy ? MF_GRAYED : 0u),
                kSefazRulesCommand, L"&Regras da SEFAZ");
    AppendMenuW(menu, MF_STRING | (busy ? MF_GRAYED : 0u), kCheckFolderCommand,
                L"&Verificar pasta…");
    // With TPM_RETURNCMD the chosen id is returned instead of posted as WM_COMMAND, and 0 comes
    // back when the menu is dismissed, which the default case ignores. The side the menu opens to
    // follows the system setting.
    const UINT flags =
        TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY |
        (GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    const int command = TrackPopupMenu(menu, flags, screen.x, screen.y, 0, Handle(), nullptr);
    DestroyMenu(menu);
    switch (command) {
        case kCopyCommand:
            CopySelection();
            break;
        case kSaveListCommand:
            SaveList();
            break;
        case kSefazRulesCommand:
            SwitchSefazRules();
            break;
        case kCheckFolderCommand:
            CheckFolder();
            break;
        default:
            break;
    }
}

// The selected rows as tab-separated text with the column titles, which
// pastes into a spreadsheet as columns.
void MainWindow::CopySelection() {
    const std::vector<run::ProductRow> rows = m_list.SelectedRows();
    // With no row selected there is nothing to put on the clipboard.
    if (rows.empty()) return;
    if (!PutOnClipboard(Handle(), Wide(run::ClipboardText(rows))))
        ShowMessage(Handle(), L"Não foi possível copiar: a área de transferência está em uso.",
                    true);
}

// Every listed row, in the order the run found them, in quorbel-check's
// excel format.
void MainWindow::SaveList() {
    // Checked again here, so a call made while a run goes, or with nothing listed, does nothing.
    if (Busy() || m_list.Count() == 0) return;
    const std::wstring path = ChooseListFile(Handle());
    if (path.empty()) return;
    bool written = false;
    {
        // Binary mode writes what WriteExcelList produces without any line-end translation. trunc
        // replaces an existing file, and the path object keeps the wide name.
        std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
        // `written` is false when the file cannot be opened or WriteExcelList reports failure. The
        // block closes the file before any message is shown.
        written = out && run::WriteExcelList(out, m_list.FoundFindings(), m_listedRules);
    }
    if (!written) ShowMessage(Handle(), L"Não foi possível gravar a lista em\n" + path, true);
}

// Applies to the next run, and is remembered for the next time.
void MainWindow::SwitchSefazRules() {
    if (Busy()) return;
    // Flips the current rule set.
    const bool on = m_run.Rules() != report::RuleSet::Sefaz;
    m_run.SetRules(on ? report::RuleSet::Sefaz : report::RuleSet::Window);
    // The new rules are already set on m_run, so they hold for this session even when saving
    // fails.
    if (!SaveSefazRules(on))
        ShowMessage(Handle(),
                    L"A opção vale até fechar o Quorbel: não foi possível guardá-la no registro.",
                    true);
}

void MainWindow::CheckFolder() {
    if (Busy()) return;
    const std::string path = ChooseFolder(Handle());
    if (path.empty()) return;
    OpenFile(path);
}

// UpdateWindow repaints the edit box at once, before Start can show a message box or the run can
// disable the window. Start returns true only when a run began, and the first step comes after the
// pause.
void MainWindow::OpenFile(const std::string& path) {
    if (Busy()) return;
    SetWindowTextW(m_path, Wide(path).c_str());
    UpdateWindow(m_path);
    const auto now = run::CheckRun::Clock::now();
    if (m_run.Start(path, now))
        ScheduleStep(now + std::chrono::milliseconds(run::CheckRun::kPauseMilliseconds));
}

void MainWindow::OpenFileLater(const std::string& path) {
    // Only one path is kept: a second call before the message is handled replaces it.
    m_later = path;
    PostMessageW(Handle(), kOpenLaterMessage, 0, 0);
}

void MainWindow::ScheduleStep(run::CheckRun::Clock::time_point due) {
    using namespace std::chrono;
    // ceil keeps the timer from firing before `due`, and a due time already past still gets 1 ms.
    // Example: 2.3 ms left gives 3, and -5 ms gives 1.
    const auto left = ceil<milliseconds>(due - run::CheckRun::Clock::now()).count();
    SetTimer(Handle(), kStepTimer, static_cast<UINT>(left < 1 ? 1 : left), nullptr);
}

void MainWindow::FileRejected(const Text& reason) {
    // An information box, not an error box.
    ShowMessage(Handle(), Wide(run::InvalidFileMessage(reason)), false);
}

void MainWindow::RunStarted(int total) {
    // Old rows go first, and the rules of this run are kept for SaveList.
    m_list.Clear();
    m_listedRules = m_run.Rules();
    // The window paints on but takes no input, and cannot be closed, until
    // the run ends.
    EnableWindow(Handle(), FALSE);
    // The bar runs from 0 to `total`, and ItemPending moves it to each item's number.
    SendMessageW(m_progressBar, PBM_SETRANGE32, 0, total);
    SendMessageW(m_progressBar, PBM_SETPOS, 0, 0);
}

void MainWindow::ItemPending(int item, int total) {
    const std::wstring text =
        L"Verificando item " + std::to_wstring(item) + L" de " + std::to_wstring(total);
    SetWindowTextW(m_progressText, text.c_str());
    SendMessageW(m_progressBar, PBM_SETPOS, static_cast<WPARAM>(item), 0);
    // SW_SHOWNA shows the controls without activating them.
    ShowWindow(m_progressText, SW_SHOWNA);
    ShowWindow(m_progressBar, SW_SHOWNA);
}

// The newest row goes on top, and FoundFindings reverses the list back into the order the run
// found the rows.
void MainWindow::ProductListed(const run::ProductRow& row) { m_list.InsertTop(row); }

void MainWindow::RunFinished(bool anyListed) {
    EndRun();
    // The label is shown only when the finished run listed nothing.
    ShowWindow(m_nothingFound, anyListed ? SW_HIDE : SW_SHOWNA);
}

void MainWindow::RunFailed(const Text& message) {
    EndRun();
    ShowMessage(Handle(), Wide(message), true);
}

// Shared by the finished and the failed run. The timer is killed here as well, and the window
// takes input again before the list gets focus.
void MainWindow::EndRun() {
    KillTimer(Handle(), kStepTimer);
    ShowWindow(m_progressText, SW_HIDE);
    ShowWindow(m_progressBar, SW_HIDE);
    EnableWindow(Handle(), TRUE);
    SetFocus(m_list.Handle());
}

// When a handler throws, the message gets 0 as its result after the box is shown.
LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // No error crosses into the system's code: it goes to the error box, and
    // the program goes on.
    try {
        return Dispatch(message, wParam, lParam);
    } catch (const Exception& error) {
        ShowMessage(Handle(), Wide(error.Message()), true);
    } catch (const std::exception& error) {
        ShowMessage(Handle(), Wide(std::string_view(error.what())), true);
    } catch (...) {
        ShowMessage(Handle(), L"Erro inesperado.", true);
    }
    return 0;
}

LRESULT MainWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = Handle();
    switch (message) {
        // The controls must exist before Layout places them, and GetDpiForWindow gives the DPI of
        // the monitor the window is on.
        case WM_CREATE:
            CreateControls();
            Layout(GetDpiForWindow(hwnd));
            return 0;
        // lParam holds the size the system suggests for the new DPI, and HIWORD(wParam) holds the
        // new DPI. Layout runs only once the list exists, since Layout places it.
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            if (m_list.Handle() != nullptr) Layout(HIWORD(wParam));
            return 0;
        }
        case WM_ERASEBKGND:
            // Paint fills the whole client area, so skipping the erase avoids flicker.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_CTLCOLORSTATIC: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            const HWND control = reinterpret_cast<HWND>(lParam);
            if (control == m_path) {
                // A read-only edit box asks as a label does; it keeps the look of an edit box.
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            // The title sits on the panel and is drawn cream on the panel's teal. Every other
            // label is drawn on the window's colour. The brush returned fills the rest of the
            // control.
            const bool onPanel = control == m_title;
            SetTextColor(dc, onPanel                     ? kCream
                             : control == m_nothingFound ? kRed
                             : control == m_progressText ? kProgressColor
                                                         : RGB(0, 0, 0));
            SetBkColor(dc, onPanel ? kPanelColor : kWindowColor);
            return reinterpret_cast<LRESULT>(onPanel ? m_panelBrush : m_windowBrush);
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The list claims its own items first, so anything left is one of the two buttons.
            if (!m_list.OnDrawItem(item)) DrawButton(item);
            return TRUE;
        }
        case WM_MEASUREITEM:
            // Only the list's request is answered. Anything else goes to DefWindowProcW.
            if (m_list.OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (m_list.OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
            break;
        }
        case WM_COMMAND:
            // ExitProcess ends the program at once, so WM_DESTROY, the destructors and
            // OleUninitialize do not run.
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCloseId) {
                // Nothing to save or ask: the tool writes nothing.
                ExitProcess(0);
            }
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kSearchId) {
                Search();
                return 0;
            }
            // Notification code 0 is the one the list's Ctrl+C handler sends with kCopyCommand.
            if (HIWORD(wParam) == 0 && LOWORD(wParam) == kCopyCommand) {
                CopySelection();
                return 0;
            }
            break;
        case WM_CONTEXTMENU:
            // A right-click in the list, Shift+F10 or the menu key there.
            if (reinterpret_cast<HWND>(wParam) == m_list.Handle()) {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // lParam is -1 when the menu comes from the keyboard, and MenuPoint then supplies
                // a point near the focused row.
                if (lParam == -1) point = m_list.MenuPoint();
                ShowListMenu(point);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // The window has no title bar: a press on the top panel moves it as
            // one would. The picture and the title let presses through.
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const RECT panel = PanelRect();
            if (PtInRect(&panel, point)) {
                ReleaseCapture();
                SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0);
                return 0;
            }
            break;
        }
        // wParam is the window under the cursor. The hand shows over the search button and over
        // the panel, except over the close button.
        case WM_SETCURSOR: {
            const auto over = reinterpret_cast<HWND>(wParam);
            POINT point{};
            GetCursorPos(&point);
            ScreenToClient(hwnd, &point);
            const RECT panel = PanelRect();
            const bool hand = over == m_search || (LOWORD(lParam) == HTCLIENT && over != m_close &&
                                                   PtInRect(&panel, point));
            if (hand) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        }
        case WM_TIMER:
            if (wParam == kStepTimer) {
                // Killed first, so the timer fires once. Step gives the next due time, and when it
                // gives none no timer is set again.
                KillTimer(hwnd, kStepTimer);
                if (const auto due = m_run.Step(run::CheckRun::Clock::now())) ScheduleStep(*due);
                return 0;
            }
            break;
        case kOpenLaterMessage:
            // Opens the path that OpenFileLater stored.
            OpenFile(m_later);
            return 0;
        case WM_CLOSE:
            // Alt+F4 and the system menu's Close do nothing while a run goes.
            if (!Busy()) DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            // The drop target is revoked while the window still exists. PostQuitMessage(0) ends
            // the loop in wWinMain with status 0.
            RevokeDragDrop(hwnd);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace quorbel::win
