// The list of listed products: a report-mode list view whose rows are the
// run's rows, drawn by us so a numeric id lines up on the right as the grid
// shows an integer field. Rows are selected as in any list (Ctrl+A takes
// them all), and the row under the mouse has a tooltip with its reason.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "report/row.h"
#include "run/product_row.h"

namespace quorbel::win {

class ProductList {
public:
    // Columns as shown: id, barras, nome, with the titles of the table's fields.
    enum Column { IdColumn, BarrasColumn, NomeColumn, ColumnCount };

    // `copyCommand` goes to the parent as WM_COMMAND on Ctrl+C.
    bool Create(HWND parent, int id, int copyCommand);
    HWND Handle() const { return m_hwnd; }

    // Widths and row height for `dpi`, with the font the rows are drawn in.
    void Layout(HFONT font, UINT dpi);

    // Empty, as a new table.
    void Clear();
    // Above every row listed before.
    void InsertTop(const run::ProductRow& row);
    int Count() const { return static_cast<int>(m_rows.size()); }

    // The selected rows, top first, as the list shows them.
    std::vector<run::ProductRow> SelectedRows() const;
    // Every row's finding in the order the run found them: bottom first.
    std::vector<report::Row> FoundFindings() const;
    void SelectAll();
    // Where a menu asked from the keyboard opens, in screen coordinates: by
    // the focused row, else at the list's top left corner.
    POINT MenuPoint() const;

    // What the parent hands back from the messages the list sends it; true
    // when the message was the list's.
    bool OnNotify(const NMHDR& header, LRESULT& result);
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    bool OnMeasureItem(MEASUREITEMSTRUCT& item);

private:
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    std::wstring CellText(int row, int column) const;
    void Refresh();
    // The row at a point of the list's client area, or -1.
    int RowAt(POINT point) const;
    void CreateToolTip(HWND parent);

    HWND m_hwnd = nullptr;
    HWND m_tip = nullptr;
    // The row whose tooltip shows or is due, and its text, which the tooltip
    // reads after the notification returns.
    int m_tipRow = -1;
    std::wstring m_tipText;
    int m_id = 0;
    int m_copyCommand = 0;
    int m_rowHeight = 20;
    UINT m_dpi = 96;
    std::vector<run::ProductRow> m_rows;
};

}  // namespace quorbel::win
