// The command line of quorbel-check.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/writers.h"

namespace quorbel::cli {

using report::OutputFormat;
using report::RuleSet;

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
