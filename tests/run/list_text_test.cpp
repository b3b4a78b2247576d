/*
 * Tests the three texts built from findings and rows: RowToolTip's multi-line tooltip,
 * ClipboardText's tab-separated copy and WriteExcelList's semicolon-separated file. Finding
 * supplies a rejection with every field filled, and the cases derive from it by clearing fields.
 * This shows which tooltip lines depend on which fields.
 */
#include "run/list_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorbel::run {
namespace {

report::Row Finding() {
    report::Row row;
    row.tipo = report::RowKind::Rejeicao;
    row.arquivo = "notas/julho.xml";
    row.nItem = std::to_string(2);
    row.nNF = "123";
    row.serie = std::to_string(1);
    row.cProd = "000215";
    row.campo = "cEANTrib";
    row.barras = "7891000100104";
    row.nome = "Açúcar";
    row.codigo = 612;
    row.mensagem = "GTIN da unidade tributável (cEANTrib) inválido";
    row.motivo = "dígito verificador 4, o correto é 3";
    row.nomeEmitente = "Mercearia";
    return row;
}

// The reason always comes first. A "Rejeição" line appears only when there is a code and message,
// and a warning shows "Aviso" instead. Without nNF the item line stops at "item 2", and an empty
// issuer drops its line. A row that could not be read shows the invalid-file title with the reason
// under it.
TEST(ListText, ToolTipGivesTheReasonTheRuleTheItemAndTheFile) {
    report::Row invalid = Finding();
    invalid.tipo = report::RowKind::Invalido;
    invalid.codigo.reset();
    invalid.mensagem.clear();
    invalid.campo = "cEAN";
    report::Row warning = Finding();
    warning.tipo = report::RowKind::Aviso;
    warning.codigo.reset();
    warning.nNF.clear();
    warning.nomeEmitente.clear();
    report::Row failed;
    failed.tipo = report::RowKind::Erro;
    failed.arquivo = "notas/foto.xml";
    failed.motivo = "o arquivo é um PDF";
    const struct {
        const char* why;
        report::Row finding;
        const char* tip;
    } cases[] = {
        {"a rejection", Finding(),
         "dígito verificador 4, o correto é 3\nRejeição 612: GTIN da unidade tributável (cEANTrib) "
         "inválido\n"
         "cEANTrib \"7891000100104\", item 2 da NF-e 123, série 1\nEmitente: Mercearia\nArquivo: "
         "notas/julho.xml"},
        {"the EAN-13 rule", invalid,
         "dígito verificador 4, o correto é 3\ncEAN \"7891000100104\", item 2 da NF-e 123, série "
         "1\n"
         "Emitente: Mercearia\nArquivo: notas/julho.xml"},
        {"a warning, no invoice number", warning,
         "dígito verificador 4, o correto é 3\nAviso: não rejeita a nota\ncEANTrib "
         "\"7891000100104\", item 2\n"
         "Arquivo: notas/julho.xml"},
        {"a file that could not be read", failed,
         "Arquivo NFe Inválido\no arquivo é um PDF\nArquivo: notas/foto.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ToUtf8(RowToolTip(c.finding)), c.tip);
    }
}

// A header comes first and each line ends in CRLF. A tab or newline inside a name becomes a space,
// so every row stays on one line. The id "215" comes from leading zeros being dropped.
TEST(ListText, ClipboardHasTitlesAndOneLinePerRow) {
    std::vector<ProductRow> rows{
        MakeProductRow(u"000215", u"A\u00e7\u00facar\tcristal", u"7891000100104"),
        MakeProductRow(u"LIM-1", u"linha\nquebrada", u"SEM GTIN")};
    EXPECT_EQ(ToUtf8(ClipboardText(rows)),
              "id\tbarras\tnome\r\n215\t7891000100104\tAçúcar cristal\r\nLIM-1\tSEM GTIN\tlinha "
              "quebrada\r\n");
}

// The output opens with the UTF-8 byte order mark and the header. The barcode and cProd are
// written as quoted ="…" formulas with doubled quotes, which a spreadsheet shows as text, so the
// leading zeros of 000215 are kept.
TEST(ListText, SavedListIsQuorbelChecksExcelFormat) {
    std::ostringstream out;
    ASSERT_TRUE(WriteExcelList(out, {Finding()}, report::RuleSet::Sefaz));
    const std::string text = out.str();
    EXPECT_EQ(
        text.rfind("\xEF\xBB\xBF"
                   "arquivo;documento;nItem;id;barras;nome;codigo;mensagem;tipo;campo;motivo;",
                   0),
        0u)
        << text;
    EXPECT_NE(text.find("notas/julho.xml;;2;;\"=\"\"7891000100104\"\"\";Açúcar;612;"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find(";rejeição;cEANTrib;dígito verificador 4, o correto é 3;\"=\"\"000215\"\"\";"),
        std::string::npos)
        << text;
}

}  // namespace
}  // namespace quorbel::run
