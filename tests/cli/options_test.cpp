/*
 * Drives parseArguments with tables of argument lists. One table holds accepted forms, each
 * compared field by field with the options it should yield. The other holds rejected lists, each
 * matched by a piece of its error message. SCOPED_TRACE names every row, so a failure points at
 * its case. Separate tests check that help and version need no path, and that the html format is
 * named both in the parse error and in helpText.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

namespace quorbel::cli {
namespace {

TEST(Arguments, ReadOptionsInEveryForm) {
    // One accepted case: the arguments given and every field of the options they must produce.
    struct Row {
        const char* why;
        std::vector<std::string> args;
        OutputFormat format;
        RuleSet rules;
        // 0 is what parseArguments leaves when neither --jobs nor -j is given; an explicit 0 is
        // rejected in the next test.
        unsigned jobs;
        bool dump;
        // Paths keep their order and may come before, between or after options, as the rows below
        // show.
        std::vector<std::string> paths;
    } rows[] = {
        {"defaults", {"a.xml"}, OutputFormat::Table, RuleSet::Window, 0, false, {"a.xml"}},
        {"value as next argument",
         {"--format", "csv", "-j", "3", "a.xml", "b"},
         OutputFormat::Csv,
         RuleSet::Window,
         3,
         false,
         {"a.xml", "b"}},
        {"value after equals",
         {"--format=tsv", "--jobs=2", "x"},
         OutputFormat::Tsv,
         RuleSet::Window,
         2,
         false,
         {"x"}},
        {"short options with attached values",
         {"-fjson", "-j8", "x"},
         OutputFormat::Json,
         RuleSet::Window,
         8,
         false,
         {"x"}},
        {"options after paths",
         {"x", "--regras", "sefaz"},
         OutputFormat::Table,
         RuleSet::Sefaz,
         0,
         false,
         {"x"}},
        {"a lone dash is a path", {"-"}, OutputFormat::Table, RuleSet::Window, 0, false, {"-"}},
        {"after -- everything is a path",
         {"--", "--dump", "-j"},
         OutputFormat::Table,
         RuleSet::Window,
         0,
         false,
         {"--dump", "-j"}},
        {"dump with json",
         {"--dump", "--format", "json", "x"},
         OutputFormat::Json,
         RuleSet::Window,
         0,
         true,
         {"x"}},
        {"table under both names",
         {"-f", "table", "x"},
         OutputFormat::Table,
         RuleSet::Window,
         0,
         false,
         {"x"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const ParsedArguments parsed = parseArguments(row.args);
        // ASSERT ends the whole test, not only this row, because parsed.options is dereferenced
        // right after; the streamed error tells why parsing failed.
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->format, row.format);
        EXPECT_EQ(parsed.options->rules, row.rules);
        EXPECT_EQ(parsed.options->jobs, row.jobs);
        EXPECT_EQ(parsed.options->dump, row.dump);
        EXPECT_EQ(parsed.options->paths, row.paths);
    }
}

TEST(Arguments, RejectWhatCannotRun) {
    // One rejected case: the arguments and a piece of the message parseArguments must give for
    // them.
    struct Row {
        const char* why;
        std::vector<std::string> args;
        const char* error;
    } rows[] = {
        {"no path", {}, "nenhum arquivo ou pasta informado"},
        {"only options", {"-j", "2"}, "nenhum arquivo ou pasta informado"},
        {"unknown option", {"--verbose", "x"}, "opção desconhecida: --verbose"},
        {"unknown format", {"--format", "xml", "x"}, "formato desconhecido: 'xml'"},
        {"format without value", {"x", "--format"}, "precisa de um formato"},
        {"zero jobs", {"-j", "0", "x"}, "número de tarefas inválido: '0'"},
        {"jobs not a number", {"--jobs=dois", "x"}, "número de tarefas inválido: 'dois'"},
        {"jobs with trailing text", {"-j", "2x", "x"}, "número de tarefas inválido: '2x'"},
        {"unknown rules", {"--regras", "receita", "x"}, "regras desconhecidas: 'receita'"},
        {"dump does not check rules",
         {"--dump", "--regras", "sefaz", "x"},
         "--dump não se combina com --regras"},
        {"dump writes JSON only", {"--dump", "-f", "csv", "x"}, "--dump escreve sempre JSON"},
        {"a flag does not take a value", {"--dump=yes", "x"}, "opção desconhecida: --dump=yes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const ParsedArguments parsed = parseArguments(row.args);
        // A failed parse must leave no options, so callers can test parsed.options alone to decide
        // whether to go on.
        EXPECT_FALSE(parsed.options);
        // The expected text only has to appear somewhere in the error, so words around it do not
        // break the match.
        EXPECT_NE(parsed.error.find(row.error), std::string::npos) << parsed.error;
    }
}

TEST(Arguments, HelpAndVersionNeedNoPath) {
    // None of these lists has a path, yet each must parse; "no path" in the rejected table shows
    // that other lists without a path fail.
    for (const char* flag : {"-h", "--help", "-V", "--version"}) {
        SCOPED_TRACE(flag);
        const ParsedArguments parsed = parseArguments({flag});
        ASSERT_TRUE(parsed.options) << parsed.error;
        // Either field is accepted, so the test does not tie a given flag to help or to version.
        EXPECT_TRUE(parsed.options->help || parsed.options->version);
    }
}

TEST(Options, NameTheHtmlFormat) {
    const ParsedArguments parsed = parseArguments({"--format", "html", "a.xml"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->format, OutputFormat::Html);
    // The rejection message for an unknown format must end its list of names with "excel ou html",
    // so html is offered to the user.
    EXPECT_NE(parseArguments({"--format", "pdf", "a.xml"}).error.find("excel ou html"),
              std::string::npos);
    // The help text must name html in the same way.
    EXPECT_NE(helpText().find("ou html"), std::string::npos);
}

}  // namespace
}  // namespace quorbel::cli
