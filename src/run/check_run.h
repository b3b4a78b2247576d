// The barcode check run over one NF-e file or a folder of them, whatever
// window shows it: the load, one item per step after its pause, the rows as
// the list shows them, and what happens told to an observer.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "report/row.h"
#include "run/product_row.h"

namespace quorbel {
class TComponenteNFe;
}

namespace quorbel::run {

// What a window hears of a run, in this order: FileRejected alone; or
// RunStarted, then for each item ItemPending and maybe ProductListed, then
// RunFinished or RunFailed. In a folder run a file that could not be read is
// listed as a row of its own (kind Erro) where the run reaches it.
class RunObserver {
public:
    virtual ~RunObserver() = default;

    // The file could not be read or holds no NF-e document, or the folder
    // holds no *.xml file; `reason` says which. Nothing else follows, and the
    // previous result stays on screen.
    virtual void FileRejected(const Text& reason) = 0;
    // The file is loaded: the list starts empty and `total` items follow.
    virtual void RunStarted(int total) = 0;
    // Item `item` (1-based) of `total` is next; its pause starts now.
    virtual void ItemPending(int item, int total) = 0;
    // A product to list above every one listed before it in this run.
    virtual void ProductListed(const ProductRow& row) = 0;
    // Every item was visited; with `anyListed` false (no product, no file
    // that failed) the red label shows.
    virtual void RunFinished(bool anyListed) = 0;
    // An error ended the run between items: the rows listed so far stay, the
    // label is left as it was, and `message` goes to the error box.
    virtual void RunFailed(const Text& message) = 0;
};

// The message box text for a rejected file: "Arquivo NFe Inválido", and the
// reason on the line below.
Text InvalidFileMessage(TextView reason);

// The reason given when a file was read and no document was found in it.
inline constexpr const char* kNoDocumentReason = "nenhum documento NF-e encontrado";

// The list's row for a finding: the product's columns, or for a file that
// could not be read "Arquivo NFe Inválido: " and its path as the name.
ProductRow ListedRow(const report::Row& finding);

class CheckRun {
public:
    using Clock = std::chrono::steady_clock;
    // Waits between two items; the window keeps painting meanwhile.
    using Pause = std::function<void(int milliseconds)>;

    // The wait before each item, however the run is driven.
    static constexpr int kPauseMilliseconds = 200;

    explicit CheckRun(RunObserver& observer);
    ~CheckRun();

    // The rules of the next runs: the EAN-13 rule (the default) or the
    // authorisation's GTIN rules, whose rows carry the rejection code.
    void SetRules(report::RuleSet rules) { m_rules = rules; }
    report::RuleSet Rules() const { return m_rules; }

    CheckRun(const CheckRun&) = delete;
    CheckRun& operator=(const CheckRun&) = delete;

    // The whole run at once, waiting with `pause` before each item; returns
    // when the observer has heard its last event. `path` (UTF-8) is a file,
    // or a folder whose *.xml files (any letter case, subfolders too) are
    // checked one after another, in path order.
    void Run(const std::string& path, const Pause& pause);

    // A stepped run, for a window that waits on a timer: Start loads the file
    // (`path` in UTF-8) and, when it holds items, announces the first one;
    // from then on Step is called on every tick. Gives whether the run goes
    // on (false when rejected, or for a file of no item, already finished).
    bool Start(const std::string& path, Clock::time_point now);
    // Visits the pending item when its pause is over, at most one item per
    // call, and then starts the next item's full pause from `now`: a late
    // tick never shortens a pause, an early one does nothing. Gives the time
    // the next item is due, or nothing once the run has ended.
    std::optional<Clock::time_point> Step(Clock::time_point now);

    bool Running() const { return m_running; }
    // Items of the loaded file, and how many have been visited.
    int Total() const { return m_total; }
    int Visited() const { return m_visited; }

private:
    struct LoadedFile;

    // Loads and announces the run; false when the file was rejected.
    bool Load(const std::string& path);
    LoadedFile LoadFile(const std::string& path, const std::string& folderProblem) const;
    // Visits the next item; false once every item is done.
    bool VisitNext();
    // Lists the files that could not be read from the current one on, up to
    // the next one that could.
    void ListFailedFiles();
    void List(const report::Row& finding);
    void Fail(const Text& message);
    void End();

    RunObserver& m_observer;
    report::RuleSet m_rules = report::RuleSet::Window;
    std::vector<LoadedFile> m_files;
    bool m_running = false;
    int m_total = 0;
    int m_visited = 0;
    std::size_t m_file = 0;
    std::size_t m_document = 0;
    std::size_t m_item = 0;
    int m_listed = 0;
    Clock::time_point m_due{};
};

// The text of any error, as the error box shows it.
Text ErrorText(const std::exception_ptr& error);

}  // namespace quorbel::run
