/*
 * Checks the HTML report writer by rendering rows into a string and searching the page for
 * expected text and for the relative positions of markers. `finding` builds a product finding tied
 * to a supplier, an invoice and an item, and `failedFile` builds a row for a file that could not
 * be read. `page` feeds the rows in order and then calls finish with the summary, which is when
 * the page is complete. `at` returns a position for the ordering checks and records a failure when
 * the text is absent, while `has` only answers yes or no.
 */
#include "report/html_report.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "report/writers.h"

namespace quorbel::report {
namespace {

// Rows go in one by one and finish comes last, so the stream is read only after the writer has
// emitted the summary and whatever closes the page.
std::string page(RuleSet rules, const std::vector<Row>& rows, const Summary& summary = {}) {
    std::ostringstream out;
    auto writer = makeHtmlWriter(rules, out);
    for (const Row& row : rows) writer->write(row);
    writer->finish(summary);
    return out.str();
}

// Both the file path and the document id carry nNF, so rows of different invoices differ there
// too: for nNF "20" the path is "notas/20.xml". The row kind is left at its default.
Row finding(std::string emitente, std::string nomeEmitente, std::string nNF, std::string nItem,
            std::string cProd, std::string nome = "Produto") {
    Row row;
    // arquivo and documento are built from the nNF parameter before it is moved into the row
    // below, after which the parameter can no longer be relied on.
    row.arquivo = "notas/" + nNF + ".xml";
    row.documento = "NFe3526031234567800019555001" + nNF;
    row.emitente = std::move(emitente);
    row.nomeEmitente = std::move(nomeEmitente);
    row.nNF = std::move(nNF);
    row.serie = "1";
    row.dhEmi = "2026-03-05T14:07:00-03:00";
    row.nItem = std::move(nItem);
    row.cProd = std::move(cProd);
    // Copies from the member, not from the parameter that was just moved from.
    row.id = row.cProd;
    row.campo = "cEAN";
    row.barras = "7891000100104";
    row.nome = std::move(nome);
    row.motivo = "dígito verificador 4, o correto é 3";
    return row;
}

// A row of the error kind with the fixed message that the failed-file section prints in bold
// before the reason.
Row failedFile(std::string arquivo, std::string motivo) {
    Row row;
    row.tipo = RowKind::Erro;
    row.arquivo = std::move(arquivo);
    row.mensagem = "Arquivo NFe Inválido";
    row.motivo = std::move(motivo);
    return row;
}

// Where `needle` is in `text`, failing the test when it is not there.
std::size_t at(const std::string& text, const std::string& needle) {
    // Returns npos when the text is absent; the failure is already recorded, so callers may go on
    // comparing positions and the test still fails.
    const std::size_t position = text.find(needle);
    EXPECT_NE(position, std::string::npos) << "missing: " << needle;
    return position;
}

bool has(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
}

// Every field that comes from an invoice file, and the failed file's path and reason, carries
// markup. None may survive as a tag. Each must appear entity-escaped: & as &amp;, < as &lt;, > as
// &gt;, " as &quot; and ' as &#39;. A control byte must not reach the page at all.
TEST(HtmlReport, TextFromTheFileShowsAsTextNeverAsMarkup) {
    Row row = finding("12345678000195", "Loja \"<b>Grande</b>\" & Filhos", "10", "1", "A'1<i>");
    row.nome = "<script>alert('x')</script> Café & Pão";
    row.barras = "789<img src=x>";
    row.arquivo = "pasta/<a href=\"http://x\">.xml";
    row.motivo = "caractere \x1b[2J de controle";
    row.mensagem = "</td></tr></table>";
    const std::string html =
        page(RuleSet::Sefaz, {row, failedFile("<x>&.xml", "tag <prod> aberta")});

    // The escape byte is checked along with the tags, since it must be kept off the page as well.
    for (const char* injected :
         {"<script", "<b>", "<i>", "<img", "<a href=\"http", "<x>", "<prod>", "\x1b"}) {
        EXPECT_FALSE(has(html, injected)) << injected;
    }
    at(html, "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; Café &amp; Pão");
    at(html, "Loja &quot;&lt;b&gt;Grande&lt;/b&gt;&quot; &amp; Filhos");
    at(html, "A&#39;1&lt;i&gt;");
    at(html, "789&lt;img src=x&gt;");
    at(html, "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;");
    at(html, "&lt;x&gt;&amp;.xml");
    // The ESC byte is shown as a blank, which together with the space before it gives two spaces
    // before "[2J".
    at(html, "caractere  [2J de controle");
}

// Suppliers are ordered by number of findings, most first, with ties broken by name. Here that
// means three findings, then the two suppliers with two in alphabetical order, then the one with a
// single finding. The supplier table and the findings section must both follow that order.
TEST(HtmlReport, SuppliersByFindingsThenNameEachWithItsInvoicesAndItems) {
    // Zeta has three findings, Alfa and Beta two each, Gama one.
    const std::vector<Row> rows{
        finding("11111111000111", "Gama Ltda", "5", "1", "G1"),
        finding("22222222000122", "Zeta SA", "20", "3", "Z3"),
        finding("33333333000133", "Beta ME", "7", "1", "B1"),
        finding("22222222000122", "Zeta SA", "9", "2", "Z2"),
        finding("44444444000144", "Alfa Comércio", "3", "1", "A1"),
        finding("22222222000122", "Zeta SA", "20", "1", "Z1"),
        finding("33333333000133", "Beta ME", "7", "2", "B2"),
        finding("44444444000144", "Alfa Comércio", "4", "1", "A2"),
    };
    // The summary's counts are positional, in the order the table tests spell out: files read,
    // documents, items checked, products listed, warnings, failed files.
    const std::string html = page(RuleSet::Window, rows, {8, 8, 40, 8, 0, 0});

    // The supplier table, then the findings, both in the same order.
    const std::size_t table = at(html, "<h2>Por emitente</h2>");
    const std::size_t findings = at(html, "<h2>Produtos por emitente e nota</h2>");
    const std::vector<std::string> order{"Zeta SA", "Alfa Comércio", "Beta ME", "Gama Ltda"};
    // Each search starts where the previous name was found. A name placed before its predecessor
    // is therefore found only later, past the findings heading, and the comparison with `findings`
    // fails.
    std::size_t previous = table;
    for (const std::string& name : order) {
        const std::size_t position = html.find(name, previous);
        EXPECT_LT(position, findings) << name << " out of order in the supplier table";
        previous = position;
    }
    previous = findings;
    for (const std::string& name : order) {
        // In the findings section a supplier heading is matched as the element text ending in the
        // name, a space and a span.
        const std::size_t position = html.find("\">" + name + " <span", previous);
        ASSERT_NE(position, std::string::npos) << name << " out of order in the findings";
        previous = position;
    }

    // Zeta: two invoices, 9 before 20, whose items come in nItem order under
    // their own invoice.
    const std::size_t zeta = html.find("\">Zeta SA <span", findings);
    // Invoices go in numeric order, so 9 comes before 20; a text comparison of "9" and "20" would
    // reverse them.
    const std::size_t nota9 = html.find("NF-e 9,", zeta);
    const std::size_t nota20 = html.find("NF-e 20,", zeta);
    const std::size_t alfa = html.find("\">Alfa Comércio <span", zeta);
    ASSERT_NE(nota9, std::string::npos);
    ASSERT_NE(nota20, std::string::npos);
    EXPECT_LT(nota9, nota20);
    EXPECT_LT(nota20, alfa);
    // Each item code is searched from its own invoice heading. Z2 must fall before invoice 20 to
    // belong to invoice 9. Under invoice 20, item 1 must precede item 3 although item 3 was
    // written first.
    const std::size_t z2 = html.find(">Z2<", nota9);
    const std::size_t z1 = html.find(">Z1<", nota20);
    const std::size_t z3 = html.find(">Z3<", nota20);
    EXPECT_LT(z2, nota20);
    EXPECT_LT(z1, z3);
    EXPECT_LT(z3, alfa);

    // Zeta's line in the supplier table: its CNPJ for reading, two invoices,
    // three products, its codes.
    const std::size_t zetaLine = html.find("Zeta SA", table);
    // The supplier's table row is cut from its name to the next row end, so the checks below see
    // that row alone.
    const std::string line = html.substr(zetaLine, html.find("</tr>", zetaLine) - zetaLine);
    // A 14-digit CNPJ is shown with dots, a slash and a hyphen.
    EXPECT_TRUE(has(line, "22.222.222/0001-22")) << line;
    // The invoice count and the product count sit in adjacent numeric cells: 2 invoices (9 and 20)
    // and 3 products.
    EXPECT_TRUE(has(line, "<td class=\"num\">2</td><td class=\"num\">3</td>")) << line;
    for (const char* code : {">Z3<", ">Z2<", ">Z1<"}) EXPECT_TRUE(has(line, code)) << line;
    // The issue timestamp is shown day first with hours and minutes, without seconds or offset.
    at(html, "05/03/2026 14:07");
    // With no chave set, the invoice is labelled by its document id; this one is invoice 20's, the
    // prefix from `finding` followed by "20".
    at(html, "Id: <span class=\"mono chave\">NFe352603123456780001955500120<");
}

// One supplier has one rejection and the other three warnings. The rejecting supplier still comes
// first, so rejections outrank a larger count of warnings.
TEST(HtmlReport, SuppliersWithRejectionsComeBeforeThoseWithOnlyWarnings) {
    std::vector<Row> rows;
    for (const char* nItem : {"1", "2", "3"}) {
        Row warning = finding("11111111000111", "Avisada SA", "1", nItem, "W");
        // A finding without a code warns, whatever kind the row was left with.
        if (nItem[0] != '3') warning.tipo = RowKind::Aviso;
        rows.push_back(warning);
    }
    Row rejection = finding("22222222000122", "Rejeitada SA", "2", "1", "R");
    rejection.tipo = RowKind::Rejeicao;
    rejection.codigo = 611;
    rows.push_back(rejection);
    const std::string html = page(RuleSet::Sefaz, rows, {2, 2, 4, 1, 3, 0});
    EXPECT_LT(at(html, "Rejeitada SA"), at(html, "Avisada SA"));
    // Tags are stripped so the "aviso (3)" count can be matched even where markup splits it.
    const std::string plain = std::regex_replace(html, std::regex("<[^>]*>"), "");
    at(plain, "aviso (3)");
    EXPECT_FALSE(has(html, ">inválido<")) << "no row of these rules is an EAN-13 listing";
    std::size_t badges = 0;
    // Counts every occurrence by restarting each search one byte past the last match.
    for (std::size_t i = html.find(">aviso<"); i != std::string::npos;
         i = html.find(">aviso<", i + 1)) {
        ++badges;
    }
    EXPECT_EQ(badges, 3u) << "three rows shown as warnings";
}

// Eleven distinct product codes: ten rejections (seven with code 611, three with 225) and one
// warning. A copy of the first row is added, which adds a rejection but no new code.
TEST(HtmlReport, SupplierLineCapsItsCodesAndCountsRejectionCodes) {
    std::vector<Row> rows;
    for (int i = 1; i <= 11; ++i) {
        Row row = finding("12345678901", "Maria Produtora", "1", std::to_string(i),
                          "P" + std::to_string(i));
        row.tipo = i == 11 ? RowKind::Aviso : RowKind::Rejeicao;
        if (i <= 10) row.codigo = i <= 7 ? 611 : 225;
        // With chave set, the invoice is labelled "Chave:" and shows the 44-character key in place
        // of an Id.
        row.chave = "35260312345678901955001000000001123456789012";
        rows.push_back(row);
    }
    rows.push_back(rows.front());  // the same product again: one code, one more finding
    const std::string html = page(RuleSet::Sefaz, rows, {1, 1, 11, 11, 1, 0});
    const std::size_t line = at(html, "Maria Produtora");
    const std::string text = html.substr(line, html.find("</tr>", line) - line);
    // An 11-digit issuer id is shown in the CPF pattern.
    EXPECT_TRUE(has(text, "123.456.789-01")) << text;
    // Only the first eight codes are listed: P8 is shown, P9 is not, and the remaining three of
    // the eleven are counted as "e mais 3".
    EXPECT_TRUE(has(text, ">P8<")) << text;
    EXPECT_FALSE(has(text, ">P9<")) << text;
    EXPECT_TRUE(has(text, "e mais 3")) << text;
    const std::string plain = std::regex_replace(text, std::regex("<[^>]*>"), "");
    // Rejection codes are counted and listed in ascending order. Code 225 appears three times; 611
    // appears seven times plus the copy, giving eight. Warnings follow under their own label.
    EXPECT_TRUE(has(plain, "225 (3), 611 (8), aviso (1)")) << plain;
    // Rejections and warnings apart, in the summary and the supplier's line.
    EXPECT_TRUE(has(text, "<td class=\"num\">11</td><td class=\"num\">1</td>")) << text;
    at(html, "<dt>Rejeições</dt><dd>11</dd>");
    at(html, "<dt>Avisos</dt><dd>1</dd>");
    at(html, "Chave: <span class=\"mono chave\">35260312345678901955001000000001123456789012<");
}

// The all-clear sentence for each rule set appears only when no row is listed or rejected and the
// summary counts no failed file. Warnings alone still leave it clear under Sefaz rules. The last
// case shows that a failure counted in the summary, with no row for it, is enough to withdraw it.
TEST(HtmlReport, SaysAllIsClearOnlyWhenEveryFileWasReadAndNothingFailsTheRun) {
    const std::string window = "Nenhum Produto com Código de Barras Inválido.";
    const std::string sefaz = "Nenhuma rejeição de GTIN encontrada.";
    const std::string unchecked = "1 arquivo não pôde ser verificado";
    Row warning = finding("1", "A", "1", "1", "X");
    warning.tipo = RowKind::Aviso;
    Row rejection = finding("1", "A", "1", "1", "X");
    rejection.tipo = RowKind::Rejeicao;
    rejection.codigo = 611;
    const Row failed = failedFile("ruim.xml", "não é XML");
    struct Case {
        const char* why;
        RuleSet rules;
        std::vector<Row> rows;
        Summary summary;
        std::string shown;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases{
        {"nothing listed", RuleSet::Window, {}, {2, 2, 9, 0, 0, 0}, window, {unchecked, sefaz}},
        {"no rejection", RuleSet::Sefaz, {}, {2, 2, 9, 0, 0, 0}, sefaz, {unchecked, window}},
        {"only a warning", RuleSet::Sefaz, {warning}, {1, 1, 1, 0, 1, 0}, sefaz, {unchecked}},
        {"a product listed",
         RuleSet::Window,
         {finding("1", "A", "1", "1", "X")},
         {1, 1, 1, 1, 0, 0},
         "1 emitente tem",
         {window, unchecked}},
        {"a rejection",
         RuleSet::Sefaz,
         {rejection},
         {1, 1, 1, 1, 0, 0},
         "1 emitente tem",
         {sefaz, unchecked}},
        {"a file failed", RuleSet::Window, {failed}, {1, 1, 3, 0, 0, 1}, unchecked, {window}},
        {"a file failed", RuleSet::Sefaz, {failed}, {0, 0, 0, 0, 0, 1}, unchecked, {sefaz}},
        {"a failure the page got no row of",
         RuleSet::Window,
         {},
         {3, 3, 9, 0, 0, 1},
         "1 arquivo não pôde",
         {window}},
    };
    for (const Case& c : cases) {
        // Each case renders a fresh page, so nothing carries over between cases.
        const std::string html = page(c.rules, c.rows, c.summary);
        EXPECT_TRUE(has(html, c.shown)) << c.why << ": " << c.shown;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(has(html, text)) << c.why << ": " << text;
    }
}

// Failed files get their own section, each listed once with its reason after the bold message,
// even though cortada.xml arrives twice. The count shown, 2, comes from the summary and not from
// the three failure rows.
TEST(HtmlReport, ListsTheFilesThatFailedWithTheirReasonsApartFromTheFindings) {
    const std::vector<Row> rows{
        failedFile("notas/cortada.xml", "a tag nfeProc fica aberta até o fim do arquivo"),
        finding("12345678000195", "Loja A", "1", "1", "X"),
        failedFile("notas/foto.pdf", "é um PDF"),
        failedFile("notas/cortada.xml", "a tag nfeProc fica aberta até o fim do arquivo"),
    };
    const std::string html = page(RuleSet::Window, rows, {1, 1, 1, 1, 0, 2});
    at(html, "<dt>Arquivos inválidos</dt><dd>2</dd>");
    at(html, "2 arquivos não puderam ser verificados");
    const std::size_t section = at(html, "<section id=\"falhas\">");
    const std::string failures = html.substr(section, html.find("</section>", section) - section);
    const std::vector<std::pair<std::string, std::string>> reasons{
        {"notas/cortada.xml", "a tag nfeProc fica aberta até o fim do arquivo"},
        {"notas/foto.pdf", "é um PDF"},
    };
    for (const auto& [arquivo, motivo] : reasons) {
        const std::size_t file = at(failures, arquivo);
        const std::string line = failures.substr(file, failures.find("</tr>", file) - file);
        EXPECT_TRUE(has(line, "<strong>Arquivo NFe Inválido</strong>: " + motivo)) << line;
    }
    // The first and last positions of the name are equal only when it occurs once.
    EXPECT_EQ(failures.find("cortada.xml"), failures.rfind("cortada.xml")) << "listed once";
    // A failed file is no supplier and no invoice.
    const std::size_t findings = at(html, "<section id=\"achados\">");
    // The findings section comes before the failures section, so the text between their starts
    // must not mention the failed file.
    EXPECT_FALSE(has(html.substr(findings, section - findings), "cortada.xml"));
}

// The page must start with the doctype, UTF-8 charset and Brazilian Portuguese language, and carry
// its own print styles. It must load nothing from outside. Every id is unique, and every link is a
// fragment pointing to one of them.
TEST(HtmlReport, IsOneSelfContainedPageThatRefersToNothingOutside) {
    Row row = finding("12345678000195", "Loja A", "1", "1", "X");
    // A file path that looks like a URL must stay text and not become a link.
    row.arquivo = "http://exemplo.com/nota.xml";
    const std::string html =
        page(RuleSet::Sefaz, {row, failedFile("b.xml", "vazio")}, {1, 1, 1, 1, 0, 1});
    EXPECT_EQ(
        html.rfind("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">", 0),
        0u);
    at(html, "<title>Quorbel — códigos de barras das NF-e</title>");
    at(html, "@media print");
    at(html, "thead { display: table-header-group; }");
    at(html, "quorbel-check ");
    for (const char* outside : {"src=", "@import", "url(", "<script", "<link", "<img", "<iframe",
                                "<object", "<embed", "<base"}) {
        EXPECT_FALSE(has(html, outside)) << outside;
    }
    // Every link is an anchor of the page itself.
    std::set<std::string> ids;
    const std::regex id("id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator();
         ++it) {
        EXPECT_TRUE(ids.insert((*it)[1]).second) << "id twice: " << (*it)[1];
    }
    const std::regex href("href=\"([^\"]*)\"");
    std::size_t links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href);
         it != std::sregex_iterator(); ++it, ++links) {
        const std::string target = (*it)[1];
        // rfind from position 0 checks that the target starts with '#'.
        ASSERT_EQ(target.rfind('#', 0), 0u) << target;
        EXPECT_TRUE(ids.count(target.substr(1))) << "no anchor for " << target;
    }
    // Two links: one for the single supplier and one for the failed-files section.
    EXPECT_EQ(links, 2u) << "the supplier and the failed files";
    // Rendering the same rows again must give an identical page.
    EXPECT_EQ(html, page(RuleSet::Sefaz, {row, failedFile("b.xml", "vazio")}, {1, 1, 1, 1, 0, 1}))
        << "the same rows give the same page";
}

// Tax ids of 14 and 11 digits get the CNPJ and CPF patterns; any other length, text already
// formatted and empty text come back unchanged. Dates with a time are shown day first with hours
// and minutes, and dates alone day first. A month 13, an hour 25, a space in place of T, a date
// already day first or a cut-short date come back as written.
TEST(HtmlReport, IssuerIdsAndIssueDatesAreShownForReading) {
    const std::vector<std::pair<std::string, std::string>> taxIds{
        {"12345678000195", "12.345.678/0001-95"},
        {"12345678901", "123.456.789-01"},
        {"1234567800019", "1234567800019"},
        {"12.345.678/0001-95", "12.345.678/0001-95"},
        {"", ""},
    };
    for (const auto& [written, shown] : taxIds)
        EXPECT_EQ(formattedTaxId(written), shown) << written;
    const std::vector<std::pair<std::string, std::string>> dates{
        {"2026-03-05T14:07:00-03:00", "05/03/2026 14:07"},
        {"2009-11-30", "30/11/2009"},
        {"2026-13-05T14:07:00-03:00", "2026-13-05T14:07:00-03:00"},
        {"2026-03-05T25:07:00", "2026-03-05T25:07:00"},
        {"2026-03-05 14:07", "2026-03-05 14:07"},
        {"05/03/2026", "05/03/2026"},
        {"2026-03-0", "2026-03-0"},
        {"", ""},
    };
    for (const auto& [written, shown] : dates)
        EXPECT_EQ(formattedIssueDate(written), shown) << written;
}

// The HTML format from the common factory yields the page even with no rows. It writes nothing to
// the log, since the summary is on the page.
TEST(HtmlReport, IsWrittenByTheHtmlFormat) {
    std::ostringstream out, log;
    auto writer = makeRowWriter(OutputFormat::Html, RuleSet::Window, out, log);
    writer->finish({});
    EXPECT_EQ(out.str().rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(log.str(), "") << "the page holds the summary";
}

}  // namespace
}  // namespace quorbel::report
