/*
 * Keeps the grid's rows in a vector, with the newest row at index 0. Each row holds the product id
 * as a QVariant, the name and barcode as ANSI bytes, and the finding it came from. Rows come in
 * through InsertRow from run::ProductRow. They go back out as ProductRows for the clipboard, or as
 * findings in run order for the saved list. A nesting count lets a caller freeze the bound views:
 * while the count is above zero, inserts and clears send no signals, and the closing
 * EnableControls sends one reset.
 */
#include "app/product_table_model.h"

#include "run/list_text.h"

namespace quorbel::app {

namespace {

// Widen turns the ANSI bytes into the UTF-16 text that QString takes.
QString ToQString(const ByteString& ansi) { return QString::fromStdU16String(Widen(ansi)); }

// An empty product code leaves the field null.
QVariant IdOf(const run::ProductRow& row) {
    // A parsed number wins over the text, so a code read as 00123 shows as 123; the text is used
    // only when no number was read.
    if (row.number) return QVariant(static_cast<int>(*row.number));
    if (row.id.empty()) return {};
    return QVariant(ToQString(row.id));
}

}  // namespace

ProductTableModel::ProductTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString ProductTableModel::FieldName(Field field) {
    switch (field) {
        case IdField:
            return QStringLiteral("id");
        case NomeField:
            return QStringLiteral("nome");
        case BarrasField:
            return QStringLiteral("barras");
        case FieldCount:
            break;
    }
    return {};
}

void ProductTableModel::InsertProduct(TextView cProd, TextView xProd, TextView cEAN) {
    InsertRow(run::MakeProductRow(cProd, xProd, cEAN));
}

void ProductTableModel::InsertRow(const run::ProductRow& row) {
    // The row goes in at the front, so row 0 is the last product found. While controls are
    // disabled the begin and end signals are skipped, because the pending reset covers the change.
    Record record{IdOf(row), row.nome, row.barras, row.finding};
    if (!ControlsDisabled()) beginInsertRows(QModelIndex(), 0, 0);
    m_records.insert(m_records.begin(), std::move(record));
    if (!ControlsDisabled()) endInsertRows();
}

run::ProductRow ProductTableModel::ListedRow(int row) const {
    const Record& record = RecordAt(row);
    run::ProductRow listed;
    // An Int id gives back its number, and any non-null id is also returned as text. A code read
    // as 00123 therefore comes back as the text 123, not 00123.
    if (record.id.typeId() == QMetaType::Int) listed.number = record.id.toInt();
    if (!record.id.isNull()) listed.id = Narrow(record.id.toString().toStdU16String());
    listed.nome = record.nome;
    listed.barras = record.barras;
    listed.finding = record.finding;
    return listed;
}

std::vector<report::Row> ProductTableModel::FindingsInRunOrder() const {
    std::vector<report::Row> findings;
    // Walks from the back: the bottom row was inserted first, so the findings come out in the
    // order the run found them.
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record)
        findings.push_back(record->finding);
    return findings;
}

void ProductTableModel::Recreate() {
    if (!ControlsDisabled()) beginResetModel();
    m_records.clear();
    // Also gives back the capacity a large earlier run left behind.
    m_records.shrink_to_fit();
    if (!ControlsDisabled()) endResetModel();
}

void ProductTableModel::DisableControls() {
    // Only the first of nested calls begins the reset, and only the last matching EnableControls
    // ends it.
    if (m_disableCount++ == 0) beginResetModel();
}

void ProductTableModel::EnableControls() {
    // An EnableControls with no matching disable is ignored, so it never ends a reset that was
    // never begun.
    if (m_disableCount == 0) return;
    if (--m_disableCount == 0) endResetModel();
}

int ProductTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: any valid parent has no children.
    return parent.isValid() ? 0 : RecordCount();
}

int ProductTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FieldCount;
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const {
    // Rejects rows out of range before RecordAt, whose at() would throw on them.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Record& record = RecordAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case IdField:
                    return record.id;
                case NomeField:
                    return ToQString(record.nome);
                case BarrasField:
                    return ToQString(record.barras);
                default:
                    return {};
            }
        case Qt::ToolTipRole:
            // What is wrong with the product, and where it comes from.
            if (record.finding.arquivo.empty()) return {};
            return QString::fromStdU16String(run::RowToolTip(record.finding));
        case Qt::TextAlignmentRole:
            // Numbers line up on the right, as a grid shows an integer field.
            if (index.column() == IdField && record.id.typeId() == QMetaType::Int)
                return QVariant(static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
            return QVariant(static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

QVariant ProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the three real columns get field names; other sections, orientations and roles fall
    // back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < FieldCount)
        return FieldName(static_cast<Field>(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace quorbel::app
