// A strict RFC 4180 reader for the tests, with a choice of separator: it
// rejects what a spreadsheet would split differently (a quote inside an
// unquoted cell, text after a closing quote, an unclosed quote, a bare LF as
// a line end), so a test sees the cells as a spreadsheet would.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel::test {

using CsvRow = std::vector<std::string>;

inline std::vector<CsvRow> readCsv(std::string_view text, char separator) {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string cell;
    std::size_t i = 0;
    auto fail = [&](const char* what) {
        throw std::runtime_error(std::string(what) + " at byte " + std::to_string(i));
    };
    while (i < text.size()) {
        cell.clear();
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) fail("unclosed quote");
                if (text[i] != '"') {
                    cell += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            for (; i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n';
                 ++i) {
                if (text[i] == '"') fail("quote inside an unquoted cell");
                cell += text[i];
            }
        }
        row.push_back(cell);
        if (i < text.size() && text[i] == separator) {
            ++i;
            continue;
        }
        if (text.substr(i, 2) != "\r\n") fail("a line must end with CR LF");
        i += 2;
        rows.push_back(std::move(row));
        row.clear();
    }
    return rows;
}

// The text Excel shows for a cell: the string of a ="..." text formula, any
// other cell as it is.
inline std::string excelShows(const std::string& cell) {
    if (cell.size() < 3 || cell.compare(0, 2, "=\"") != 0 || cell.back() != '"') return cell;
    std::string shown;
    for (std::size_t i = 2; i + 1 < cell.size(); ++i) {
        if (cell[i] == '"') {
            if (cell[i + 1] != '"') throw std::runtime_error("lone quote in formula " + cell);
            ++i;
        }
        shown += cell[i];
    }
    return shown;
}

}  // namespace quorbel::test
