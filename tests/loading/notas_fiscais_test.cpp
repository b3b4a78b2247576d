#include "loading/notas_fiscais.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "loading/componente_nfe.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::DataPath;
using test::U8;

const std::string kDecl = R"(<?xml version="1.0" encoding="UTF-8"?>)";

std::string Fixture(const std::string& nome) { return DataPath("loading/" + nome); }

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stored copy holds UTF-8 bytes one per character; as a UTF-8 string.
std::string StoredCopy(const NotaFiscal& invoice) { return Narrow(invoice.XMLOriginal()); }

std::vector<std::string> Descriptions(NotaFiscal& invoice) {
    std::vector<std::string> xProd;
    for (const auto& item : invoice.NFe().Det) xProd.push_back(U8(item->Prod.xProd));
    return xProd;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

const std::vector<std::string> kArroz = {"ARROZ TIPO 1 5KG"};
const std::vector<std::string> kFeijao = {"FEIJAO CARIOCA 1KG"};
const std::vector<std::string> kSal = {"SAL REFINADO 1KG"};
const std::vector<std::string> kOleo = {"OLEO DE SOJA 900ML"};
const std::vector<std::string> kCafeAcucar = {"CAFÉ TORRADO E MOÍDO 500G", "AÇÚCAR CRISTAL 1KG"};

TEST(NotasFiscais, LoadFromFileGivesEveryDocumentItsOwnPiece) {
    struct Document {
        std::vector<std::string> xProd;
        // How the stored UTF-8 copy of the piece begins and ends.
        std::string start;
        std::string end;
    };
    struct Case {
        const char* file;
        const char* why;
        std::vector<Document> documents;
    };
    const Case cases[] = {
        {"nfe_bare.xml",
         "bare NFe; its declaration was consumed by the decoding",
         {{{"ARROZ TIPO 1 5KG", "FEIJAO CARIOCA 1KG"}, kDecl + "\n<NFe xmlns", "</NFe>"}}},
        {"nfe_proc.xml",
         "the piece runs through the envelope's closing tag",
         {{kArroz, kDecl + "\n<nfeProc", "</protNFe>\n</nfeProc>"}}},
        {"proc_nfe.xml",
         "older envelope of layout 2.00",
         {{kFeijao, kDecl + "\n<procNFe", "</protNFe>\n</procNFe>"}}},
        {"three_bare.xml",
         "later pieces start at their document, blanks and controls skipped",
         {{kArroz, kDecl + "\n<NFe", "</NFe>"},
          {kFeijao, kDecl + "<NFe", "</NFe>"},
          {kSal, kDecl + "<NFe", "</NFe>"}}},
        {"bare_then_proc.xml",
         "a bare NFe ends at its own </NFe>, not at the next envelope",
         {{kArroz, kDecl + "\n<NFe", "</NFe>"}, {kFeijao, kDecl + "<nfeProc", "</nfeProc>"}}},
        {"mixed_envelopes.xml",
         "procNFe, bare, nfeProc and procNFe: each closes its own",
         {{kArroz, kDecl + "\n<procNFe", "</procNFe>"},
          {kFeijao, kDecl + "<NFe", "</NFe>"},
          {kSal, kDecl + "<nfeProc", "</nfeProc>"},
          {kOleo, kDecl + "<procNFe", "</procNFe>"}}},
        {"utf8.xml", "declared UTF-8", {{kCafeAcucar, kDecl + "\n<NFe", "</NFe>"}}},
        {"windows1252.xml",
         "8-bit file: its own declaration stays, behind the UTF-8 one",
         {{kCafeAcucar, kDecl + R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" + "\n<NFe",
           "</NFe>"}}},
        {"utf8_bom.xml",
         "the byte-order mark goes with the declaration, no stray character",
         {{kCafeAcucar, kDecl + "\n<NFe", "</NFe>"}}},
        {"utf8_single_quotes.xml",
         "encoding='UTF-8' is UTF-8 too",
         {{kCafeAcucar, kDecl + "\n<NFe", "</NFe>"}}},
        {"utf8_no_declaration.xml",
         "no declaration, valid UTF-8 bytes",
         {{kCafeAcucar, kDecl + "<NFe", "</NFe>"}}},
        {"utf8_each_declared.xml",
         "the second document keeps its declaration but is decoded once",
         {{kCafeAcucar, kDecl + "\n<nfeProc", "</nfeProc>"},
          {{kCafeAcucar[1], kCafeAcucar[0]}, kDecl + "\n<nfeProc", "</nfeProc>"}}},
        {"entities.xml",
         "named entities, escaped markup among them",
         {{{R"(ARROZ & FEIJÃO "TIPO 1" <PROMO>)"}, kDecl + "\n<NFe", "</NFe>"}}},
        {"crlf_description.xml",
         "a CR LF inside a description joins its two lines",
         {{{"BISCOITO RECHEADOSABOR CHOCOLATE"}, kDecl + "\r\n<NFe", "</NFe>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.why);
        const std::string path = Fixture(c.file);
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        ASSERT_TRUE(invoices.LoadFromFile(path));
        ASSERT_EQ(invoices.Count(), static_cast<int>(c.documents.size()));
        for (int i = 0; i < invoices.Count(); ++i) {
            SCOPED_TRACE("document " + std::to_string(i));
            NotaFiscal& invoice = invoices.Items(i);
            const Document& expected = c.documents[static_cast<std::size_t>(i)];
            EXPECT_EQ(Descriptions(invoice), expected.xProd);
            const std::string original = StoredCopy(invoice);
            EXPECT_TRUE(StartsWith(original, expected.start)) << original.substr(0, 80);
            EXPECT_TRUE(EndsWith(original, expected.end)) << original.substr(original.size() - 40);
            EXPECT_EQ(U8(invoice.NomeArq()), path);
        }
    }
}

TEST(NotasFiscais, StoredCopyOfEveryDocumentHoldsItsTextInUtf8) {
    struct Case {
        const char* file;
        int document;
        const char* excerpt;
    };
    const Case cases[] = {
        {"utf8.xml", 0, "<xProd>AÇÚCAR CRISTAL 1KG</xProd>"},
        {"windows1252.xml", 0, "<xProd>AÇÚCAR CRISTAL 1KG</xProd>"},
        {"utf8_each_declared.xml", 1, "<xProd>AÇÚCAR CRISTAL 1KG</xProd>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TComponenteNFe component;
        ASSERT_TRUE(component.NotasFiscais().LoadFromFile(Fixture(c.file)));
        EXPECT_NE(StoredCopy(component.NotasFiscais().Items(c.document)).find(c.excerpt),
                  std::string::npos);
    }
}

TEST(NotasFiscais, SignedDocumentIsKeptAsXMLAssinado) {
    TComponenteNFe component;
    TNotasFiscais& invoices = component.NotasFiscais();
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_proc.xml")));
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_bare.xml")));
    EXPECT_EQ(U8(invoices.Items(0).XMLAssinado()), U8(invoices.Items(0).XMLOriginal()));
    EXPECT_TRUE(invoices.Items(1).XMLAssinado().empty());
}

// What a load leaves in a document and the check reads: its texts and items.
std::vector<std::string> Loaded(const TNotasFiscais& invoices) {
    std::vector<std::string> loaded;
    for (int i = 0; i < invoices.Count(); ++i) {
        const NotaFiscal& invoice = invoices.Items(i);
        loaded.push_back(U8(invoice.XMLOriginal()));
        loaded.push_back(U8(invoice.XMLAssinado()));
        for (const auto& item : invoice.NFe().Det)
            loaded.push_back(
                U8(item->Prod.cProd + u"|" + item->Prod.cEAN + u"|" + item->Prod.xProd));
    }
    return loaded;
}

TEST(NotasFiscais, FileAndItsWidenedTextLoadAlike) {
    // A file is loaded from its bytes; its text, from the text. Every loading
    // fixture, the signed, the Windows-1252, the UTF-8 in every form, must
    // come out the same both ways.
    for (const auto& entry : std::filesystem::directory_iterator(DataPath("loading"))) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        TComponenteNFe fromFile;
        TComponenteNFe fromText;
        std::string fileError = "none";
        std::string textError = "none";
        try {
            fromFile.NotasFiscais().LoadFromFile(path);
        } catch (const Exception& e) {
            fileError = e.what();
        }
        try {
            fromText.NotasFiscais().LoadFromString(Widen(Bytes(path)));
        } catch (const Exception& e) {
            textError = e.what();
        }
        EXPECT_EQ(fileError, textError);
        EXPECT_EQ(Loaded(fromFile.NotasFiscais()), Loaded(fromText.NotasFiscais()));
    }
}

TEST(NotaFiscal, LerXMLDecodesATextThatDeclaresUtf8) {
    TComponenteNFe component;
    NotaFiscal& invoice = component.NotasFiscais().Add();
    EXPECT_TRUE(invoice.LerXML(Widen(Bytes(Fixture("utf8.xml")))));
    EXPECT_EQ(Descriptions(invoice), kCafeAcucar);
    EXPECT_TRUE(invoice.NomeArq().empty());
}

TEST(NotasFiscais, FileWithoutDocumentAddsNothingAndRaisesNothing) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"empty.xml", "no bytes at all"},
        {"utf16.xml", "UTF-16: every other byte is zero, no tag matches"},
        {"wrong_case_closing.xml", "closing tag written </nfe>"},
        {"prefixed_tags.xml", "closing tag written </nfe:NFe>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.why);
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        EXPECT_FALSE(invoices.LoadFromFile(Fixture(c.file)));
        EXPECT_EQ(invoices.Count(), 0);
        // The result counts what the collection held before the load.
        ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_bare.xml")));
        EXPECT_TRUE(invoices.LoadFromFile(Fixture(c.file)));
        EXPECT_EQ(invoices.Count(), 1);
    }
}

TEST(NotasFiscais, TruncatedDocumentAfterTheLastClosingTagIsIgnored) {
    const std::string text =
        Bytes(Fixture("nfe_bare.xml")) + "<NFe xmlns=\"x\"><infNFe Id=\"NFe1\" versao=\"4.00\">";
    TComponenteNFe component;
    ASSERT_TRUE(component.NotasFiscais().LoadFromString(Widen(text)));
    EXPECT_EQ(component.NotasFiscais().Count(), 1);
}

TEST(NotasFiscais, FileThatCannotBeReadRaisesAFileErrorNamingIt) {
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / "quorbel-loading-dir.xml";
    std::filesystem::create_directories(pasta);
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {Fixture("no_such_file.xml"), "absent file"},
        {pasta.string(), "a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_bare.xml")));
        try {
            invoices.LoadFromFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const EFileError& e) {
            EXPECT_NE(U8(e.Message()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(U8(e.Message()).find("Não foi possível"), std::string::npos) << e.what();
        }
        EXPECT_EQ(invoices.Count(), 1);
    }
    std::filesystem::remove(pasta);
}

TEST(NotasFiscais, ReadingErrorPropagatesAndKeepsTheDocumentsAddedSoFar) {
    TComponenteNFe component;
    TNotasFiscais& invoices = component.NotasFiscais();
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_bare.xml")));
    try {
        invoices.LoadFromFile(Fixture("second_without_version.xml"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(U8(e.Message()), "Não encontrei o atributo: versao");
    }
    // The earlier load, the first document, and the one that failed.
    ASSERT_EQ(invoices.Count(), 3);
    EXPECT_EQ(U8(invoices.Items(0).NomeArq()), Fixture("nfe_bare.xml"));
    EXPECT_EQ(Descriptions(invoices.Items(1)), kArroz);
    EXPECT_TRUE(invoices.Items(1).NomeArq().empty());
    EXPECT_TRUE(invoices.Items(2).NomeArq().empty());
}

TEST(NotasFiscais, LoadingTwiceAppends) {
    TComponenteNFe component;
    TNotasFiscais& invoices = component.NotasFiscais();
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("three_bare.xml")));
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("three_bare.xml")));
    ASSERT_EQ(invoices.Count(), 6);
    EXPECT_EQ(Descriptions(invoices.Items(3)), kArroz);
    EXPECT_EQ(U8(invoices.Items(5).NomeArq()), Fixture("three_bare.xml"));
    invoices.Clear();
    EXPECT_EQ(invoices.Count(), 0);
}

TEST(NotasFiscais, LoadFromStreamReadsFromTheStartAndSetsNoFileName) {
    std::istringstream stream(Bytes(Fixture("three_bare.xml")));
    stream.seekg(100);
    TComponenteNFe component;
    TNotasFiscais& invoices = component.NotasFiscais();
    ASSERT_TRUE(invoices.LoadFromStream(stream));
    ASSERT_EQ(invoices.Count(), 3);
    EXPECT_EQ(Descriptions(invoices.Items(0)), kArroz);
    EXPECT_TRUE(invoices.Items(0).NomeArq().empty());
}

TEST(NotasFiscais, ItemsOutsideTheCollectionRaiseTheIndexError) {
    TComponenteNFe component;
    TNotasFiscais& invoices = component.NotasFiscais();
    invoices.Add();
    for (const int index : {-1, 1}) {
        SCOPED_TRACE(index);
        try {
            invoices.Items(index);
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(U8(e.Message()), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

}  // namespace
}  // namespace quorbel
