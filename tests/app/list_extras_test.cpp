// What the window gives of its list beyond the grid: the reason of each row,
// copy and save, the authorisation's rules, a whole folder, the toolkit's
// texts in Portuguese.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/portuguese.h"
#include "driven_window.h"
#include "qt_printers.h"

namespace quorbel::app {
namespace {

class ListExtrasTest : public ::testing::Test, protected DrivenWindow {
protected:
    // The switch is remembered, so each test starts with it off whatever an earlier test left.
    ListExtrasTest() { window.SefazRulesAction()->setChecked(false); }
    ~ListExtrasTest() override {
        // Clears what the tests saved so the rules switch set in one test does not reach a window
        // in the next.
        QSettings(QStringLiteral("Quorbel"), QStringLiteral("Quorbel")).clear();
    }

    QTableView* GridView() { return Child<QTableView>("DBGrid1"); }
    // Row 0 is the top of the grid, the last row found.
    QString ToolTip(int row) {
        return GridView()->model()->index(row, 0).data(Qt::ToolTipRole).toString();
    }
};

TEST_F(ListExtrasTest, EachRowTellsItsReasonInATooltip) {
    Choose(Fixture("offending-nfe.xml"));
    ASSERT_EQ(Grid(), kOffendingRows);
    // Row 4 is the first product found (id 123): the reason, then where in the file it was found,
    // then the file's path.
    EXPECT_EQ(
        ToolTip(4),
        "dígito verificador 4, o correto é 3\ncEAN \"7891000100104\", item 1 da NF-e 1, série 1\n"
        "Arquivo: " +
            Fixture("offending-nfe.xml"));
    EXPECT_TRUE(ToolTip(0).startsWith("caractere que não é dígito: \"A\"\n"))
        << ToolTip(0).toStdString();
    EXPECT_TRUE(ToolTip(2).startsWith("\"SEM GTIN\": produto sem código de barras"))
        << ToolTip(2).toStdString();
}

TEST_F(ListExtrasTest, CtrlCCopiesTheSelectedRowsWithTheColumnTitles) {
    Choose(Fixture("offending-nfe.xml"));
    QTableView* grid = GridView();
    grid->setFocus();
    // Two cells in different rows and columns; the copy must still hold both whole rows.
    grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::Select);
    grid->selectionModel()->select(grid->model()->index(4, 2), QItemSelectionModel::Select);
    QTest::keySequence(grid, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "id\tbarras\tnome\r\n6\t17891000100100\tCaixa com 12 biscoitos\r\n"
              "123\t7891000100104\tCafé torrado e moído 500g\r\n")
        << "whole rows, top to bottom, not one cell";

    grid->selectAll();
    window.CopyAction()->trigger();
    // Six line ends: the titles' line and five rows, each ending in \r\n.
    EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 6)
        << "titles and five rows";
}

TEST_F(ListExtrasTest, SavedListReadsBackInTheExcelFormat) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Choose(Fixture("offending-nfe.xml"));
    // The stubbed dialog returns `choice`, so setting it here picks the saved file's path.
    choice = dir.filePath(QStringLiteral("lista.csv"));
    window.SaveListAction()->trigger();
    EXPECT_EQ(dialogTitle, "Salvar a lista");
    EXPECT_EQ(dialogSuffix, "csv");
    QFile saved(choice);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "the byte-order mark Excel needs";
    const QStringList lines =
        QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << "titles and five rows";
    EXPECT_TRUE(lines[0].contains(
        QStringLiteral("arquivo;documento;nItem;id;barras;nome;tipo;campo;motivo")));
    // The barcode is written as ="..." with doubled quotes so a spreadsheet keeps it as text;
    // lines[1] is the first found, the reverse of the grid's order.
    EXPECT_TRUE(lines[1].contains(
        QStringLiteral(";\"=\"\"7891000100104\"\"\";Café torrado e moído 500g;inválido;cEAN;"
                       "dígito verificador 4, o correto é 3;")))
        << "the first found first, with its reason: " << lines[1].toStdString();
    EXPECT_TRUE(errors.isEmpty());

    // The folder sem-pasta does not exist, so the write fails and must reach the error box exactly
    // once.
    choice = dir.filePath(QStringLiteral("sem-pasta/lista.csv"));
    window.SaveListAction()->trigger();
    EXPECT_EQ(errors.size(), 1) << "a file that cannot be written is said so";
}

TEST_F(ListExtrasTest, SefazRulesSwitchIsRememberedAndChangesTheRows) {
    EXPECT_FALSE(window.SefazRulesAction()->isChecked()) << "off by default";
    window.SefazRulesAction()->setChecked(true);
    Choose(QString::fromStdString(test::DataPath("cli/produtos.xml")));
    const Rows sefaz = Grid();
    // With the rules on the same file gives 10 rows against 4 without them, and the bottom row's
    // tooltip names the rejection.
    EXPECT_EQ(sefaz.size(), 10) << "each rejection and warning is a row";
    EXPECT_TRUE(ToolTip(9).contains(QStringLiteral("Rejeição 611: GTIN (cEAN) inválido")))
        << ToolTip(9).toStdString();
    {
        // A second window reads the saved switch when built; the block destroys it before the
        // first window is used again.
        DrivenWindow another;
        EXPECT_TRUE(another.window.SefazRulesAction()->isChecked())
            << "remembered by a window opened later";
    }
    window.SefazRulesAction()->setChecked(false);
    Choose(QString::fromStdString(test::DataPath("cli/produtos.xml")));
    EXPECT_EQ(Grid().size(), 4) << "the EAN-13 rule again";
}

TEST_F(ListExtrasTest, FolderRunListsEveryFileAndTheUnreadableAsRows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(Fixture("offending-nfe.xml"), dir.filePath(QStringLiteral("a.xml"))));
    // A PDF under an .xml name makes the unreadable file.
    ASSERT_TRUE(QFile::copy(Fixture("not-an-invoice.pdf"), dir.filePath(QStringLiteral("b.xml"))));
    ASSERT_TRUE(
        QFile::copy(Fixture("alphanumeric-codes-nfe.xml"), dir.filePath(QStringLiteral("c.xml"))));
    choice = dir.path();
    window.FolderAction()->trigger();
    EXPECT_EQ(dialogTitle, "Selecionar a pasta das notas");
    EXPECT_TRUE(messages.isEmpty()) << "an unreadable file stops nothing";
    const Rows rows = Grid();
    // Files run in name order and the grid shows the last found first: c's three rows on top, then
    // b's one, then a's five.
    ASSERT_EQ(rows.size(), 9) << "five, the unreadable file, three";
    EXPECT_EQ(
        rows[3],
        (QStringList{"", "", "Arquivo NFe Inválido: " + dir.filePath(QStringLiteral("b.xml"))}));
    EXPECT_TRUE(ToolTip(3).startsWith(QStringLiteral("Arquivo NFe Inválido\n")))
        << ToolTip(3).toStdString();
    EXPECT_EQ(rows.mid(4), kOffendingRows);
    // One pause per item of a and c, none for the unreadable b.
    EXPECT_EQ(pauses.size(), 10u) << "seven items and three, each after its pause";
    EXPECT_FALSE(RedLabelShown());
}

TEST_F(ListExtrasTest, ToolkitTextsAreInPortuguese) {
    // UsePortuguese gives false when the translation is not installed, and the assertion stops the
    // test there.
    ASSERT_TRUE(UsePortuguese(*qApp)) << "qt6-translations-l10n holds qtbase_pt_BR";
    // translate gives back the source text when no translation is loaded, so a differing result
    // proves one was.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), "File &name:");
}

}  // namespace
}  // namespace quorbel::app
