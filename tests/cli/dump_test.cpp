// --dump: the whole model as read, checked member by member against the
// engine's own reading of the same file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/check_file.h"
#include "cli/dump_file.h"
#include "cli/model_json.h"
#include "json_value.h"
#include "loading/componente_nfe.h"
#include "program_runner.h"
#include "test_support.h"

namespace quorbel::cli {
namespace {

using test::JsonReader;
using test::JsonValue;

// Tests the --dump mode by running the program on fixture files and parsing its standard output
// with JsonReader. Each document's JSON is compared with the model the engine itself loads from
// the same file: MemberCheck is handed to the model's Describe and consumes the object's keys in
// order. Further tests cover files that fail, output that must not depend on --jobs, and the two
// paths of readFileForDump and writeFileDump. In one path the dump text is held from the single
// reading; in the other the file is read again when written.
const std::string kData = test::DataPath("cli");

// Walks a model beside its JSON object: every member must be there, under its
// own name, in declared order, with its value, and nothing else may be.
class MemberCheck {
public:
    // Keeps a reference to the object, so the JsonValue must outlive the check; the path is used
    // only to label failures.
    MemberCheck(const JsonValue& object, std::string path)
        : m_object(object), m_path(std::move(path)) {}

    // Runs when the check goes out of scope, after Describe has visited every member; any key
    // still unconsumed at that point is reported as extra.
    ~MemberCheck() {
        EXPECT_EQ(m_index, m_object.members.size()) << m_path << ": keys the model does not have";
    }

    // Called by Describe once per member, in declared order. On a missing key the index stays put.
    // On a wrong key the index has already moved past it, so the members that follow are matched
    // against the next keys.
    template <class T>
    void operator()(const char* name, const T& value) {
        const std::string path = m_path + "." + name;
        if (m_index >= m_object.members.size()) {
            ADD_FAILURE() << path << " is missing";
            return;
        }
        const auto& [key, json] = m_object.members[m_index++];
        if (key != name) {
            ADD_FAILURE() << path << " found as " << key;
            return;
        }
        checkValue(path, json, value);
    }

private:
    // Picks the comparison at compile time from the member's type. The order of branches matters:
    // Currency and date members are tested before the plain floating-point branch, and enums
    // before the integral one.
    template <class T>
    static void checkValue(const std::string& path, const JsonValue& json, const T& value) {
        SCOPED_TRACE(path);
        using Kind = JsonValue::Kind;
        if constexpr (std::is_same_v<T, Text>) {
            EXPECT_EQ(json.kind, Kind::String);
            EXPECT_EQ(json.text, ToUtf8(value));
        } else if constexpr (std::is_same_v<T, Currency>) {
            ASSERT_EQ(json.kind, Kind::Number);
            // The number text goes through strtod and FromDouble, so the written decimal only has
            // to round to the same Currency; for example, "12.68" must yield the stored value.
            EXPECT_EQ(Currency::FromDouble(std::strtod(json.text.c_str(), nullptr)), value);
        } else if constexpr (std::is_enum_v<T>) {
            EXPECT_EQ(json.kind, Kind::String);
            EXPECT_EQ(json.text, EnumName(value));
        } else if constexpr (kIsDateMember<T>) {
            // A date member holding 0 means no date and must be written as null; any other value
            // must be its ISO calendar text.
            EXPECT_EQ(json.kind, value.value == 0 ? Kind::Null : Kind::String);
            if (value.value != 0) {
                EXPECT_EQ(json.text, IsoDateTime(value.value));
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            ASSERT_EQ(json.kind, Kind::Number);
            // Exact equality: the written text must read back as the very same double, not just a
            // close one.
            EXPECT_EQ(std::strtod(json.text.c_str(), nullptr), value) << "reads back the same";
        } else if constexpr (std::is_integral_v<T>) {
            ASSERT_EQ(json.kind, Kind::Number);
            EXPECT_EQ(std::strtoll(json.text.c_str(), nullptr, 10), value);
        } else if constexpr (DescribedCollection<T>) {
            const JsonValue* items = &json;
            // A collection with its own members is an object: its own members come first, then an
            // "Items" key holding the array.
            if (json.kind == Kind::Object) {
                // A collection with members of its own: those, then its items.
                MemberCheck own(json, path);
                value.Describe(own);
                ASSERT_LT(own.m_index, json.members.size());
                EXPECT_EQ(json.members[own.m_index].name, "Items");
                // Incrementing here, before `own` is destroyed at the end of this block, keeps its
                // destructor from reporting "Items" as an extra key.
                items = &json.members[own.m_index++].value;
            }
            ASSERT_EQ(items->kind, Kind::Array);
            // The counts are asserted before indexing, so items->items[i] below cannot go out of
            // range.
            ASSERT_EQ(items->items.size(), static_cast<std::size_t>(value.Count()));
            for (int i = 0; i < value.Count(); ++i) {
                MemberCheck item(items->items[static_cast<std::size_t>(i)],
                                 path + "[" + std::to_string(i) + "]");
                value.Items(i).Describe(item);
            }
        } else {
            ASSERT_EQ(json.kind, Kind::Object);
            MemberCheck nested(json, path);
            value.Describe(nested);
        }
    }

    const JsonValue& m_object;
    std::string m_path;
    std::size_t m_index = 0;
};

TEST(Dump, HoldsEveryMemberOfTheModelAsRead) {
    // Paths are given relative to the data folder, and each "arquivo" echoes the path exactly as
    // given, including its letter case.
    const auto run = test::runQuorbelCheck({"--dump", "produtos.xml", "pasta/sub/c.Xml"}, kData);
    ASSERT_EQ(run.status, 0) << run.err;
    const JsonValue root = JsonReader::parse(run.out);
    ASSERT_EQ(root.kind, JsonValue::Kind::Array) << "one JSON document for the whole run";
    const auto& files = root.items;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["arquivo"].text, "produtos.xml");
    EXPECT_EQ(files[1]["arquivo"].text, "pasta/sub/c.Xml");

    // Each file is loaded again here by the engine alone, so the dump is checked against an
    // independent reading and not against itself.
    for (const auto& file : files) {
        TComponenteNFe componente;
        TNotasFiscais& notas = componente.NotasFiscais();
        notas.LoadFromFile(kData + "/" + file["arquivo"].text);
        const JsonValue& documentos = file["documentos"];
        ASSERT_EQ(documentos.items.size(), static_cast<std::size_t>(notas.Count()));
        for (int i = 0; i < notas.Count(); ++i) {
            MemberCheck check(documentos[static_cast<std::size_t>(i)],
                              file["arquivo"].text + "#" + std::to_string(i));
            notas.Items(i).NFe().Describe(check);
        }
    }

    // A few values pinned by hand, as the fixture writes them.
    const JsonValue& nfe = files[0]["documentos"][0];
    EXPECT_EQ(nfe["infNFe"]["ID"].text, "NFe35240712345678000195550010000001231123456780");
    EXPECT_EQ(nfe["infNFe"]["Versao"].text, "4");
    // Numbers are compared as their written text, so "0.75" and "16.9" pin the shortest form the
    // writer gives.
    const JsonValue& pao = nfe["Det"][4]["Prod"];
    EXPECT_EQ(pao["cProd"].text, "$1F");
    EXPECT_EQ(pao["xProd"].text, "Pão francês kg");
    EXPECT_EQ(pao["qCom"].text, "0.75");
    EXPECT_EQ(pao["vUnCom"].text, "16.9");
    EXPECT_EQ(pao["vProd"].text, "12.68");
    EXPECT_EQ(pao["IndTot"].text, "itSomaTotalNFe");
    EXPECT_EQ(nfe["Det"][5]["Prod"]["xProd"].text, "Livro \"Física básica\"");
    EXPECT_EQ(files[1]["documentos"][1]["Det"][1]["Prod"]["cEAN"].text, "789100010010");
}

TEST(Dump, ShowsWhatWasReadBeforeAnError) {
    const auto run = test::runQuorbelCheck({"--dump", "sem_id.xml", "invalido.xml"}, kData);
    // Exit status 2 reports that some file failed, yet standard output must still parse as one
    // JSON array.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("sem_id.xml: Arquivo NFe Inválido: Não encontrei o atributo: Id"),
              std::string::npos)
        << run.err;
    const JsonValue root = JsonReader::parse(run.out);
    const auto& files = root.items;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["erro"].text,
              "Não encontrei o atributo: Id (tag <infNFe> na linha 2 do documento)");
    // The document that was being read when the error came is still written, with whatever members
    // were read so far.
    EXPECT_EQ(files[0]["documentos"].items.size(), 1u) << "the document being read stays";
    EXPECT_EQ(files[1]["erro"].text, "nenhum documento NF-e encontrado");
    EXPECT_EQ(files[1]["documentos"].items.size(), 0u);
}

TEST(Dump, SameWhateverTheJobsWithAnObjectForEveryEntry) {
    const std::vector<std::string> paths{"produtos.xml", "sem_xml", "sem_id.xml", "pasta",
                                         "invalido.xml"};
    std::vector<std::string> one{"--dump", "--jobs", "1"};
    one.insert(one.end(), paths.begin(), paths.end());
    std::vector<std::string> many{"--dump", "--jobs", "3"};
    many.insert(many.end(), paths.begin(), paths.end());
    // The same arguments are run with one job and with three; output and errors must match byte
    // for byte, so the results keep the argument order whatever the parallelism.
    const auto first = test::runQuorbelCheck(one, kData);
    const auto second = test::runQuorbelCheck(many, kData);
    EXPECT_EQ(first.status, 2);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.err, second.err);

    const JsonValue root = JsonReader::parse(first.out);
    std::vector<std::string> arquivos;
    for (const JsonValue& file : root.items) arquivos.push_back(file["arquivo"].text);
    // The folder "pasta" expands in place into its three XML files in path order, between the
    // entries given before and after it.
    EXPECT_EQ(arquivos,
              (std::vector<std::string>{"produtos.xml", "sem_xml", "sem_id.xml", "pasta/a.xml",
                                        "pasta/b.XML", "pasta/sub/c.Xml", "invalido.xml"}));
    // Index 1 is "sem_xml"; it still gets an entry object, with an error text and an empty
    // documents array.
    const JsonValue& folder = root[1];
    EXPECT_EQ(folder["erro"].text, "nenhum arquivo *.xml na pasta")
        << "a folder with nothing to read";
    EXPECT_TRUE(folder["documentos"].items.empty());
}

// A file whose dump is too large to hold is read twice: first to learn
// whether it fails, then to write its documents one by one.
TEST(Dump, TellsWhenAFileChangedBetweenItsTwoReadings) {
    namespace fs = std::filesystem;
    // The process id in the name keeps concurrent runs from writing over each other's copy.
    const fs::path path =
        fs::temp_directory_path() / ("quorbel-dump-" + std::to_string(getpid()) + ".xml");
    fs::copy_file(kData + "/produtos.xml", path, fs::copy_options::overwrite_existing);
    const InputFile file{path.string(), ""};

    // A limit of 0 leaves the dump not held, so writeFileDump has to read the file a second time.
    const FileResult reading = readFileForDump(file, 0);
    ASSERT_FALSE(reading.failed) << reading.error;
    ASSERT_FALSE(reading.dumpHeld);
    std::ostringstream unchanged;
    EXPECT_TRUE(writeFileDump(file, reading, unchanged));
    EXPECT_EQ(JsonReader::parse(unchanged.str())["documentos"].items.size(), 1u);

    // Cut short in the middle of its items.
    fs::resize_file(path, fs::file_size(path) / 2);
    std::ostringstream changed;
    EXPECT_FALSE(writeFileDump(file, reading, changed));
    fs::remove(path);
    EXPECT_EQ(JsonReader::parse(changed.str())["documentos"].kind, JsonValue::Kind::Array)
        << "still one JSON object";
}

// The text held from the one reading is the text a second reading writes.
TEST(Dump, HeldTextEqualsTheTextOfASecondReading) {
    for (const char* name :
         {"produtos.xml", "servicos.xml", "sem_id.xml", "invalido.xml", "sem_xml"}) {
        SCOPED_TRACE(name);
        const InputFile file{kData + "/" + name, ""};
        // With the default limit every one of these files has its dump held; with a limit of 0
        // only a file with no documents still is.
        const FileResult held = readFileForDump(file);
        const FileResult again = readFileForDump(file, 0);
        EXPECT_TRUE(held.dumpHeld);
        // With limit 0, dumpHeld is true exactly when documents is 0. For example, sem_xml, with
        // none read, stays held.
        EXPECT_NE(again.dumpHeld, held.documents > 0) << "a document's text passes any limit of 0";
        std::ostringstream fromHeld;
        std::ostringstream fromSecondReading;
        EXPECT_TRUE(writeFileDump(file, held, fromHeld));
        EXPECT_TRUE(writeFileDump(file, again, fromSecondReading));
        EXPECT_EQ(fromHeld.str(), fromSecondReading.str());
    }
}

}  // namespace
}  // namespace quorbel::cli
