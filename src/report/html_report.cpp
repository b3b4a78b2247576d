/*
 * Builds one HTML page from the rows a run reports, for either rule set. HtmlWriter's write keeps
 * copies of item rows in m_rows and one failure row per file in m_failed; finish must come after
 * the last write, since it groups m_rows by pointer into suppliers and their invoices, sorts them
 * and assembles the whole page in a string before the stream sees it. The page runs header,
 * summary, a linked table of suppliers, findings per invoice, then the unreadable files. Every row
 * text goes through htmlText; formattedTaxId and formattedIssueDate reformat only inputs of the
 * exact expected shape.
 */
#include "report/html_report.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "report/byte_scan.h"

#ifndef QUORBEL_VERSION
// Used when the build defines no version; it reaches the footer escaped like any other text.
#define QUORBEL_VERSION "0"
#endif

namespace quorbel::report {

namespace {

// Product codes named in a supplier's line before "e mais N".
constexpr std::size_t kCodesShown = 8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A count as Brazilian Portuguese writes it: 12.345.
std::string number(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes before each digit with a multiple of three digits after it, never before the
        // first: for 12345 only i=2 qualifies, giving 12.345; 1000 gives 1.000 and 999 stays 999.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string counted(std::size_t n, const char* singular, const char* plural) {
    return number(n) + " " + (n == 1 ? singular : plural);
}

// The product code a supplier knows its product by: cProd as written, or the
// code as the window shows it when the row carries no cProd.
const std::string& productCode(const Row& row) { return row.cProd.empty() ? row.id : row.cProd; }

// A row that makes the run fail, as opposed to a warning.
bool isListed(const Row& row, RuleSet rules) {
    // Under Window every item row counts as listed; under Sefaz only a row carrying a codigo, so
    // warnings are counted apart.
    return rules == RuleSet::Window || row.codigo.has_value();
}

// The kind a row is shown as. With the authorisation's rules a finding
// with a code is a rejection and one without is a warning, as the run counts
// them, whatever kind the row was given.
RowKind shownKind(const Row& row, RuleSet rules) {
    // Erro rows keep their kind under both rule sets.
    if (rules == RuleSet::Window || row.tipo == RowKind::Erro) return row.tipo;
    return row.codigo ? RowKind::Rejeicao : RowKind::Aviso;
}

// The text of a cell, or a dash when the file gives none.
std::string cell(std::string_view text) {
    return text.empty() ? std::string("<span class=\"vazio\">—</span>") : htmlText(text);
}

// The digits of a number with leading zeros as a number for sorting: "0012"
// before "101", and a text that is no number after every number.
std::pair<std::size_t, std::string> numericOrder(const std::string& text) {
    // An empty text or one with any non-digit sorts after every number, then by its text. For
    // digits, leading zeros go and numbers compare by length first, then digit by digit: "0012"
    // gives {2,"12"}, "101" gives {3,"101"}, so 12 comes first. "000" gives {0,""}, as
    // find_first_not_of finds nothing and min caps it at the size. "007" and "7" tie, and the
    // stable sorts keep them in arrival order.
    if (!allDigits(text)) return {SIZE_MAX, text};
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
    const std::string significant = text.substr(first);
    return {significant.size(), significant};
}

// groupBySupplier creates an invoice only as it adds a row to it, so rows is never empty and
// front() always has a row to give.
struct Invoice {
    std::vector<const Row*> rows;
};

// listed and warnings split the supplier's rows by isListed; the sort of suppliers and the summary
// table read them.
struct Supplier {
    std::string emitente;
    std::string nome;
    std::vector<Invoice> invoices;
    std::size_t listed = 0;
    std::size_t warnings = 0;
};

std::string supplierName(const Supplier& supplier) {
    if (!supplier.nome.empty()) return htmlText(supplier.nome);
    return "<span class=\"vazio\">Emitente sem nome no arquivo</span>";
}

// "CNPJ 12.345.678/0001-95", "CPF 123.456.789-01", or the text as written.
std::string supplierId(const Supplier& supplier) {
    const std::string& id = supplier.emitente;
    if (id.empty()) return "<span class=\"vazio\">sem CNPJ/CPF no arquivo</span>";
    // The label goes only on a digits-only id of CNPJ or CPF length; any other id is shown bare,
    // and formattedTaxId then leaves it as written.
    const char* label = allDigits(id) && id.size() == 14   ? "CNPJ "
                        : allDigits(id) && id.size() == 11 ? "CPF "
                                                           : "";
    return label + htmlText(formattedTaxId(id));
}

// The suppliers of the rows, each with its invoices and their findings in
// order: suppliers by number of findings, most first (rejections before
// warnings), then by name; invoices
// by série and number; findings by nItem.
std::vector<Supplier> groupBySupplier(const std::vector<Row>& rows, RuleSet rules) {
    std::vector<Supplier> suppliers;
    std::map<std::string, std::size_t> supplierIndex;
    std::vector<std::map<std::string, std::size_t>> invoiceIndex;
    for (const Row& row : rows) {
        // A row without CNPJ/CPF is grouped under "nome:" and its issuer name, so all rows lacking
        // both end up in one supplier keyed "nome:".
        const std::string key = row.emitente.empty() ? "nome:" + row.nomeEmitente : row.emitente;
        // The index stored for a new key is the supplier's position at the back, kept in step with
        // invoiceIndex, which holds one invoice map per supplier.
        auto [found, added] = supplierIndex.emplace(key, suppliers.size());
        if (added) {
            suppliers.push_back({row.emitente, row.nomeEmitente, {}, 0, 0});
            invoiceIndex.emplace_back();
        }
        Supplier& supplier = suppliers[found->second];
        // The name is taken from the first of the supplier's rows that has one.
        if (supplier.nome.empty()) supplier.nome = row.nomeEmitente;
        // Counted while grouping, before the sort below reads the counts.
        ++(isListed(row, rules) ? supplier.listed : supplier.warnings);
        // The same document in two files is two invoices to look at.
        const std::string invoiceKey =
            row.arquivo + '\n' + row.documento + '\n' + row.serie + '\n' + row.nNF;
        auto [invoice, newInvoice] =
            invoiceIndex[found->second].emplace(invoiceKey, supplier.invoices.size());
        if (newInvoice) supplier.invoices.emplace_back();
        // Pointers into rows are kept, so rows must stay unchanged while the result is in use;
        // finish leaves m_rows alone until the page is built.
        supplier.invoices[invoice->second].rows.push_back(&row);
    }
    for (Supplier& supplier : suppliers) {
        for (Invoice& invoice : supplier.invoices) {
            // Within an invoice, rows follow nItem as numbers, ties keeping arrival order.
            std::stable_sort(invoice.rows.begin(), invoice.rows.end(),
                             [](const Row* a, const Row* b) {
                                 return numericOrder(a->nItem) < numericOrder(b->nItem);
                             });
        }
        std::stable_sort(supplier.invoices.begin(), supplier.invoices.end(),
                         [](const Invoice& a, const Invoice& b) {
                             // Each invoice is compared through its first row; the four key fields
                             // are the same for all its rows, so which row stands first does not
                             // matter here.
                             const Row& x = *a.rows.front();
                             const Row& y = *b.rows.front();
                             return std::tuple(numericOrder(x.serie), numericOrder(x.nNF),
                                               x.arquivo, x.documento) <
                                    std::tuple(numericOrder(y.serie), numericOrder(y.nNF),
                                               y.arquivo, y.documento);
                         });
    }
    // What fails the authorisation comes before what only warns.
    std::stable_sort(suppliers.begin(), suppliers.end(), [](const Supplier& a, const Supplier& b) {
        if (a.listed != b.listed) return a.listed > b.listed;
        if (a.warnings != b.warnings) return a.warnings > b.warnings;
        // Equal counts fall back to name, then CNPJ/CPF, both compared as plain text.
        return std::tie(a.nome, a.emitente) < std::tie(b.nome, b.emitente);
    });
    return suppliers;
}

// The distinct product codes of a supplier, in the order first met, the
// first few named and the rest counted.
std::string productCodes(const Supplier& supplier) {
    std::vector<std::string> codes;
    std::set<std::string> seen;
    for (const Invoice& invoice : supplier.invoices) {
        for (const Row* row : invoice.rows) {
            // The set tells whether a code was met before; the vector keeps first-met order, which
            // follows the sorted invoices and items.
            if (seen.insert(productCode(*row)).second) codes.push_back(productCode(*row));
        }
    }
    std::string out;
    for (std::size_t i = 0; i < codes.size() && i < kCodesShown; ++i) {
        if (i > 0) out += ", ";
        out += "<span class=\"mono\">" + cell(codes[i]) + "</span>";
    }
    // Ten distinct codes, for example, show eight and then " e mais 2".
    if (codes.size() > kCodesShown) out += " e mais " + number(codes.size() - kCodesShown);
    return out;
}

// What a supplier's findings are, counted: "611 (2), 612 (1), aviso (1)"
// with the authorisation's rules, "inválido (3)" with the EAN-13 rule.
std::string kindsCounted(const Supplier& supplier, RuleSet rules) {
    std::map<std::pair<int, std::string>, std::size_t> counts;
    for (const Invoice& invoice : supplier.invoices) {
        for (const Row* row : invoice.rows) {
            // The map key sets the order: rejection codes by their number, so 611 comes before 612
            // whichever was met first, then rows without a code under INT_MAX, ordered among
            // themselves by kind name. Each distinct code or kind is one entry with its count.
            if (row->codigo) {
                ++counts[{*row->codigo, std::to_string(*row->codigo)}];
            } else {
                ++counts[{INT_MAX, std::string(kindName(shownKind(*row, rules)))}];
            }
        }
    }
    std::string out;
    for (const auto& [kind, count] : counts) {
        if (!out.empty()) out += ", ";
        out += "<span class=\"nw\">" + htmlText(kind.second) + " (" + number(count) + ")</span>";
    }
    return out;
}

std::string kindBadge(const Row& row, RuleSet rules) {
    const RowKind kind = shownKind(row, rules);
    // Every kind other than a warning, Erro included, takes the failing style.
    const char* style = kind == RowKind::Aviso ? "aviso" : "falha";
    return "<span class=\"tipo " + std::string(style) + "\">" + htmlText(kindName(kind)) +
           "</span>";
}

// Set inline into the page's style element; its class names are those the writer methods emit. The
// print rules repeat table headers on each printed page and keep a table row, a summary figure or
// an invoice's info line from splitting across pages.
constexpr const char* kStyle = R"(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0; background: #e9e9ea; color: #1d1d1f;
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial,
    "Liberation Sans", "DejaVu Sans", sans-serif; }
.mono, code { font-family: ui-monospace, "Cascadia Mono", Consolas, "DejaVu Sans Mono",
    "Liberation Mono", monospace; font-size: 0.93em; }
header { background: linear-gradient(#f7f7f8, #d4d4d7); border-bottom: 1px solid #a9a9ad;
  padding: 18px 32px 14px; }
header .marca { display: inline-block; background: #c4161c; color: #fff; font-weight: 700;
  letter-spacing: 0.04em; padding: 2px 10px; border-radius: 3px; margin-right: 10px; }
h1 { display: inline; font-size: 1.45em; margin: 0; font-weight: 600; }
header p { margin: 8px 0 0; color: #3a3a3c; }
main { max-width: 1200px; margin: 0 auto; padding: 8px 32px 24px; }
section { background: #fff; border: 1px solid #c7c7cc; border-radius: 6px; padding: 14px 20px 16px;
  margin: 18px 0; }
h2 { font-size: 1.2em; margin: 0 0 10px; padding-bottom: 6px; border-bottom: 2px solid #c4161c; }
h3 { font-size: 1.08em; margin: 22px 0 4px; }
h3 .doc { font-weight: 400; color: #48484a; font-size: 0.9em; }
h4 { font-size: 1em; margin: 14px 0 4px; }
dl.resumo { display: flex; flex-wrap: wrap; gap: 10px; margin: 0 0 12px; }
dl.resumo div { border: 1px solid #c7c7cc; border-radius: 5px; background: #f4f4f5;
  padding: 6px 14px; min-width: 130px; }
dl.resumo dt { font-size: 0.85em; color: #48484a; }
dl.resumo dd { margin: 0; font-size: 1.45em; font-weight: 650; }
dl.resumo div.destaque { border-color: #c4161c; }
dl.resumo div.destaque dd { color: #c4161c; }
p.situacao { margin: 6px 0 0; padding: 8px 12px; border-left: 4px solid #8e8e93;
  background: #f4f4f5; }
p.situacao.ok { border-left-color: #2e7d32; }
p.situacao.falha { border-left-color: #c4161c; background: #fbeaea; font-weight: 600; }
.nota-info { margin: 2px 0 6px; color: #3a3a3c; }
.nota-info span { margin-right: 18px; white-space: nowrap; }
.chave { word-break: break-all; white-space: normal !important; }
table { border-collapse: collapse; width: 100%; margin: 4px 0 8px; }
th, td { border: 1px solid #c7c7cc; padding: 4px 8px; text-align: left; vertical-align: top;
  overflow-wrap: break-word; }
th { background: #e5e5ea; font-weight: 600; font-size: 0.92em; white-space: nowrap; }
td.texto { overflow-wrap: anywhere; }
.nw { white-space: nowrap; }
tbody tr:nth-child(even) td { background: #f7f7f8; }
td.num { text-align: right; white-space: nowrap; }
.tipo { display: inline-block; padding: 0 7px; border-radius: 3px; font-size: 0.85em;
  font-weight: 600; white-space: nowrap; }
.tipo.falha { background: #c4161c; color: #fff; }
.tipo.aviso { background: #fff3cd; color: #6b4e00; border: 1px solid #d9b54a; }
.mensagem { display: block; color: #48484a; font-size: 0.9em; }
.vazio { color: #8e8e93; }
a { color: #1d1d1f; }
footer { text-align: center; color: #636366; font-size: 0.85em; padding: 0 0 24px; }
@media print {
  @page { margin: 12mm; }
  body { background: #fff; font-size: 11px; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  header { background: #fff; border-bottom: 2px solid #1d1d1f; padding: 0 0 8px; }
  main { max-width: none; padding: 0; }
  section { border: none; padding: 0; margin: 12px 0; }
  dl.resumo { gap: 6px; }
  dl.resumo div { min-width: 0; padding: 3px 10px; }
  thead { display: table-header-group; }
  tr, dl.resumo div, .nota-info { break-inside: avoid; page-break-inside: avoid; }
  h2, h3, h4, .nota-info { break-after: avoid; page-break-after: avoid; }
  a { text-decoration: none; }
  footer { padding: 8px 0 0; }
}
)";

// write copies each row it keeps, so the caller's rows need not outlive the call.
class HtmlWriter : public RowWriter {
public:
    HtmlWriter(RuleSet rules, std::ostream& out) : m_rules(rules), m_out(out) {}

    void write(const Row& row) override {
        if (row.tipo != RowKind::Erro) {
            m_rows.push_back(row);
            return;
        }
        // A file that failed is listed once however often it is reported.
        const bool known = std::any_of(m_failed.begin(), m_failed.end(), [&](const Row& failed) {
            return failed.arquivo == row.arquivo;
        });
        // The first row reported for a path is kept and later ones for the same arquivo are
        // dropped, found by a linear search over m_failed.
        if (!known) m_failed.push_back(row);
    }

    void finish(const Summary& summary) override {
        // suppliers points into m_rows, which nothing changes again before the page is done.
        const std::vector<Supplier> suppliers = groupBySupplier(m_rows, m_rules);
        std::string page;
        page +=
            "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Quorbel — códigos de barras das NF-e</title>\n<style>";
        page += kStyle;
        page += "</style>\n</head>\n<body>\n";
        writeHeader(page);
        page += "<main>\n";
        writeSummary(page, summary, suppliers.size());
        // With no item rows, the supplier table and findings sections are left out, anchors and
        // all.
        if (!suppliers.empty()) {
            writeSupplierTable(page, suppliers);
            writeFindings(page, suppliers);
        }
        if (!m_failed.empty()) writeFailures(page);
        page += "</main>\n<footer>Relatório gerado por quorbel-check " + htmlText(QUORBEL_VERSION) +
                ".</footer>\n</body>\n</html>\n";
        // The page reaches the stream in a single insertion, then is flushed.
        m_out << page;
        m_out.flush();
    }

private:
    bool sefaz() const { return m_rules == RuleSet::Sefaz; }

    void writeHeader(std::string& page) const {
        page +=
            "<header>\n<span class=\"marca\">Quorbel</span>"
            "<h1>Quorbel — códigos de barras das NF-e</h1>\n<p>";
        page += sefaz() ? "Regras: <strong>regras da SEFAZ</strong> para GTIN (cEAN e cEANTrib), "
                          "como a autorização da NF-e as aplica, sem acesso à rede."
                        : "Regra: <strong>EAN-13</strong> — lista cada produto cujo cEAN está "
                          "preenchido e não é um EAN-13 válido.";
        page += "</p>\n</header>\n";
    }

    void writeSummary(std::string& page, const Summary& s, std::size_t supplierCount) const {
        // The larger of the run's count and the distinct failure rows kept here, so the figure
        // never shows fewer failures than the page lists.
        const std::size_t failed = std::max(s.filesFailed, m_failed.size());
        auto figure = [&](const char* label, std::size_t n, bool stressed) {
            // A stressed figure is highlighted only when it is above zero.
            page += stressed && n > 0 ? "<div class=\"destaque\">" : "<div>";
            page += "<dt>" + std::string(label) + "</dt><dd>" + number(n) + "</dd></div>\n";
        };
        page += "<section id=\"resumo\">\n<h2>Resumo</h2>\n<dl class=\"resumo\">\n";
        figure("Arquivos lidos", s.filesRead, false);
        figure("Documentos", s.documents, false);
        figure("Itens verificados", s.items, false);
        if (sefaz()) {
            figure("Rejeições", s.listed, true);
            figure("Avisos", s.warnings, false);
        } else {
            figure("Produtos listados", s.listed, true);
        }
        figure("Arquivos inválidos", failed, true);
        page += "</dl>\n";
        if (failed > 0) {
            // Only a run that read every file may say that nothing is wrong.
            page += "<p class=\"situacao falha\">" +
                    std::string(failed == 1
                                    ? "1 arquivo não pôde ser verificado"
                                    : number(failed) + " arquivos não puderam ser verificados") +
                    ": os produtos " + (failed == 1 ? "dele" : "deles") +
                    " não estão neste relatório.";
            // The link is offered only when writeFailures will write the #falhas section, which
            // needs kept failure rows.
            if (!m_failed.empty()) {
                page += " Veja <a href=\"#falhas\">Arquivos não verificados</a>.";
            }
            page += "</p>\n";
        }
        // An all-clear needs no listed rows and no failed files; warnings alone still allow it and
        // are counted after it. Any other case with item rows counts the suppliers instead,
        // including a run with failures and only warnings.
        if (s.listed == 0 && failed == 0) {
            page += "<p class=\"situacao ok\">";
            page += sefaz() ? "Nenhuma rejeição de GTIN encontrada."
                            : "Nenhum Produto com Código de Barras Inválido.";
            if (s.warnings > 0)
                page += " " + counted(s.warnings, "aviso listado", "avisos listados") + " abaixo.";
            page += "</p>\n";
        } else if (supplierCount > 0) {
            page += "<p class=\"situacao\">" +
                    counted(supplierCount, "emitente tem", "emitentes têm") +
                    " códigos a corrigir ou conferir: veja abaixo o que pedir a cada um.</p>\n";
        }
        page += "</section>\n";
    }

    void writeSupplierTable(std::string& page, const std::vector<Supplier>& suppliers) const {
        page +=
            "<section id=\"emitentes\">\n<h2>Por emitente</h2>\n<table>\n<thead><tr>"
            "<th>Emitente</th><th>CNPJ/CPF</th><th>Notas</th>";
        page += sefaz() ? "<th>Rejeições</th><th>Avisos</th>" : "<th>Produtos listados</th>";
        page += "<th>Códigos dos produtos (cProd)</th><th>";
        page += sefaz() ? "Rejeições e avisos" : "Tipos";
        page += "</th></tr></thead>\n<tbody>\n";
        for (std::size_t i = 0; i < suppliers.size(); ++i) {
            const Supplier& supplier = suppliers[i];
            // Anchors emitente-1, emitente-2 and on follow the position in suppliers, the same
            // order writeFindings gives its headings, so each name links to its own section.
            page += "<tr><td class=\"texto\"><a href=\"#emitente-" + std::to_string(i + 1) + "\">" +
                    supplierName(supplier) + "</a></td><td class=\"mono nw\">" +
                    (supplier.emitente.empty() ? cell("")
                                               : htmlText(formattedTaxId(supplier.emitente))) +
                    "</td><td class=\"num\">" + number(supplier.invoices.size()) +
                    "</td><td class=\"num\">" + number(supplier.listed) + "</td>";
            // The Avisos column exists only under Sefaz, matching the header written above.
            if (sefaz()) page += "<td class=\"num\">" + number(supplier.warnings) + "</td>";
            page += "<td class=\"texto\">" + productCodes(supplier) + "</td><td>" +
                    kindsCounted(supplier, m_rules) + "</td></tr>\n";
        }
        page += "</tbody>\n</table>\n</section>\n";
    }

    void writeFindings(std::string& page, const std::vector<Supplier>& suppliers) const {
        page += "<section id=\"achados\">\n<h2>Produtos por emitente e nota</h2>\n";
        for (std::size_t i = 0; i < suppliers.size(); ++i) {
            const Supplier& supplier = suppliers[i];
            page += "<h3 id=\"emitente-" + std::to_string(i + 1) + "\">" + supplierName(supplier) +
                    " <span class=\"doc\">" + supplierId(supplier) + "</span></h3>\n";
            for (const Invoice& invoice : supplier.invoices) writeInvoice(page, invoice);
        }
        page += "</section>\n";
    }

    void writeInvoice(std::string& page, const Invoice& invoice) const {
        // The invoice's header is read from its first row: nNF, serie, documento and arquivo are
        // shared by all its rows through the grouping key, and dhEmi and chave are taken from that
        // row as they stand.
        const Row& first = *invoice.rows.front();
        // The findings leave nNF empty for a number 0, which shows here as "sem número".
        page += "<h4>NF-e " +
                (first.nNF.empty() ? std::string("sem número") : htmlText(first.nNF)) + ", série " +
                cell(first.serie) + "</h4>\n<div class=\"nota-info\">";
        // An empty or unrecognised dhEmi comes back from formattedIssueDate as it was, so an empty
        // one shows the dash.
        page += "<span>Emissão: " + cell(formattedIssueDate(first.dhEmi)) + "</span>";
        // An Id that holds no 44-digit key is shown as written.
        page += first.chave.empty()
                    ? "<span>Id: <span class=\"mono chave\">" + cell(first.documento)
                    : "<span>Chave: <span class=\"mono chave\">" + cell(first.chave);
        page += "</span></span>";
        page += "<span>Arquivo: <span class=\"mono\">" + cell(first.arquivo) + "</span></span>";
        page +=
            "</div>\n<table>\n<thead><tr><th>Item</th><th>cProd</th><th>Descrição</th>"
            "<th>Campo</th><th>Código de barras</th><th>Tipo</th>";
        if (sefaz()) page += "<th>Código</th>";
        page += "<th>Motivo</th></tr></thead>\n<tbody>\n";
        for (const Row* row : invoice.rows) {
            page += "<tr><td class=\"num\">" + cell(row->nItem) + "</td><td class=\"mono texto\">" +
                    cell(productCode(*row)) + "</td><td class=\"texto\">" + cell(row->nome) +
                    "</td><td>" + cell(row->campo) + "</td><td class=\"mono texto\">" +
                    cell(row->barras) + "</td><td>" + kindBadge(*row, m_rules) + "</td>";
            if (sefaz()) {
                page += "<td class=\"num\">" +
                        (row->codigo ? std::to_string(*row->codigo) : cell("")) + "</td>";
            }
            page += "<td class=\"texto\">";
            if (!row->motivo.empty()) page += htmlText(row->motivo);
            // mensagem is shown only under Sefaz; under Window this cell holds motivo alone.
            if (sefaz() && !row->mensagem.empty()) {
                page += "<span class=\"mensagem\">" + htmlText(row->mensagem) + "</span>";
            }
            // The dash goes in only when neither text above was written, so the cell is never left
            // blank.
            if (row->motivo.empty() && !(sefaz() && !row->mensagem.empty())) page += cell("");
            page += "</td></tr>\n";
        }
        page += "</tbody>\n</table>\n";
    }

    void writeFailures(std::string& page) const {
        page +=
            "<section id=\"falhas\">\n<h2>Arquivos não verificados</h2>\n"
            "<p>Estes arquivos não puderam ser lidos; nenhum produto deles foi verificado.</p>\n"
            "<table>\n<thead><tr><th>Arquivo</th><th>Motivo</th></tr></thead>\n<tbody>\n";
        for (const Row& row : m_failed) {
            // A folder with nothing to check has no "Arquivo NFe Inválido".
            std::string reason;
            // Either part may be empty: a folder row has no mensagem and shows only its motivo,
            // and the separator appears only between two non-empty parts.
            if (!row.mensagem.empty())
                reason.append("<strong>").append(htmlText(row.mensagem)).append("</strong>");
            if (!row.mensagem.empty() && !row.motivo.empty()) reason += ": ";
            reason += htmlText(row.motivo);
            page += "<tr><td class=\"mono texto\">" + cell(row.arquivo) +
                    "</td><td class=\"texto\">" + reason + "</td></tr>\n";
        }
        page += "</tbody>\n</table>\n</section>\n";
    }

    RuleSet m_rules;
    std::ostream& m_out;
    std::vector<Row> m_rows;
    std::vector<Row> m_failed;
};

}  // namespace

std::string htmlText(std::string_view text) {
    std::string shown = terminalText(text);
    // Most texts hold nothing that HTML writes as an entity.
    const auto special = [](unsigned char c) {
        return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
    };
    // Five byte tests ORed over eight bytes at once; a hit only says a special byte may be there,
    // and findFirst then checks the bytes one by one with special.
    const auto anyIn = [](std::uint64_t bytes) {
        return (scan::equalTo(bytes, '&') | scan::equalTo(bytes, '<') | scan::equalTo(bytes, '>') |
                scan::equalTo(bytes, '"') | scan::equalTo(bytes, '\'')) != 0;
    };
    // Reaching the end means no byte needs an entity, and shown is returned without a second pass.
    if (scan::findFirst(shown, 0, anyIn, special) == shown.size()) return shown;
    std::string out;
    // Escaping only lengthens the text, so the input's size is a lower bound for the output.
    out.reserve(shown.size());
    for (const char c : shown) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string formattedTaxId(std::string_view digits) {
    // An empty text or one with a non-digit comes back unchanged; 14 digits are split 2.3.3/4-2,
    // 11 digits 3.3.3-2, and any other length is returned as written.
    if (!allDigits(digits)) return std::string(digits);
    const std::string d(digits);
    if (d.size() == 14) {
        return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) +
               "-" + d.substr(12, 2);
    }
    if (d.size() == 11) {
        return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
    }
    return d;
}

std::string formattedIssueDate(std::string_view written) {
    auto digitsAt = [&](std::size_t at, std::size_t count) {
        // digitsAt checks the length before reading, so every later substr and stoi sees only
        // digits that are there.
        return written.size() >= at + count && allDigits(written.substr(at, count));
    };
    auto value = [&](std::size_t at, std::size_t count) {
        return std::stoi(std::string(written.substr(at, count)));
    };
    // YYYY-MM-DD, then optionally Thh:mm and the rest of the time.
    if (!digitsAt(0, 4) || written.size() < 10 || written[4] != '-' || !digitsAt(5, 2) ||
        written[7] != '-' || !digitsAt(8, 2)) {
        return std::string(written);
    }
    const int month = value(5, 2);
    const int day = value(8, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::string(written);
    std::string date = std::string(written.substr(8, 2)) + "/" + std::string(written.substr(5, 2)) +
                       "/" + std::string(written.substr(0, 4));
    // A bare ten-character date ends here; a longer text must go on with T and hh:mm, hour at most
    // 23 and minute at most 59, or it is returned unchanged.
    if (written.size() == 10) return date;
    if (written[10] != 'T' || !digitsAt(11, 2) || written.size() < 16 || written[13] != ':' ||
        !digitsAt(14, 2) || value(11, 2) > 23 || value(14, 2) > 59) {
        return std::string(written);
    }
    return date + " " + std::string(written.substr(11, 5));
}

// The writer keeps a reference to out, so the stream must outlive it through finish.
std::unique_ptr<RowWriter> makeHtmlWriter(RuleSet rules, std::ostream& out) {
    return std::make_unique<HtmlWriter>(rules, out);
}

}  // namespace quorbel::report
