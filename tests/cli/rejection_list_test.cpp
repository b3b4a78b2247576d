// The README and the manual page list the rejections of --regras sefaz as the
// program gives them: the same codes, in the same order, about the same fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "validation/gtin_rejections.h"

namespace quorbel::cli {
namespace {

// Opens the file relative to QUORBEL_SOURCE_DIR in binary mode, so line endings stay as written. A
// missing file records a failure that names it and still returns empty text, so the later checks
// fail on empty lists instead of crashing.
std::string readSource(const std::string& name) {
    std::ifstream in(std::string(QUORBEL_SOURCE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// From the first `start` to the first `end` after it (or the end of the text);
// empty when `start` is absent.
std::string section(const std::string& text, const std::string& start, const std::string& end) {
    // The start marker is kept in the result and the end marker is not. For example, the README
    // section for "- `--regras sefaz`" runs up to the next "\n- `" bullet.
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return {};
    // The search for the end starts after the start marker, so an end marker that also occurs
    // inside the start marker cannot cut the section short.
    const std::size_t to = text.find(end, from + start.size());
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// One rejection as a document lists it. codigo stays 0 until it is parsed from the text.
struct Listed {
    int codigo = 0;
    // What the document says about it.
    std::string text;
};

// The manual page's entries ".TP", ".B 611", then their text up to the next
// paragraph macro.
std::vector<Listed> manualPageEntries(const std::string& text) {
    // Only entries whose bold code comes directly after ".TP" are found. Other paragraphs in the
    // section are skipped.
    static const std::string kEntry = ".TP\n.B ";
    std::vector<Listed> entries;
    for (std::size_t at = text.find(kEntry); at != std::string::npos;
         at = text.find(kEntry, at + 1)) {
        // stoi reads the leading digits of the ".B" line, so "611" gives 611. A line with no
        // digits throws, which fails the test.
        const std::size_t code = at + kEntry.size();
        const std::size_t lineEnd = text.find('\n', code);
        std::size_t end = text.size();
        // find returns npos for a macro that is absent, and npos is larger than text.size(). min
        // therefore ignores it, and the entry runs to the end of the section.
        for (const char* macro : {"\n.TP", "\n.PP", "\n.SH"})
            end = std::min(end, text.find(macro, lineEnd));
        // The text begins at the newline that ends the code line, so it holds only the entry's
        // description.
        entries.push_back(
            {std::stoi(text.substr(code, lineEnd - code)), text.substr(lineEnd, end - lineEnd)});
    }
    return entries;
}

// The README table's rows "| 611 | ... |".
std::vector<Listed> readmeRows(const std::string& text) {
    std::vector<Listed> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t bar = line.find("| ");
        // A row needs "| " and then at least three characters. For "| 611 | cEAN ...", bar is 0,
        // the cell is "611" and the text is " | cEAN ...".
        if (bar == std::string::npos || bar + 5 > line.size()) continue;
        const std::string cell = line.substr(bar + 2, 3);
        // A header such as "| Código |" and a short cell such as "61 " contain non-digits, so
        // those lines are skipped.
        if (cell.find_first_not_of("0123456789") != std::string::npos) continue;
        rows.push_back({std::stoi(cell), line.substr(bar + 5)});
    }
    return rows;
}

// "cEAN" named on its own, not as the start of "cEANTrib".
bool namesField(const std::string& text, std::string_view field) {
    // Each occurrence is tried in turn. One counts when it ends the text or is followed by a
    // non-letter, so "cEAN," matches and "cEANTrib" does not. Only the character after the field
    // is checked.
    for (std::size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + 1)) {
        const std::size_t after = at + field.size();
        if (after == text.size() || !std::isalpha(static_cast<unsigned char>(text[after])))
            return true;
    }
    return false;
}

// Splits a field list on ", ", so "cEAN, cEANTrib" gives {"cEAN", "cEANTrib"}. An empty list gives
// no fields. The views point into the caller's string.
std::vector<std::string_view> fields(std::string_view campo) {
    std::vector<std::string_view> out;
    while (!campo.empty()) {
        const std::size_t comma = campo.find(", ");
        out.push_back(campo.substr(0, comma));
        campo = comma == std::string_view::npos ? std::string_view() : campo.substr(comma + 2);
    }
    return out;
}

TEST(RejectionList, ReadmeAndManualPageListTheProgramsRejections) {
    const std::string readme = readSource("README.md");
    const std::string manual = readSource("packaging/quorbel-check.1");
    struct Row {
        const char* why;
        std::vector<Listed> listed;
    } rows[] = {
        {"README: the table under --regras sefaz",
         readmeRows(section(readme, "- `--regras sefaz`", "\n- `"))},
        {"manual page: REGRAS SEFAZ",
         manualPageEntries(section(manual, ".SH REGRAS SEFAZ", "\n.SH "))},
    };
    // The program's own table sets both the codes and their order. Each document must list the
    // same codes in that same order.
    std::vector<int> expected;
    for (const GtinRejection& rejection : kGtinRejections) expected.push_back(rejection.codigo);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::vector<int> codes;
        for (const Listed& listed : row.listed) codes.push_back(listed.codigo);
        EXPECT_EQ(codes, expected);
        // The per-field checks pair row.listed[i] with kGtinRejections[i]. That pairing only holds
        // when the code lists are equal, so a mismatch skips them.
        if (codes != expected) continue;
        for (std::size_t i = 0; i < row.listed.size(); ++i) {
            // Every field named in the rejection's campo must appear, on its own, in that entry's
            // text.
            for (const std::string_view field : fields(kGtinRejections[i].campo)) {
                EXPECT_TRUE(namesField(row.listed[i].text, field))
                    << row.listed[i].codigo << " does not name " << field << ":"
                    << row.listed[i].text;
            }
        }
    }
}

TEST(RejectionList, HelpListsEachRejectionWithinTheTerminalsWidth) {
    const std::string help = helpText();
    std::istringstream lines(help);
    std::vector<int> codes;
    for (std::string line; std::getline(lines, line);) {
        std::size_t width = 0;
        // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). "ção" is 5 bytes but
        // 3 columns, and no line may be wider than 79.
        for (const char c : line) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(width, 79u) << line;
        // A help line is read as a rejection when it is two spaces, three digits, two spaces and
        // more text, as in "  611  ...". The size check guarantees at least one character after
        // the second pair of spaces.
        if (line.size() > 7 && line.compare(0, 2, "  ") == 0 && line.compare(5, 2, "  ") == 0 &&
            line.substr(2, 3).find_first_not_of("0123456789") == std::string::npos)
            codes.push_back(std::stoi(line.substr(2, 3)));
    }
    std::vector<int> expected;
    for (const GtinRejection& rejection : kGtinRejections) expected.push_back(rejection.codigo);
    EXPECT_EQ(codes, expected);
}

}  // namespace
}  // namespace quorbel::cli
