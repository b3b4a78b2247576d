#include "win/product_list.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "win/wide.h"

namespace quorbel::win {

namespace {

const wchar_t* const kTitles[ProductList::ColumnCount] = {L"id", L"barras", L"nome"};

int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

}  // namespace

bool ProductList::Create(HWND parent, int id) {
    m_id = id;
    m_hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED |
                                 LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    if (m_hwnd == nullptr) return false;
    ListView_SetExtendedListViewStyle(m_hwnd, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int column = 0; column < ColumnCount; ++column) {
        LVCOLUMNW lv{};
        lv.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        lv.fmt = LVCFMT_LEFT;
        lv.cx = 80;
        lv.pszText = const_cast<wchar_t*>(kTitles[column]);
        ListView_InsertColumn(m_hwnd, column, &lv);
    }
    return true;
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
    m_rowHeight = metrics.tmHeight + Scaled(4, dpi);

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
    SetWindowPos(m_hwnd, nullptr, 0, 0, width, height + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(m_hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProductList::Clear() {
    m_rows.clear();
    Refresh();
}

void ProductList::InsertTop(const run::ProductRow& row) {
    m_rows.insert(m_rows.begin(), row);
    Refresh();
}

void ProductList::Refresh() {
    ListView_SetItemCountEx(m_hwnd, static_cast<int>(m_rows.size()), 0);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

std::wstring ProductList::CellText(int row, int column) const {
    if (row < 0 || row >= Count()) return {};
    const run::ProductRow& product = m_rows[static_cast<std::size_t>(row)];
    const ByteString& bytes = column == IdColumn ? product.id : column == BarrasColumn ? product.barras : product.nome;
    return Wide(Widen(bytes));
}

bool ProductList::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != m_hwnd) return false;
    if (header.code == LVN_GETDISPINFOW) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
            const std::wstring text = CellText(item.iItem, item.iSubItem);
            const std::size_t size = std::min<std::size_t>(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
            std::wmemcpy(item.pszText, text.data(), size);
            item.pszText[size] = L'\0';
        }
        result = 0;
        return true;
    }
    return false;
}

bool ProductList::OnMeasureItem(MEASUREITEMSTRUCT& item) {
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
    const int background = selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW;
    FillRect(dc, &item.rcItem, GetSysColorBrush(background));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const HPEN grid = CreatePen(PS_SOLID, 1, RGB(0xd8, 0xd8, 0xd8));
    const HGDIOBJ oldPen = SelectObject(dc, grid);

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
    MoveToEx(dc, item.rcItem.left, item.rcItem.bottom - 1, nullptr);
    LineTo(dc, left, item.rcItem.bottom - 1);
    SelectObject(dc, oldPen);
    DeleteObject(grid);
    return true;
}

}  // namespace quorbel::win
