#include "cli/run_check.h"

#include <chrono>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

#include "cli/check_file.h"
#include "cli/dump_file.h"
#include "cli/options.h"
#include "cli/ordered_run.h"
#include "cli/output_file.h"
#include "cli/platform.h"
#include "report/writers.h"
#include "run/file_list.h"

#ifndef QUORBEL_VERSION
#define QUORBEL_VERSION "0"
#endif

namespace quorbel::cli {

using report::makeRowWriter;
using report::RowWriter;
using report::terminalText;

namespace {

constexpr const char* kProgram = "quorbel-check";
constexpr int kWrongCommandLine = 4;
constexpr int kOutputNotWritten = 5;
// Fewer files than this finish before a progress line would help.
constexpr std::size_t kProgressFromFiles = 5;

// "quorbel-check: 120 de 2000 arquivos" on one line of a terminal, redrawn at
// most every 100 ms and erased before anything else is written there.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, std::size_t total, bool enabled)
        : m_err(err), m_total(total), m_enabled(enabled) {}

    void update(std::size_t finished) {
        if (!m_enabled) return;
        const auto now = std::chrono::steady_clock::now();
        if (m_shown && now - m_last < std::chrono::milliseconds(100) && finished < m_total) return;
        m_last = now;
        m_shown = true;
        m_err << "\r" << kProgram << ": " << finished << " de " << m_total << " arquivos"
              << std::flush;
    }

    void erase() {
        if (!m_shown) return;
        m_err << "\r\033[K" << std::flush;
        m_shown = false;
    }

private:
    std::ostream& m_err;
    std::size_t m_total;
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last;
};

unsigned jobsFor(const Options& options) { return options.jobs > 0 ? options.jobs : coreCount(); }

// Standard input, read whole before the run, for the "-" among the paths.
void readStandardInput(std::vector<InputFile>& files, std::istream& in) {
    for (InputFile& file : files) {
        if (!file.standardInput) continue;
        file.contents = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
    }
}

// Checks or dumps every file onto `out`; gives the exit status.
int runFiles(const Options& options, std::vector<InputFile> files, std::istream& in,
             std::ostream& out, std::ostream& err, bool showProgress) {
    readStandardInput(files, in);
    ProgressLine progress(err, files.size(), showProgress && files.size() >= kProgressFromFiles);
    std::unique_ptr<RowWriter> writer;
    if (!options.dump) writer = makeRowWriter(options.format, options.rules, out, err);
    Summary summary;
    // The dump is one JSON array of file objects, so any JSON reader takes it
    // whole. Each file is read first on the threads, to learn whether it
    // fails, then read again as its object is written, in order: no file's
    // dump is ever held in memory, at the price of a second reading.
    bool firstDump = true;

    runInOrder(
        files.size(), jobsFor(options),
        [&](std::size_t i) {
            return options.dump ? readFileForDump(files[i]) : checkFile(files[i], options);
        },
        [&](std::size_t i, FileResult& result) {
            addToSummary(summary, result);
            if (result.failed) {
                progress.erase();
                err << kProgram << ": " << terminalText(failureMessage(result)) << "\n";
            }
            if (options.dump) {
                progress.erase();
                out << (firstDump ? "[\n" : ",\n");
                firstDump = false;
                // Once the output fails, reading on is of no use.
                if (out && !writeFileDump(files[i], result, out)) {
                    err << kProgram << ": " << terminalText(result.arquivo)
                        << ": o arquivo mudou durante a leitura\n";
                    if (!result.failed) {
                        --summary.filesRead;
                        ++summary.filesFailed;
                    }
                }
                return;
            }
            if (options.format != OutputFormat::Table && !result.rows.empty()) progress.erase();
            if (result.failed) writer->write(failedFileRow(result));
            writer->writeAll(result.rows);
        },
        [&](std::size_t finished) { progress.update(finished); });

    progress.erase();
    if (options.dump) out << (firstDump ? "[]\n" : "\n]\n");
    if (writer) writer->finish(summary);
    out.flush();
    // A full disk or a closed pipe must not pass for a clean run.
    if (!out) {
        err << kProgram << ": não foi possível escrever a saída\n";
        return kOutputNotWritten;
    }
    return summary.exitStatus();
}

}  // namespace

int runCheck(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err, bool showProgress) {
    const ParsedArguments parsed = parseArguments(args);
    if (!parsed.options) {
        err << kProgram << ": " << terminalText(parsed.error) << "\n"
            << "Use " << kProgram << " --help para ver as opções.\n";
        return kWrongCommandLine;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        out << helpText();
        return 0;
    }
    if (options.version) {
        out << kProgram << " " << QUORBEL_VERSION << "\n";
        return 0;
    }
    std::vector<InputFile> files = collectInputFiles(options.paths);
    if (options.saida.empty())
        return runFiles(options, std::move(files), in, out, err, showProgress);

    OutputFile file(options.saida);
    if (!file.isOpen()) {
        err << kProgram << ": " << terminalText(file.error()) << "\n";
        return kOutputNotWritten;
    }
    const int status = runFiles(options, std::move(files), in, file.stream(), err, showProgress);
    if (status == kOutputNotWritten) return status;
    if (!file.commit()) {
        err << kProgram << ": " << terminalText(file.error()) << "\n";
        return kOutputNotWritten;
    }
    return status;
}

}  // namespace quorbel::cli
