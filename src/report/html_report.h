// The HTML report of quorbel-check: one self-contained page in Portuguese to
// read on screen and print, for the accountant who must ask each supplier to
// correct its products' barcodes.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "report/writers.h"

namespace quorbel::report {

// Collects the rows and writes the whole page in finish(): the summary, a
// table per supplier of what it has to correct, the findings by supplier and
// invoice, and the files that could not be read. The page refers to nothing
// outside itself (inline CSS, no script, font or image) and holds nothing that
// depends on the clock, so the same rows always give the same bytes.
std::unique_ptr<RowWriter> makeHtmlWriter(RuleSet rules, std::ostream& out);

// Text from a file made safe inside an HTML element or a quoted attribute:
// as terminalText shows it (no control character, malformed UTF-8 as U+FFFD)
// with &, <, >, " and ' written as character references.
std::string htmlText(std::string_view text);

// A CNPJ of 14 digits as 12.345.678/0001-95, a CPF of 11 as 123.456.789-01,
// anything else as written.
std::string formattedTaxId(std::string_view digits);

// dhEmi ("2026-03-05T14:07:00-03:00") as 05/03/2026 14:07, a dEmi of the 2.00
// layout ("2009-11-30") as 30/11/2009; a text that does not read as a date
// comes back as written.
std::string formattedIssueDate(std::string_view written);

}  // namespace quorbel::report
