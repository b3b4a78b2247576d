/*
 * Checks `ProductTableModel` through its public calls: how a product code is stored as an int or
 * as text, how name and barcode are narrowed to the code page and cut to their sizes, the
 * newest-first row order, and how `DisableControls`/`EnableControls` fold changes into one reset.
 * Rows go in through `InsertProduct` and come back out through `data()`, via `Cell`, or through
 * `RecordAt`. Where a `QAbstractItemModelTester` is attached, it checks the model's signals and
 * indexes after every change, and any breach fails at once.
 */
#include "app/product_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <limits>
#include <string>

#include "qt_printers.h"
#include "test_support.h"

namespace quorbel::app {
namespace {

using test::W;

// Reads the cell at `row` and column `field` as a string. The field value is used directly as the
// column number.
QString Cell(const ProductTableModel& table, int row, ProductTableModel::Field field) {
    return table.data(table.index(row, field)).toString();
}

// Which codes read as numbers is the product rules' own test; here, how the
// table holds each kind.
TEST(ProductTableModel, ProductCodeIsHeldAsAnIntOrAsText) {
    struct Row {
        const char* why;
        const char* cProd;
        QVariant id;
    };
    // `"-2147483648"` is the smallest `int`, so the sign and the edge of the range are both stored
    // as numbers. In `"ÇÃO-中"` the last character is the only one replaced.
    const Row rows[] = {
        {"leading zeros drop", "00123", QVariant(123)},
        {"empty code leaves the field empty", "", QVariant()},
        {"codes of any text are kept as text", "ABC-1", QVariant(QStringLiteral("ABC-1"))},
        {"sign and the lowest value", "-2147483648", QVariant(std::numeric_limits<int>::min())},
        {"characters the code page lacks become ?", "ÇÃO-中", QVariant(QStringLiteral("ÇÃO-?"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ProductTableModel table;
        // Only the code varies here; `W` turns the UTF-8 literal into the form `InsertProduct`
        // takes.
        table.InsertProduct(W(row.cProd), u"x", u"1");
        const QVariant id = table.RecordAt(0).id;
        // The type is checked separately, so a code held as the text `"123"` cannot pass as the
        // int 123.
        EXPECT_EQ(id.typeId(), row.id.typeId());
        EXPECT_EQ(id, row.id);
    }
}

TEST(ProductTableModel, TextFieldsAreNarrowedToTheCodePageAndCutToTheirSizes) {
    struct Row {
        const char* why;
        std::string text;
        QString nome;
        QString barras;
    };
    // At 130 characters this is over both limits: the name keeps 120 characters and the barcode
    // 30.
    const std::string long130(130, 'n');
    // The last row is 43 characters but 45 UTF-8 bytes. The name keeps it whole and the barcode
    // keeps the first 30 `x`.
    const Row rows[] = {
        {"accents of Portuguese survive", "Pão de açúcar", QStringLiteral("Pão de açúcar"),
         QStringLiteral("Pão de açúcar")},
        {"the euro sign is in the code page", "€ 5", QStringLiteral("€ 5"), QStringLiteral("€ 5")},
        {"a character outside it shows ?", "Chá 緑", QStringLiteral("Chá ?"),
         QStringLiteral("Chá ?")},
        {"a surrogate pair is one character", "a😀b", QStringLiteral("a?b"), QStringLiteral("a?b")},
        {"long texts are cut without error", long130, QString(120, QLatin1Char('n')),
         QString(30, QLatin1Char('n'))},
        {"the cut counts characters, not UTF-8 bytes", std::string(40, 'x') + "ção",
         QString(40, QLatin1Char('x')) + QStringLiteral("ção"), QString(30, QLatin1Char('x'))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ProductTableModel table;
        table.InsertProduct(u"1", W(row.text), W(row.text));
        EXPECT_EQ(Cell(table, 0, ProductTableModel::NomeField), row.nome);
        EXPECT_EQ(Cell(table, 0, ProductTableModel::BarrasField), row.barras);
    }
}

TEST(ProductTableModel, LastInsertedRowComesFirst) {
    ProductTableModel table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Codes 1, 2 and 3 go in that order, and each new row goes on top, so row 0 reads 3.
    for (const char16_t* code : {u"1", u"2", u"3"}) table.InsertProduct(code, u"nome", u"barras");
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(Cell(table, 0, ProductTableModel::IdField), QStringLiteral("3"));
    EXPECT_EQ(Cell(table, 1, ProductTableModel::IdField), QStringLiteral("2"));
    EXPECT_EQ(Cell(table, 2, ProductTableModel::IdField), QStringLiteral("1"));
}

TEST(ProductTableModel, DisabledControlsSeeOneResetForEmptyingAndRefilling) {
    ProductTableModel table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.InsertProduct(u"1", u"old", u"1");
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&table, &QAbstractItemModel::rowsInserted);

    // Two calls nest two levels deep. Emptying and refilling inside them emit no `rowsInserted`,
    // and only the outermost `EnableControls` emits `modelReset`.
    table.DisableControls();
    table.DisableControls();
    table.Recreate();
    table.InsertProduct(u"2", u"new", u"2");
    table.EnableControls();
    EXPECT_EQ(resets.count(), 0) << "nested calls resume only at the outermost";
    table.EnableControls();

    EXPECT_EQ(resets.count(), 1);
    // The new row came with the reset, not as an insertion.
    EXPECT_EQ(inserts.count(), 0);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(Cell(table, 0, ProductTableModel::NomeField), QStringLiteral("new"));
}

}  // namespace
}  // namespace quorbel::app
