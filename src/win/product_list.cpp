/*
 * Shows the listed products in a virtual, owner-drawn report list view. The rows live in m_rows,
 * newest first, and the control holds only their count. The parent forwards WM_NOTIFY, WM_DRAWITEM
 * and WM_MEASUREITEM to OnNotify, OnDrawItem and OnMeasureItem, which supply the cell text, draw
 * the rows and give the row height. A subclass watches the mouse for the one-tool tooltip and
 * turns Ctrl+C and Ctrl+A into copy and select-all. Layout must run for each font and DPI, since
 * it sets the row height and the column widths that drawing uses.
 */
#include "win/product_list.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "run/list_text.h"
#include "win/wide.h"

namespace quorbel::win {

namespace {

// Indexed by column number, in the order the columns are inserted.
const wchar_t* const kTitles[ProductList::ColumnCount] = {L"id", L"barras", L"nome"};

// Example: 4 at 120 dpi is MulDiv(4, 120, 96) = 5.
int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

}  // namespace

// LVS_OWNERDATA keeps no items in the control, only the count that Refresh sets.
// LVS_OWNERDRAWFIXED sends every row to OnDrawItem at the one height OnMeasureItem gives. The 10 x
// 10 size holds until the parent's Layout.
bool ProductList::Create(HWND parent, int id, int copyCommand) {
    m_id = id;
    m_copyCommand = copyCommand;
    m_hwnd =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                            LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                        0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr);
    if (m_hwnd == nullptr) return false;
    ListView_SetExtendedListViewStyle(m_hwnd, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int column = 0; column < ColumnCount; ++column) {
        LVCOLUMNW lv{};
        lv.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        lv.fmt = LVCFMT_LEFT;
        // A starting width that Layout replaces.
        lv.cx = 80;
        lv.pszText = const_cast<wchar_t*>(kTitles[column]);
        ListView_InsertColumn(m_hwnd, column, &lv);
    }
    CreateToolTip(parent);
    // The subclass keeps `this`, so the object must stay at the same address for as long as the
    // control lives.
    SetWindowSubclass(m_hwnd, &ProductList::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

// One tool for the whole list, whose text is asked for when it shows: the
// reason of the row under the mouse. The list view's own infotips are not
// used, as an owner-drawn list does not show them everywhere.
void ProductList::CreateToolTip(HWND parent) {
    // TTS_ALWAYSTIP shows the tip even when the window is not active.
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (m_tip == nullptr) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes the whole list one tool, keyed by its handle. TTF_SUBCLASS lets the
    // tooltip see the list's mouse messages itself. The callback text makes the tooltip ask the
    // parent with TTN_GETDISPINFOW, and the parent forwards that to OnNotify.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Long enough to read a path.
    SendMessageW(m_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

LRESULT CALLBACK ProductList::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR data) {
    auto& self = *reinterpret_cast<ProductList*>(data);
    switch (message) {
        case WM_MOUSEMOVE: {
            // Another row: the tip goes, and comes back with that row's text.
            const int row = self.RowAt(
                {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            if (row != self.m_tipRow) {
                self.m_tipRow = row;
                // TTM_POP hides the tip. When it shows again it asks for text afresh, for the new
                // row.
                if (self.m_tip != nullptr) SendMessageW(self.m_tip, TTM_POP, 0, 0);
            }
            break;
        }
        case WM_KEYDOWN:
            // A negative GetKeyState means the key is down, so only Ctrl, without Shift or Alt,
            // counts.
            if (GetKeyState(VK_CONTROL) < 0 && (GetKeyState(VK_SHIFT) >= 0) &&
                (GetKeyState(VK_MENU) >= 0)) {
                if (wParam == 'C') {
                    // The copy goes through the parent's WM_COMMAND with notification 0, the same
                    // handler the menu's Copy reaches.
                    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(self.m_copyCommand, 0), 0);
                    return 0;
                }
                if (wParam == 'A') {
                    self.SelectAll();
                    return 0;
                }
            }
            break;
        case WM_NCDESTROY:
            // The subclass is removed as the control is destroyed for good.
            RemoveWindowSubclass(hwnd, &ProductList::Subclass, 1);
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Only the rows on screen are tested: from the top row through one past a page, for a partly shown
// row, capped at Count. Example: top 10, 15 per page and 100 rows gives rows 10 to 25. A point on
// no row gives -1.
int ProductList::RowAt(POINT point) const {
    const int top = ListView_GetTopIndex(m_hwnd);
    const int last = std::min(Count(), top + ListView_GetCountPerPage(m_hwnd) + 1);
    for (int row = std::max(top, 0); row < last; ++row) {
        RECT bounds{};
        if (ListView_GetItemRect(m_hwnd, row, &bounds, LVIR_BOUNDS) && PtInRect(&bounds, point))
            return row;
    }
    return -1;
}

// Starting at -1, each call finds the next selected row after the last one found, and the loop
// ends at -1. The rows are copied in list order, newest first.
std::vector<run::ProductRow> ProductList::SelectedRows() const {
    std::vector<run::ProductRow> rows;
    for (int row = ListView_GetNextItem(m_hwnd, -1, LVNI_SELECTED); row >= 0 && row < Count();
         row = ListView_GetNextItem(m_hwnd, row, LVNI_SELECTED))
        rows.push_back(m_rows[static_cast<std::size_t>(row)]);
    return rows;
}

std::vector<report::Row> ProductList::FoundFindings() const {
    std::vector<report::Row> findings;
    // m_rows holds the newest row first, so walking it backwards gives the order the run found the
    // rows.
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row) findings.push_back(row->finding);
    return findings;
}

// Index -1 applies the state to every row.
void ProductList::SelectAll() { ListView_SetItemState(m_hwnd, -1, LVIS_SELECTED, LVIS_SELECTED); }

// The point is in screen coordinates, as WM_CONTEXTMENU's are: below the focused row and 8 pixels
// in, or near the top left of the list with no focused row.
POINT ProductList::MenuPoint() const {
    POINT point{0, 0};
    const int focused = ListView_GetNextItem(m_hwnd, -1, LVNI_FOCUSED);
    RECT bounds{};
    if (focused >= 0 && ListView_GetItemRect(m_hwnd, focused, &bounds, LVIR_BOUNDS)) {
        point = {bounds.left + Scaled(8, m_dpi), bounds.bottom};
    } else {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        point = {client.left + Scaled(8, m_dpi), client.top + Scaled(24, m_dpi)};
    }
    ClientToScreen(m_hwnd, &point);
    return point;
}

void ProductList::Layout(HFONT font, UINT dpi) {
    m_dpi = dpi;
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const HDC dc = GetDC(m_hwnd);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE digit{};
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    // Example: a font with a tmHeight of 20 at 96 dpi gives 24-pixel rows.
    m_rowHeight = metrics.tmHeight + Scaled(4, dpi);

    // The reason's lines stay lines; a long path wraps.
    if (m_tip != nullptr) SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, Scaled(600, dpi));

    ListView_SetColumnWidth(m_hwnd, IdColumn, Scaled(80, dpi));
    // A grid sizes a 30-character text column to 30 digits plus its margins.
    ListView_SetColumnWidth(m_hwnd, BarrasColumn, run::kBarrasSize * digit.cx + Scaled(4, dpi));
    ListView_SetColumnWidth(m_hwnd, NomeColumn, Scaled(395, dpi));

    // An owner-drawn list asks its row height only when it is resized: a
    // nudge of its size makes it ask again for the new font.
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The list grows by one pixel and then goes back to its size, which makes it measure its rows
    // again.
    SetWindowPos(m_hwnd, nullptr, 0, 0, width, height + 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(m_hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProductList::Clear() {
    // Selection and focus are dropped before the rows go, so no state points past the new count,
    // and the tooltip's row is forgotten.
    ListView_SetItemState(m_hwnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_rows.clear();
    m_tipRow = -1;
    Refresh();
}

void ProductList::InsertTop(const run::ProductRow& row) {
    // Every existing row moves down one index, so the whole list is refreshed.
    m_rows.insert(m_rows.begin(), row);
    Refresh();
}

void ProductList::Refresh() {
    // Flags 0 let the control redraw everything, and the whole area is invalidated as well.
    ListView_SetItemCountEx(m_hwnd, static_cast<int>(m_rows.size()), 0);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

std::wstring ProductList::CellText(int row, int column) const {
    // A row out of range gives empty text. Any column that is not the id or the barcode shows the
    // name.
    if (row < 0 || row >= Count()) return {};
    const run::ProductRow& product = m_rows[static_cast<std::size_t>(row)];
    const ByteString& bytes = column == IdColumn       ? product.id
                              : column == BarrasColumn ? product.barras
                                                       : product.nome;
    return Wide(Widen(bytes));
}

bool ProductList::OnNotify(const NMHDR& header, LRESULT& result) {
    // The tooltip is checked first, since its notifications come from the tip, not from the list.
    // The row is found again from the cursor now, not from m_tipRow.
    if (m_tip != nullptr && header.hwndFrom == m_tip && header.code == TTN_GETDISPINFOW) {
        auto& info = reinterpret_cast<NMTTDISPINFOW&>(const_cast<NMHDR&>(header));
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(m_hwnd, &cursor);
        const int row = RowAt(cursor);
        m_tipRow = row;
        // No text, no tip: below the last row there is nothing to tell.
        m_tipText = row < 0 ? std::wstring()
                            : Wide(run::RowToolTip(m_rows[static_cast<std::size_t>(row)].finding));
        info.hinst = nullptr;
        info.szText[0] = L'\0';
        info.lpszText = m_tipText.data();
        result = 0;
        return true;
    }
    if (header.hwndFrom != m_hwnd) return false;
    if (header.code == LVN_GETDISPINFOW) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
            const std::wstring text = CellText(item.iItem, item.iSubItem);
            // Text longer than the buffer is cut to cchTextMax - 1 characters plus the terminator.
            // Example: a 300-character text in a 260-character buffer keeps 259.
            const std::size_t size =
                std::min<std::size_t>(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
            std::wmemcpy(item.pszText, text.data(), size);
            item.pszText[size] = L'\0';
        }
        result = 0;
        return true;
    }
    return false;
}

bool ProductList::OnMeasureItem(MEASUREITEMSTRUCT& item) {
    // Only this list's id is answered, so other owner-drawn controls fall through.
    if (item.CtlType != ODT_LISTVIEW || static_cast<int>(item.CtlID) != m_id) return false;
    item.itemHeight = static_cast<UINT>(m_rowHeight);
    return true;
}

bool ProductList::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_LISTVIEW || item.hwndItem != m_hwnd) return false;
    const int row = static_cast<int>(item.itemID);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = GetFocus() == m_hwnd;
    const HDC dc = item.hDC;
    // A selected row uses the highlight colour when the list has focus and the button-face colour
    // when it does not. Other rows use the window colour.
    const int background = selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW;
    FillRect(dc, &item.rcItem, GetSysColorBrush(background));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The grid pen is made for each row and deleted at the end of it.
    const HPEN grid = CreatePen(PS_SOLID, 1, RGB(0xd8, 0xd8, 0xd8));
    const HGDIOBJ oldPen = SelectObject(dc, grid);

    // Example: at 144 dpi the margin is 6 pixels on each side of the cell text.
    const int margin = MulDiv(4, static_cast<int>(m_dpi), 96);
    int left = item.rcItem.left;
    for (int column = 0; column < ColumnCount; ++column) {
        const int width = ListView_GetColumnWidth(m_hwnd, column);
        RECT cell{left, item.rcItem.top, left + width, item.rcItem.bottom};
        RECT text{cell.left + margin, cell.top, cell.right - margin, cell.bottom};
        const std::wstring value = CellText(row, column);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        // Numbers line up on the right, as a grid shows an integer field.
        if (column == IdColumn && m_rows[static_cast<std::size_t>(row)].number) format |= DT_RIGHT;
        DrawTextW(dc, value.c_str(), static_cast<int>(value.size()), &text, format);
        MoveToEx(dc, cell.right - 1, cell.top, nullptr);
        LineTo(dc, cell.right - 1, cell.bottom);
        left += width;
    }
    // Each column draws its right edge, and `left` ends at the summed column widths, where the
    // bottom line stops.
    MoveToEx(dc, item.rcItem.left, item.rcItem.bottom - 1, nullptr);
    LineTo(dc, left, item.rcItem.bottom - 1);
    SelectObject(dc, oldPen);
    DeleteObject(grid);
    return true;
}

}  // namespace quorbel::win
