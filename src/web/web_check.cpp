// The engine for the browser page: files come in as bytes, results go out
// as the text quorbel-check writes, made by the same writers, so the page
// shows and saves exactly what the command line gives.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check_file.h"
#include "cli/options.h"
#include "report/writers.h"

namespace quorbel::web {
namespace {

// The text last returned, kept until the next call.
std::string g_result;

cli::RuleSet rulesOf(int rules) { return rules == 1 ? cli::RuleSet::Sefaz : cli::RuleSet::Window; }

// A run of the page: every file's rows, in the order the files came, and the
// counts, as quorbel-check keeps them.
struct Run {
    cli::RuleSet rules = cli::RuleSet::Window;
    std::vector<cli::Row> rows;
    cli::Summary summary;
};

Run g_run;

// Checks one file given as bytes and adds its rows and counts to `run`;
// gives the rows of that file.
std::vector<cli::Row> checkInto(Run& run, const char* name, const char* bytes, std::size_t size) {
    cli::InputFile file(name);
    file.standardInput = true;
    file.contents = std::make_shared<const std::string>(bytes, size);
    cli::Options options;
    options.rules = run.rules;
    options.format = cli::OutputFormat::Json;
    cli::FileResult result = cli::checkFile(file, options);
    cli::addToSummary(run.summary, result);
    std::vector<cli::Row> rows;
    if (result.failed) rows.push_back(cli::failedFileRow(result));
    for (cli::Row& row : result.rows) rows.push_back(std::move(row));
    run.rows.insert(run.rows.end(), rows.begin(), rows.end());
    return rows;
}

// The rows through a writer of `format`, with the summary when `finished`.
std::string written(const Run& run, const std::vector<cli::Row>& rows, cli::OutputFormat format,
                    bool finished) {
    std::ostringstream out;
    std::ostringstream log;
    std::unique_ptr<report::RowWriter> writer = report::makeRowWriter(format, run.rules, out, log);
    for (const cli::Row& row : rows) writer->write(row);
    if (finished) writer->finish(run.summary);
    return out.str();
}

const char* result(std::string text) {
    g_result = std::move(text);
    return g_result.c_str();
}

}  // namespace
}  // namespace quorbel::web

using namespace quorbel;

extern "C" {

// What `quorbel-check --format json [--regras sefaz] NAME` writes for this one
// file: its rows, then the summary record. `rules`: 0 the EAN-13 rule, 1 the
// authorisation's rules. Leaves the page's run as it was.
EMSCRIPTEN_KEEPALIVE const char* quorbel_check(const char* name, const char* bytes,
                                               std::size_t size, int rules) {
    web::Run run;
    run.rules = web::rulesOf(rules);
    const std::vector<cli::Row> rows = web::checkInto(run, name, bytes, size);
    return web::result(web::written(run, rows, cli::OutputFormat::Json, true));
}

// Starts a run of many files with these rules, forgetting the last one.
EMSCRIPTEN_KEEPALIVE void quorbel_run_start(int rules) {
    web::g_run = web::Run();
    web::g_run.rules = web::rulesOf(rules);
}

// Checks one more file of the run; gives its rows as JSON Lines records.
EMSCRIPTEN_KEEPALIVE const char* quorbel_run_add(const char* name, const char* bytes,
                                                 std::size_t size) {
    const std::vector<cli::Row> rows = web::checkInto(web::g_run, name, bytes, size);
    return web::result(web::written(web::g_run, rows, cli::OutputFormat::Json, false));
}

// The whole run as quorbel-check writes it: 0 JSON Lines, 1 the excel CSV,
// 2 the HTML report, 3 the summary line.
EMSCRIPTEN_KEEPALIVE const char* quorbel_run_report(int format) {
    if (format == 3) return web::result(report::summaryLine(web::g_run.summary, web::g_run.rules));
    const cli::OutputFormat formats[] = {cli::OutputFormat::Json, cli::OutputFormat::Excel,
                                         cli::OutputFormat::Html};
    const cli::OutputFormat chosen = formats[format < 0 || format > 2 ? 0 : format];
    return web::result(web::written(web::g_run, web::g_run.rows, chosen, true));
}

// The size in bytes of the text last returned.
EMSCRIPTEN_KEEPALIVE std::size_t quorbel_result_size() { return web::g_result.size(); }

}  // extern "C"
