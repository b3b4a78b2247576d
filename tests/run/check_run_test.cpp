// The check run on fixture files: the events each must produce, in order,
// driven blocking with a pause and stepped on a fake clock.
#include "run/check_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "test_support.h"

namespace quorbel::run {
namespace {

using Events = std::vector<std::string>;
using namespace std::chrono_literals;

// Resolves a fixture name to its path below the app folder of the test data.
std::string AppFixture(const char* name) { return test::DataPath(std::string("app/") + name); }

// The list's texts are ANSI bytes; shown as UTF-8 so failures read well.
std::string Shown(const ByteString& ansi) { return ToUtf8(Widen(ansi)); }

// Turns each observer callback into one line of text, so a whole run can be compared with an
// expected list. Findings are kept alongside the text, one per listed row, in the same order.
class Recorder : public RunObserver {
public:
    // One line per callback, in the order the calls arrive. The stepped test clears it before each
    // tick so that only that tick's lines are compared.
    Events events;
    // What each listed row stands for.
    std::vector<report::Row> findings;

    void FileRejected(const Text& reason) override {
        events.push_back("rejected: " + ToUtf8(reason));
    }
    void RunStarted(int total) override { events.push_back("started " + std::to_string(total)); }
    void ItemPending(int item, int total) override {
        events.push_back("pending " + std::to_string(item) + "/" + std::to_string(total));
    }
    void ProductListed(const ProductRow& row) override {
        // The form is "listed <id>[#] | <barras> | <nome>", where "#" marks a row whose number is
        // set, as in "listed 22# | …". A row with an empty id and barras prints as "listed  |  |
        // …", which is how an unreadable file shows up.
        events.push_back("listed " + Shown(row.id) + (row.number ? "#" : "") + " | " +
                         Shown(row.barras) + " | " + Shown(row.nome));
        findings.push_back(row.finding);
    }
    void RunFinished(bool anyListed) override {
        events.push_back(anyListed ? "finished" : "finished empty");
    }
    void RunFailed(const Text& message) override { events.push_back("failed: " + ToUtf8(message)); }
};

// Runs the path to its end on the calling thread. The pause callback records "pause N" instead of
// waiting, so each pause appears in the event list exactly where the run asks for it.
Events RunBlocking(const std::string& path) {
    Recorder recorder;
    CheckRun checkRun(recorder);
    checkRun.Run(path, [&](int milliseconds) {
        recorder.events.push_back("pause " + std::to_string(milliseconds));
    });
    // Run must have cleared the running state by the time it returns, whatever the outcome.
    EXPECT_FALSE(checkRun.Running());
    return recorder.events;
}

// The complete event list for each fixture. In every listed run, an item's "pending" is followed
// by its 200 ms pause and only then by its listing, if any. For example, the second item of
// two-documents-nfe.xml lists "22#" after "pause 200". A rejected file gives one event and no
// "started" at all.
TEST(CheckRunTest, FixtureFilesGiveTheirEventsInOrder) {
    struct Row {
        const char* why;
        const char* file;
        Events events;
    };
    const Row rows[] = {
        {"several documents: one total, items in file order, a number shown as a number",
         "two-documents-nfe.xml",
         {"started 5", "pending 1/5", "pause 200", "pending 2/5", "pause 200",
          "listed 22# | 7891000100104 | Primeira nota, dígito errado", "pending 3/5", "pause 200",
          "listed 31# | 789100010010 | Segunda nota, doze dígitos", "pending 4/5", "pause 200",
          "pending 5/5", "pause 200", "finished"}},
        {"valid or empty barcodes list nothing",
         "valid-or-empty-nfe.xml",
         {"started 3", "pending 1/3", "pause 200", "pending 2/3", "pause 200", "pending 3/3",
          "pause 200", "finished empty"}},
        {"codes that are no decimal number keep their text",
         "alphanumeric-codes-nfe.xml",
         {"started 3", "pending 1/3", "pause 200",
          "listed ABC-1 | 7891000100104 | Produto de código alfanumérico", "pending 2/3",
          "pause 200", "listed $1F | 1234 | Código hexadecimal", "pending 3/3", "pause 200",
          "listed 77# | ABC | Produto depois do código alfanumérico", "finished"}},
        {"an empty file holds no document",
         "empty.xml",
         {"rejected: nenhum documento NF-e encontrado"}},
        {"a CT-e holds no NF-e",
         "transport-cte.xml",
         {"rejected: o arquivo é um CT-e (conhecimento de transporte) (<cteProc>), não uma NF-e"}},
    };
    // SCOPED_TRACE labels any failure with the row's reason, since all rows share one test.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(RunBlocking(AppFixture(row.file)), row.events);
    }
}

// Only the shape is pinned here: exactly one event, beginning "rejected: ", followed by a
// non-empty reason. The exact wording may vary by case.
TEST(CheckRunTest, RejectedFilesSayWhy) {
    struct Row {
        const char* why;
        std::string path;
    };
    const Row rows[] = {
        {"the file does not exist", AppFixture("no-such-file-nfe.xml")},
        {"the reader fails on a document", AppFixture("missing-versao-nfe.xml")},
        {"UTF-16 bytes", AppFixture("utf16-nfe.xml")},
        {"a PDF", AppFixture("not-an-invoice.pdf")},
        {"a folder without *.xml files", test::DataPath("cli/sem_xml")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const Events events = RunBlocking(row.path);
        ASSERT_EQ(events.size(), 1u);
        // rfind with position 0 can only match at the start, so a result of 0 means the event
        // starts with the prefix.
        EXPECT_EQ(events[0].rfind("rejected: ", 0), 0u) << events[0];
        EXPECT_GT(events[0].size(), std::string("rejected: ").size()) << "a reason is always given";
    }
}

// A scratch folder of NF-e files, removed with the object.
class Folder {
public:
    // The name includes the process id, so test processes running side by side get separate
    // folders. remove_all first clears anything a previous process with the same id left behind.
    // The sub folder lets Copy place files one level down.
    Folder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("quorbel-run-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path / "sub");
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    void Copy(const char* fixture, const std::string& name) const {
        // With default options copy_file throws if the target already exists, so each name can be
        // used only once per Folder.
        std::filesystem::copy_file(AppFixture(fixture), m_path / name);
    }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// A folder is checked file after file in path order, one total for all;
// a file that cannot be read is a row where the run reaches it, not a stop.
TEST(CheckRunTest, FolderRunChecksEveryXmlFileAndListsTheUnreadable) {
    // a.xml has 3 items and c.XML has 5, which gives the total of 8. b.xml holds PDF bytes and
    // adds no item, but it is listed where the path order reaches it. leia-me.txt is skipped
    // because it lacks the .xml extension, even though it contains an NF-e.
    Folder folder;
    folder.Copy("alphanumeric-codes-nfe.xml", "a.xml");
    folder.Copy("not-an-invoice.pdf", "b.xml");
    folder.Copy("two-documents-nfe.xml", "sub/c.XML");
    folder.Copy("offending-nfe.xml", "leia-me.txt");
    Recorder recorder;
    CheckRun folderRun(recorder);
    // The no-op pause means no "pause" events appear, and listings follow their "pending" line
    // directly.
    folderRun.Run(folder.Path(), [](int) {});
    const Events expected{"started 8",
                          "pending 1/8",
                          "listed ABC-1 | 7891000100104 | Produto de código alfanumérico",
                          "pending 2/8",
                          "listed $1F | 1234 | Código hexadecimal",
                          "pending 3/8",
                          "listed 77# | ABC | Produto depois do código alfanumérico",
                          "pending 4/8",
                          "listed  |  | Arquivo NFe Inválido: " + folder.Path() + "/b.xml",
                          "pending 5/8",
                          "listed 22# | 7891000100104 | Primeira nota, dígito errado",
                          "pending 6/8",
                          "listed 31# | 789100010010 | Segunda nota, doze dígitos",
                          "pending 7/8",
                          "pending 8/8",
                          "finished"};
    EXPECT_EQ(recorder.events, expected);
    const std::vector<report::Row>& findings = recorder.findings;
    // The 6 findings are 3 from a.xml, 1 from b.xml and 2 from c.XML. That places the b.xml error
    // at index 3 and the last c.XML finding at index 5.
    ASSERT_EQ(findings.size(), 6u);
    EXPECT_EQ(findings[0].arquivo, folder.Path() + "/a.xml");
    EXPECT_EQ(findings[0].motivo, "dígito verificador 4, o correto é 3");
    EXPECT_EQ(findings[3].tipo, report::RowKind::Erro);
    EXPECT_NE(findings[3].motivo.find("PDF"), std::string::npos) << findings[3].motivo;
    EXPECT_EQ(findings[5].arquivo, folder.Path() + "/sub/c.XML");
}

// Only unreadable files: no item, but no clean result either.
TEST(CheckRunTest, FolderOfUnreadableFilesIsNoCleanResult) {
    // The unreadable file's row counts as listed. So the run ends with "finished" rather than
    // "finished empty", even though the total is 0.
    Folder folder;
    folder.Copy("empty.xml", "a.xml");
    EXPECT_EQ(RunBlocking(folder.Path()),
              (Events{"started 0", "listed  |  | Arquivo NFe Inválido: " + folder.Path() + "/a.xml",
                      "finished"}));
}

// With the authorisation's rules every finding is a row, its code and reason
// carried for the tooltip, the barcode as written.
TEST(CheckRunTest, AuthorisationRulesListEachRejection) {
    Recorder recorder;
    CheckRun checkRun(recorder);
    // Rules must be set before Run. Under these rules one barcode can yield several findings, each
    // naming its field.
    checkRun.SetRules(report::RuleSet::Sefaz);
    checkRun.Run(test::DataPath("cli/produtos.xml"), [](int) {});
    std::vector<std::string> codes;
    // Each finding becomes "<nItem> <code> <campo>". A finding without a code prints as "aviso",
    // as item 6's two warnings do.
    for (const report::Row& row : recorder.findings)
        codes.push_back(row.nItem + " " + (row.codigo ? std::to_string(*row.codigo) : "aviso") +
                        " " + row.campo);
    EXPECT_EQ(codes, (std::vector<std::string>{"2 611 cEAN", "2 612 cEANTrib", "3 883 cEAN",
                                               "3 888 cEANTrib", "4 885 cEAN", "6 aviso cEAN",
                                               "6 aviso cEANTrib", "7 225 cEAN", "8 882 cEAN",
                                               "8 884 cEANTrib"}));
    EXPECT_EQ(recorder.findings[0].motivo, "dígito verificador 4, o correto é 3");
}

TEST(CheckRunTest, InvalidFileMessageHasTheReasonBelow) {
    // The reason goes on a second line under the title. An empty reason gives the title alone,
    // with no trailing newline.
    EXPECT_EQ(ToUtf8(InvalidFileMessage(u"arquivo vazio")), "Arquivo NFe Inválido\narquivo vazio");
    EXPECT_EQ(ToUtf8(InvalidFileMessage(u"")), "Arquivo NFe Inválido");
}

// Trace: pauses 1 and 2 come before items 1 and 2, and item 2 lists "22#". The third pause, before
// item 3, throws. The Exception becomes a "failed" event carrying its message, the earlier listing
// is kept, and Run returns with the run stopped.
TEST(CheckRunTest, ErrorBetweenItemsEndsTheRunKeepingWhatWasListed) {
    Recorder recorder;
    CheckRun checkRun(recorder);
    int pauses = 0;
    checkRun.Run(AppFixture("two-documents-nfe.xml"), [&](int) {
        if (++pauses == 3) throw Exception(u"falha no meio da verificação");
    });
    EXPECT_EQ(recorder.events, (Events{"started 5", "pending 1/5", "pending 2/5",
                                       "listed 22# | 7891000100104 | Primeira nota, dígito errado",
                                       "pending 3/5", "failed: falha no meio da verificação"}));
    EXPECT_FALSE(checkRun.Running());
}

// The expected ProductRow is given as number, id, nome, barras, then an empty finding, which
// MakeProductRow fills from cProd, xProd and cEAN. A number is set only for a plain decimal code,
// so "00123" gives 123 and id "123". Characters outside the code page narrow to "?". The cuts
// count narrowed bytes: 130 one-byte 'ã' become 120 bytes, and 35 digits become 30.
TEST(CheckRunTest, RowsAreNarrowedAndCut) {
    const Text longName(130, u'ã');
    struct Row {
        const char* why;
        Text cProd, xProd, cEAN;
        ProductRow row;
    };
    const Row rows[] = {
        {"leading zeros drop from a number",
         u"00123",
         u"Café",
         u"1",
         {123, "123", "Caf\xe9", "1", {}}},
        {"an empty code is no number and no text",
         u"",
         u"x",
         u"1",
         {std::nullopt, "", "x", "1", {}}},
        {"a hexadecimal form stays text", u"$1F", u"x", u"1", {std::nullopt, "$1F", "x", "1", {}}},
        {"beyond the code page becomes ?",
         u"A€☃",
         u"☃",
         u"1",
         {std::nullopt, "A\x80?", "?", "1", {}}},
        {"nome cut to 120, barras to 30",
         u"1",
         longName,
         Text(35, u'9'),
         {1, "1", ByteString(120, '\xe3'), ByteString(30, '9'), {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(MakeProductRow(row.cProd, row.xProd, row.cEAN), row.row);
    }
}

// A stepped run ticked by a timer of coarse or uneven granularity.
TEST(CheckRunTest, SteppedRunKeepsEveryPauseWhateverTheTicks) {
    // Start emits "started" and the first "pending" at once. It returns true when items remain to
    // be stepped.
    Recorder recorder;
    CheckRun checkRun(recorder);
    const CheckRun::Clock::time_point t0{};
    // Step takes the current time and does at most one item. It returns the next due time, or
    // nothing once the run has ended.
    ASSERT_TRUE(checkRun.Start(AppFixture("two-documents-nfe.xml"), t0));
    EXPECT_EQ(recorder.events, (Events{"started 5", "pending 1/5"}));

    struct Tick {
        const char* why;
        std::chrono::milliseconds at;
        // The next due time, or 0 when the run has ended.
        std::chrono::milliseconds due;
        Events events;
    };
    // Trace: the first item is due at 200 ms, so ticks at 150 and 199 do nothing. At 200 it runs
    // and the next is due at 400. A tick late at 900 runs only one item, and the next is due at
    // 900 + 200 = 1100, not 600. At 1316 the next due time is 1516, a full 200 ms later.
    const Tick ticks[] = {
        {"early: nothing happens", 150ms, 200ms, {}},
        {"one tick short still waits", 199ms, 200ms, {}},
        {"on time: the first item, then the second one's full pause",
         200ms,
         400ms,
         {"pending 2/5"}},
        {"late: one item only, and the pause counts from now",
         900ms,
         1100ms,
         {"listed 22# | 7891000100104 | Primeira nota, dígito errado", "pending 3/5"}},
        {"a late tick never makes up for lost time", 1099ms, 1100ms, {}},
        {"next",
         1100ms,
         1300ms,
         {"listed 31# | 789100010010 | Segunda nota, doze dígitos", "pending 4/5"}},
        {"next", 1316ms, 1516ms, {"pending 5/5"}},
        {"last item ends the run", 1516ms, 0ms, {"finished"}},
        {"ticks after the end do nothing", 5000ms, 0ms, {}},
    };
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.why);
        recorder.events.clear();
        const auto due = checkRun.Step(t0 + tick.at);
        // An empty result is mapped to 0 ms, so ended runs compare against the table's 0.
        EXPECT_EQ(due ? *due - t0 : 0ms, tick.due);
        EXPECT_EQ(recorder.events, tick.events);
    }
    EXPECT_FALSE(checkRun.Running());
}

// Both drivers must give the same events once the blocking run's pause lines are removed. The
// stepped loop jumps the clock straight to each due time.
TEST(CheckRunTest, SteppedAndBlockingRunsTellTheSame) {
    for (const char* file : {"offending-nfe.xml", "empty.xml", "valid-or-empty-nfe.xml"}) {
        SCOPED_TRACE(file);
        Events blocking;
        for (const std::string& event : RunBlocking(AppFixture(file)))
            if (event.rfind("pause", 0) != 0) blocking.push_back(event);

        Recorder recorder;
        CheckRun checkRun(recorder);
        auto now = CheckRun::Clock::time_point{};
        // A false result means nothing is left to step, either because the file was rejected or
        // because it has no items. Stepping is then skipped.
        if (checkRun.Start(AppFixture(file), now)) {
            while (const auto due = checkRun.Step(now)) now = *due;
        }
        EXPECT_EQ(recorder.events, blocking);
    }
}

TEST(CheckRunTest, DocumentsWithoutItemsFinishAtOnce) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("quorbel-run-" + std::to_string(getpid()) + "-nfe.xml");
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before it is read.
    std::ofstream(path) << "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><total/></infNFe></NFe>";
    EXPECT_EQ(RunBlocking(path.string()), (Events{"started 0", "finished empty"}));

    Recorder recorder;
    CheckRun checkRun(recorder);
    // A document without items has nothing to step. Start returns false after it has already
    // emitted both "started 0" and "finished empty".
    EXPECT_FALSE(checkRun.Start(path.string(), {}));
    EXPECT_EQ(recorder.events, (Events{"started 0", "finished empty"}));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace quorbel::run
