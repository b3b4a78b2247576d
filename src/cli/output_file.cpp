/*
 * Writes a report to a temporary file next to its target and renames it over the target only when
 * everything was written. The constructor rejects names that are not files, then picks an unused
 * hidden name; commit checks the stream, closes it and renames. Any failure removes the temporary
 * file, which the destructor also does for an output that was never committed.
 */
#include "cli/output_file.h"

#include <random>
#include <system_error>

#include "core/file_path.h"

namespace quorbel::cli {

namespace {

// "relatorio.csv" → ".relatorio.csv.3f9a1c2b.tmp", hidden where a dot hides
// files and unlikely to meet another run's.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string suffix = ".";
    // The eight low hex digits of one random value, lowest nibble first.
    for (unsigned value = random(), i = 0; i < 8; ++i, value >>= 4) suffix += kHex[value & 0xF];
    std::filesystem::path name = ".";
    name += target.filename();
    name += suffix + ".tmp";
    return target.parent_path() / name;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : m_target(PathFromUtf8(path)) {
    // A path such as "relatorios/" has no file name.
    if (m_target.filename().empty()) {
        m_error = path + ": não é um nome de arquivo";
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(m_target, ec)) {
        m_error = path + ": é uma pasta";
        return;
    }
    // Up to eight names are tried, and one that already exists is skipped, so another run's
    // temporary file is never truncated.
    for (int attempt = 0; attempt < 8 && !m_stream.is_open(); ++attempt) {
        m_temporary = temporaryBeside(m_target);
        if (std::filesystem::exists(m_temporary, ec)) continue;
        m_stream.open(m_temporary, std::ios::binary | std::ios::trunc);
    }
    if (!m_stream.is_open()) m_error = path + ": não foi possível criar o arquivo";
}

OutputFile::~OutputFile() {
    if (!m_committed) discard();
}

bool OutputFile::commit() {
    m_stream.flush();
    // good() is read before close, so a failed earlier write is caught even if the close itself
    // succeeds; close sets failbit when it fails.
    const bool written = m_stream.good();
    m_stream.close();
    if (!written || m_stream.fail()) {
        m_error = Utf8FromPath(m_target) + ": não foi possível escrever o arquivo";
        discard();
        return false;
    }
    std::error_code ec;
    // The rename replaces an existing target, so the old report stays until the new one is
    // complete.
    std::filesystem::rename(m_temporary, m_target, ec);
    if (ec) {
        m_error =
            Utf8FromPath(m_target) + ": não foi possível gravar o arquivo (" + ec.message() + ")";
        discard();
        return false;
    }
    m_committed = true;
    return true;
}

void OutputFile::discard() {
    if (m_stream.is_open()) m_stream.close();
    std::error_code ec;
    // After a failed commit this runs again from the destructor; the stream is already closed and
    // the remove, which reports through ec, finds nothing.
    if (!m_temporary.empty()) std::filesystem::remove(m_temporary, ec);
}

}  // namespace quorbel::cli
