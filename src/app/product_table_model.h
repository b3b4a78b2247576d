// The in-memory product table behind the window's grid: one row per product
// whose barcode failed the check.
#pragma once

#include <QAbstractTableModel>
#include <QVariant>
#include <vector>

#include "core/text.h"
#include "report/row.h"
#include "run/product_row.h"

namespace quorbel::app {

class ProductTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Fields in table order; the grid shows them as id, barras, nome.
    enum Field { IdField, NomeField, BarrasField, FieldCount };

    // Sizes of the string fields, in characters of the ANSI code page.
    static constexpr int kNomeSize = run::kNomeSize;
    static constexpr int kBarrasSize = run::kBarrasSize;

    struct Record {
        // Null when the product code is empty; an int when it reads as a
        // 32-bit whole number (00123 holds 123), otherwise the code as text.
        QVariant id;
        ByteString nome;
        ByteString barras;
        // The finding the row stands for; empty for a row inserted by hand.
        report::Row finding;
    };

    explicit ProductTableModel(QObject* parent = nullptr);

    // Name of a field as the grid titles it ("id", "nome", "barras").
    static QString FieldName(Field field);

    // Inserts a row at the top, so the product found last comes first. Texts
    // are narrowed to the ANSI code page ("?" for what it cannot hold) and
    // nome and barras are cut to their sizes without error.
    void InsertProduct(TextView cProd, TextView xProd, TextView cEAN);
    // Inserts a row the check run made, at the top.
    void InsertRow(const run::ProductRow& row);

    int RecordCount() const { return static_cast<int>(m_records.size()); }
    // 0-based, top row first.
    const Record& RecordAt(int row) const { return m_records.at(static_cast<std::size_t>(row)); }
    // The rows as the list shows them, for the clipboard.
    run::ProductRow ListedRow(int row) const;
    // Every row's finding in the order the run found them: bottom row first.
    std::vector<report::Row> FindingsInRunOrder() const;

    // Closes the table and creates it anew: open, empty, same fields.
    void Recreate();

    // Bound views see no change until the matching EnableControls, then one
    // reset. Calls nest.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<Record> m_records;
    int m_disableCount = 0;
};

}  // namespace quorbel::app
