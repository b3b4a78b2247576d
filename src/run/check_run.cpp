/*
 * Runs a check over a file or a folder: Load turns each input into a LoadedFile, holding its
 * documents' findings or the reason it failed, totals the items, and resets a cursor (m_file,
 * m_document, m_item) that VisitNext advances one item at a time, listing rows through the
 * observer. Run drives the items with a blocking pause; Start and Step drive them from a timer
 * through m_due. Both paths finish in End, which lists the failed files still ahead, or in Fail on
 * an exception; either one clears the files and stops the run. Load must come first, since it
 * alone resets the cursor and the counters.
 */
#include "run/check_run.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/file_path.h"
#include "loading/componente_nfe.h"
#include "report/findings.h"
#include "run/file_list.h"

namespace quorbel::run {

// An empty reason gives the title alone, with no trailing line break.
Text InvalidFileMessage(TextView reason) {
    Text message = T("Arquivo NFe Inválido");
    if (!reason.empty()) {
        message += u'\n';
        message += reason;
    }
    return message;
}

// Rethrows to recover the exception's type: a library Exception gives its Message, a
// std::exception its what() read as UTF-8, and anything else a fixed text.
Text ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return FromUtf8(e.what());
    } catch (...) {
        return T("Erro inesperado.");
    }
}

ProductRow ListedRow(const report::Row& finding) {
    ProductRow row;
    // An error row has no code or barcode; the file path goes into the name column.
    if (finding.tipo == report::RowKind::Erro) {
        row = MakeProductRow(u"", FromUtf8("Arquivo NFe Inválido: " + finding.arquivo), u"");
    } else {
        row = MakeProductRow(FromUtf8(finding.cProd), FromUtf8(finding.nome),
                             FromUtf8(finding.barras));
    }
    row.finding = finding;
    return row;
}

// A file of the run: its documents with their findings, or why it could not
// be read.
struct CheckRun::LoadedFile {
    std::string arquivo;
    // Every document lives with its component, for the whole run.
    std::unique_ptr<TComponenteNFe> component;
    std::vector<std::unique_ptr<report::DocumentFindings>> documents;
    Text reason;
    // The entry stands for a folder that could not be listed.
    bool folder = false;
    // Set once its row has been listed.
    bool failureListed = false;

    // Failure is read from the reason alone, so every failing path must set a non-empty one.
    bool Failed() const { return !reason.empty(); }
};

CheckRun::CheckRun(RunObserver& observer) : m_observer(observer) {}

CheckRun::~CheckRun() = default;

CheckRun::LoadedFile CheckRun::LoadFile(const std::string& path,
                                        const std::string& folderProblem) const {
    LoadedFile file;
    file.arquivo = path;
    if (!folderProblem.empty()) {
        file.reason = FromUtf8(folderProblem);
        file.folder = true;
        return file;
    }
    auto component = std::make_unique<TComponenteNFe>();
    TNotasFiscais& notas = component->NotasFiscais();
    notas.Clear();
    // A load that raises, or that finds no document at all (an empty file, a
    // PDF, a CT-e), checked nothing: say so rather than report a clean file.
    try {
        if (!notas.LoadFromFile(path, false) || notas.Count() == 0) {
            file.reason = T(kNoDocumentReason);
            return file;
        }
        for (int i = 0; i < notas.Count(); ++i) {
            file.documents.push_back(
                std::make_unique<report::DocumentFindings>(path, notas.Items(i), m_rules));
        }
    } catch (...) {
        // Documents already built are dropped, so a failed file adds no items to m_total.
        file.documents.clear();
        file.reason = ErrorText(std::current_exception());
        // Never an empty reason: the box must say why.
        if (file.reason.empty()) file.reason = T(kNoDocumentReason);
        return file;
    }
    file.component = std::move(component);
    return file;
}

bool CheckRun::Load(const std::string& path) {
    // Every count and the cursor are reset, so one CheckRun can be reused for the next run.
    m_files.clear();
    m_running = false;
    m_total = m_visited = m_listed = 0;
    m_file = m_document = m_item = 0;

    std::error_code error;
    // The error is ignored: a path whose status cannot be read is loaded as a file, and its load
    // reports the problem.
    const bool folder = std::filesystem::is_directory(PathFromUtf8(path), error);
    if (!folder) {
        LoadedFile file = LoadFile(path, {});
        if (file.Failed()) {
            m_observer.FileRejected(file.reason);
            return false;
        }
        m_files.push_back(std::move(file));
    } else {
        const std::vector<InputFile> inputs = collectInputFiles({path});
        // A folder with nothing to check is refused as a file would be.
        if (inputs.size() == 1 && inputs[0].path == path && !inputs[0].folderProblem.empty()) {
            m_observer.FileRejected(FromUtf8(inputs[0].folderProblem));
            return false;
        }
        for (const InputFile& input : inputs)
            m_files.push_back(LoadFile(input.path, input.folderProblem));
    }
    // Only items count towards the total; failed files are listed when VisitNext passes them.
    for (const LoadedFile& file : m_files) {
        for (const auto& document : file.documents)
            m_total += static_cast<int>(document->ItemCount());
    }
    m_running = true;
    m_observer.RunStarted(m_total);
    return true;
}

void CheckRun::List(const report::Row& finding) {
    ++m_listed;
    m_observer.ProductListed(ListedRow(finding));
}

void CheckRun::ListFailedFiles() {
    // Stops at the first file that loaded, leaving m_file on it.
    for (; m_file < m_files.size() && m_files[m_file].Failed(); ++m_file) {
        LoadedFile& file = m_files[m_file];
        if (file.failureListed) continue;
        file.failureListed = true;
        List(report::FailedFileRow(file.arquivo, ToUtf8(file.reason), !file.folder));
    }
}

// Example: files A (one document, 2 items), B (failed), C (1 item). Calls 1 and 2 visit A's items.
// Call 3 finds A exhausted, moves to B, lists B, moves on and visits C. Call 4 returns false.
bool CheckRun::VisitNext() {
    for (;;) {
        ListFailedFiles();
        if (m_file >= m_files.size()) return false;
        const LoadedFile& file = m_files[m_file];
        if (m_document >= file.documents.size()) {
            ++m_file;
            m_document = m_item = 0;
        } else if (m_item >= file.documents[m_document]->ItemCount()) {
            ++m_document;
            m_item = 0;
        } else {
            break;
        }
    }
    report::DocumentFindings& document = *m_files[m_file].documents[m_document];
    // If Item throws, the cursor has not moved yet; callers catch the exception and call Fail.
    const std::vector<report::Row> rows = document.Item(m_item);
    ++m_item;
    ++m_visited;
    for (const report::Row& row : rows) List(row);
    return true;
}

void CheckRun::Fail(const Text& message) {
    // Rows already listed stay with the observer; the cursor is reset by the next Load.
    m_files.clear();
    m_running = false;
    m_observer.RunFailed(message);
}

void CheckRun::End() {
    // The files that could not be read after the last item.
    while (VisitNext()) {
    }
    m_files.clear();
    m_running = false;
    // A run whose only rows are failed files also counts as having listed something.
    m_observer.RunFinished(m_listed > 0);
}

void CheckRun::Run(const std::string& path, const Pause& pause) {
    if (!Load(path)) return;
    try {
        // Exactly m_total visits; failed files between them are listed inside VisitNext.
        for (int item = 1; item <= m_total; ++item) {
            m_observer.ItemPending(item, m_total);
            pause(kPauseMilliseconds);
            VisitNext();
        }
    } catch (...) {
        Fail(ErrorText(std::current_exception()));
        return;
    }
    End();
}

bool CheckRun::Start(const std::string& path, Clock::time_point now) {
    if (!Load(path)) return false;
    // With no items, End still lists the failed files and reports RunFinished, yet false is
    // returned.
    if (m_total == 0) {
        End();
        return false;
    }
    try {
        m_observer.ItemPending(1, m_total);
    } catch (...) {
        Fail(ErrorText(std::current_exception()));
        return false;
    }
    m_due = now + std::chrono::milliseconds(kPauseMilliseconds);
    return true;
}

std::optional<CheckRun::Clock::time_point> CheckRun::Step(Clock::time_point now) {
    if (!Running()) return std::nullopt;
    // An early tick visits nothing and gives back the same due time.
    if (now < m_due) return m_due;
    try {
        VisitNext();
        if (m_visited < m_total) m_observer.ItemPending(m_visited + 1, m_total);
    } catch (...) {
        Fail(ErrorText(std::current_exception()));
        return std::nullopt;
    }
    if (m_visited >= m_total) {
        End();
        return std::nullopt;
    }
    // The next pause is counted from now, not from the old due time, so a late tick never shortens
    // it.
    m_due = now + std::chrono::milliseconds(kPauseMilliseconds);
    return m_due;
}

}  // namespace quorbel::run
