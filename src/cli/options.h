// The command line of quorbel-check.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorbel::cli {

// Excel: CSV for a spreadsheet opened with a double-click in Brazilian
// Portuguese (semicolons, a UTF-8 byte-order mark, codes kept as text).
// Html: one self-contained page to read and print.
enum class OutputFormat { Table, Csv, Tsv, Json, Excel, Html };

// What a run is asked to do.
enum class RuleSet {
    // The window's rule: a filled cEAN that is not a valid EAN-13.
    Window,
    // The GTIN rules of the NF-e authorisation.
    Sefaz,
};

struct Options {
    OutputFormat format = OutputFormat::Table;
    RuleSet rules = RuleSet::Window;
    // Print what the engine read instead of checking.
    bool dump = false;
    bool help = false;
    bool version = false;
    // Files checked at the same time; 0 means one per core.
    unsigned jobs = 0;
    // -o/--saida: the report goes to this file, written aside and renamed
    // into place once complete; empty for standard output.
    std::string saida;
    std::vector<std::string> paths;
};

// Either options or the message of a usage error.
struct ParsedArguments {
    std::optional<Options> options;
    std::string error;
};

// Reads the arguments after the program name. "--" ends the options; values
// come as the next argument or after "=" ("--format=csv").
ParsedArguments parseArguments(const std::vector<std::string>& args);

// The text of --help.
std::string helpText();

}  // namespace quorbel::cli
