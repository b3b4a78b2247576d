// The list of listed products: a report-mode list view whose rows are the
// run's rows, drawn by us so a numeric id lines up on the right as the grid
// shows an integer field.
#pragma once

#include <windows.h>

#include <vector>

#include "run/product_row.h"

namespace quorbel::win {

class ProductList {
public:
    // Columns as shown: id, barras, nome, with the titles of the table's fields.
    enum Column { IdColumn, BarrasColumn, NomeColumn, ColumnCount };

    bool Create(HWND parent, int id);
    HWND Handle() const { return m_hwnd; }

    // Widths and row height for `dpi`, with the font the rows are drawn in.
    void Layout(HFONT font, UINT dpi);

    // Empty, as a new table.
    void Clear();
    // Above every row listed before.
    void InsertTop(const run::ProductRow& row);
    int Count() const { return static_cast<int>(m_rows.size()); }

    // What the parent hands back from the messages the list sends it; true
    // when the message was the list's.
    bool OnNotify(const NMHDR& header, LRESULT& result);
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    bool OnMeasureItem(MEASUREITEMSTRUCT& item);

private:
    std::wstring CellText(int row, int column) const;
    void Refresh();

    HWND m_hwnd = nullptr;
    int m_id = 0;
    int m_rowHeight = 20;
    UINT m_dpi = 96;
    std::vector<run::ProductRow> m_rows;
};

}  // namespace quorbel::win
