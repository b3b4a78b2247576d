/*
 * Exercises TNotasFiscais loading NF-e documents from a file, a stream or a widened string, and
 * NotaFiscal::LerXML reading a single text. A load splits the input into one piece per document
 * and stores each piece as UTF-8 behind a UTF-8 declaration. It marks the pieces that hold a
 * signature, records the file name, and appends to what the collection already holds. Malformed,
 * cut, foreign or unreadable input raises an error that says where or what went wrong. The helpers
 * gather descriptions, loaded texts and written ranges so that two loads can be compared. Each
 * test builds its own component, so no collection is shared.
 */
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

// The declaration every stored copy is expected to begin with. It appears even when the file had
// none, had a byte-order mark, or declared another encoding.
const std::string kDecl = R"(<?xml version="1.0" encoding="UTF-8"?>)";

std::string Fixture(const std::string& nome) { return DataPath("loading/" + nome); }

// Binary mode keeps CR LF pairs, byte-order marks and 8-bit bytes exactly as the file holds them.
// A file that cannot be opened gives an empty iterator range, and so an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stored copy holds UTF-8 bytes one per character; as a UTF-8 string.
std::string StoredCopy(const NotaFiscal& invoice) { return Narrow(invoice.XMLOriginal()); }

// Collects the xProd of every item in item order, as UTF-8, so a whole document's items can be
// compared against one vector.
std::vector<std::string> Descriptions(NotaFiscal& invoice) {
    std::vector<std::string> xProd;
    for (const auto& item : invoice.NFe().Det) xProd.push_back(U8(item->Prod.xProd));
    return xProd;
}

// `text` with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // When `from` is missing, a nonfatal failure names it and the text comes back unchanged, so
    // the remaining checks of the row still run.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// rfind starting at position 0 can only match there, which makes this a prefix test.
bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& p) {
    // The size check comes first because s.size() - p.size() would wrap around for a shorter s.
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
    // Each Document gives the expected descriptions and how the stored copy begins and ends. The
    // first piece keeps whatever followed the file's declaration, such as "\n" or "\r\n". Later
    // pieces start right at their own tag after kDecl, for example kDecl + "<NFe" for the second
    // document of three_bare.xml. Each piece ends at its own closing tag.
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
        // This ASSERT ends the whole test on a count mismatch, not just the current case, because
        // the loop runs inside the test body.
        ASSERT_EQ(invoices.Count(), static_cast<int>(c.documents.size()));
        for (int i = 0; i < invoices.Count(); ++i) {
            SCOPED_TRACE("document " + std::to_string(i));
            NotaFiscal& invoice = invoices.Items(i);
            const Document& expected = c.documents[static_cast<std::size_t>(i)];
            EXPECT_EQ(Descriptions(invoice), expected.xProd);
            const std::string original = StoredCopy(invoice);
            EXPECT_TRUE(StartsWith(original, expected.start)) << original.substr(0, 80);
            EXPECT_TRUE(EndsWith(original, expected.end)) << original.substr(original.size() - 40);
            // Every document from a file load carries that file's path as NomeArq.
            EXPECT_EQ(U8(invoice.NomeArq()), path);
        }
    }
}

// The accented description must come out as UTF-8 in every case: from a UTF-8 file, from a
// Windows-1252 file, and from the second document of a file that declares UTF-8 before each
// document.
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
    // Both loads go into one collection, so document 0 is the signed envelope from nfe_proc.xml
    // and document 1 is the bare, unsigned one.
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_proc.xml")));
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_bare.xml")));
    // For a signed document the signed copy is the same text as the stored original; for an
    // unsigned one it stays empty.
    EXPECT_EQ(U8(invoices.Items(0).XMLAssinado()), U8(invoices.Items(0).XMLOriginal()));
    EXPECT_TRUE(invoices.Items(1).XMLAssinado().empty());
}

// Each document is signed by what its own piece of the file holds, written
// in any letter case and wherever it stands: a comment after one document
// opens the next one's piece.
TEST(NotasFiscais, EachDocumentIsSignedByItsOwnPiece) {
    const std::string bare = Bytes(Fixture("nfe_bare.xml"));
    // Inserts an empty signature element, in lower case, right after </infNFe>. This gives the
    // test a signed version of the bare document.
    const std::string signedBare = Replaced(
        bare, "</infNFe>", "</infNFe><signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>");
    struct Row {
        const char* why;
        std::string text;
        std::vector<bool> signed_;
    } rows[] = {
        {"a signed document between two others", bare + signedBare + bare, {false, true, false}},
        {"a comment after the first document",
         bare + "\n<!-- <SIGNATURE> -->\n" + bare,
         {false, true}},
        {"a comment inside the last document",
         bare + Replaced(bare, "<det ", "<!--<Signature--><det "),
         {false, true}},
        {"an instruction before the first document's end",
         Replaced(bare, "</NFe>", "<?nota <signatureX?></NFe>") + bare,
         {true, false}},
    };
    // In the second row, the comment holding "<SIGNATURE>" follows the first document, so it falls
    // in the second piece and marks only that one as signed. In the last row, the instruction sits
    // before the first document's </NFe>, so it marks only the first document.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        std::istringstream stream(row.text);
        ASSERT_TRUE(invoices.LoadFromStream(stream));
        ASSERT_EQ(invoices.Count(), static_cast<int>(row.signed_.size()));
        // A document counts as signed when its XMLAssinado is not empty.
        for (int i = 0; i < invoices.Count(); ++i)
            EXPECT_EQ(!invoices.Items(i).XMLAssinado().empty(),
                      row.signed_[static_cast<std::size_t>(i)])
                << "document " << i + 1;
    }
}

// What a load leaves in a document and the check reads: its texts and items.
std::vector<std::string> Loaded(const TNotasFiscais& invoices) {
    // Two loads compare equal only if every document agrees on its stored copy, its signed copy,
    // and each item's cProd, cEAN and xProd, joined with "|". NomeArq is left out because only a
    // file load sets it.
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
            // The returned flag is ignored here; only the raised error and the loaded content are
            // compared.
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

// Where the reading found the fields judged as written, with their text.
std::vector<std::string> WrittenFields(const NotaFiscal& document) {
    // Formats each range as "begin+size", adds " copied" when the range is flagged so, and then
    // the raw text at that range. For example, a range at 120 of size 10 that is not copied gives
    // "120+10: " followed by its text. The ranges covered are dhEmi, dEmi, and nItem, cEAN and
    // cEANTrib for every item.
    const WrittenRanges& written = document.Written();
    std::vector<std::string> fields;
    const auto add = [&](const WrittenRanges::Range& range) {
        fields.push_back(std::to_string(range.begin) + "+" + std::to_string(range.size) +
                         (range.copied ? " copied: " : ": ") + U8(written.Raw(range)));
    };
    add(written.dhEmi);
    add(written.dEmi);
    for (const WrittenRanges::Item& item : written.items) {
        add(item.nItem);
        add(item.cEAN);
        add(item.cEANTrib);
    }
    return fields;
}

// A document's tag index is made from the "<" the well-formedness pass met in
// the whole file, those of its piece taken from their place in the file: each
// document reads as its piece does loaded alone, where the "<" before and
// after it are not there.
TEST(NotasFiscais, EveryDocumentOfAFileReadsAsItsPieceAlone) {
    // Replaced changes only the first match. So the comment goes inside the first document before
    // its <transp>, and the instruction after the first "</NFe>\n" sits between the first two
    // documents.
    std::string marked = Bytes(Fixture("three_bare.xml"));
    marked = Replaced(marked, "<transp>", "<!-- a < b --><transp>");
    marked = Replaced(marked, "</NFe>\n", "</NFe>\n<?pi <x>?>\n");
    // rfind puts this instruction inside the last document, before its <transp>; the comment
    // appended next lies after the end of the last document.
    marked.insert(marked.rfind("<transp>"), "<?pi a<b?>");
    marked += "<!-- <cEAN>1</cEAN> -->\n";
    const std::string windows1252 = Bytes(Fixture("windows1252.xml"));
    const struct {
        const char* why;
        std::string text;
    } rows[] = {
        {"three documents", Bytes(Fixture("three_bare.xml"))},
        {"envelopes of both kinds", Bytes(Fixture("mixed_envelopes.xml"))},
        {"'<' in comments and instructions inside documents, between them and after the last",
         marked},
        {"Windows-1252 documents, each with its declaration", windows1252 + "\n" + windows1252},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TComponenteNFe file;
        TNotasFiscais& documents = file.NotasFiscais();
        ASSERT_TRUE(documents.LoadFromString(Widen(row.text)));
        ASSERT_GT(documents.Count(), 1);
        for (int i = 0; i < documents.Count(); ++i) {
            SCOPED_TRACE("document " + std::to_string(i + 1));
            const NotaFiscal& document = documents.Items(i);
            const NotaFiscal::LoadedText piece = document.Loaded();
            // Every piece here must report utf8 as false; its bytes are then fed back through
            // Widen unchanged to load the piece alone.
            ASSERT_FALSE(piece.utf8);
            TComponenteNFe alone;
            ASSERT_TRUE(alone.NotasFiscais().LoadFromString(Widen(piece.bytes)));
            ASSERT_EQ(alone.NotasFiscais().Count(), 1);
            const NotaFiscal& single = alone.NotasFiscais().Items(0);
            EXPECT_TRUE(SameMembers(document.NFe(), single.NFe()));
            // Equal written fields, offsets included, mean the ranges are counted from the start
            // of the piece and not from the start of the file.
            EXPECT_EQ(WrittenFields(document), WrittenFields(single));
            // Requiring at least one item keeps the comparisons above from passing on two
            // documents that both read no items.
            EXPECT_GT(document.NFe().Det.Count(), 0);
        }
    }
}

// The loader hands the reader where the first CR and the first
// "Reference URI=" stand in a piece's bytes; a text that declares UTF-8 given
// to LerXML is decoded from UTF-8 and read with neither, searched whole.
// Both must read the same.
TEST(NotaFiscal, PlacesFoundInTheBytesReadAsTheWholeTextSearched) {
    const std::string base = Bytes(Fixture("nfe_proc.xml"));
    const std::string uri = "#NFe35240112345678000195550010000000021100000026";
    std::string crlf;
    // The same document with every LF turned into a CR LF pair, so the CR search has a hit on the
    // first line.
    for (const char c : base) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Renaming the attribute leaves the text with no "Reference URI=" at all; the rows built on it
    // expect an empty URI.
    const std::string unsignedDoc = Replaced(base, "Reference URI=", "Reference Id=");
    const struct {
        const char* why;
        std::string text;
        std::string uri;
        std::string xProd;
    } rows[] = {
        {"the signature's reference", base, uri, "ARROZ TIPO 1 5KG"},
        {"\"Reference URI=\" first in a value before the signature",
         Replaced(base, "</pag>",
                  "</pag><infAdic><infCpl>Reference URI='#OUTRA'</infCpl></infAdic>"),
         "#OUTRA", "ARROZ TIPO 1 5KG"},
        {"\"Reference URI=\" after a value full of \"=\"",
         Replaced(base, "</pag>",
                  "</pag><infAdic><infCpl>" + std::string(300, '=') +
                      " Reference URI='#OUTRA'</infCpl></infAdic>"),
         "#OUTRA", "ARROZ TIPO 1 5KG"},
        {"no \"Reference URI=\" at all", unsignedDoc, "", "ARROZ TIPO 1 5KG"},
        {"\"Reference URI=\" only in the protocol",
         Replaced(unsignedDoc, "</infProt>", "</infProt><Reference URI=\"#PROT\"/>"), "",
         "ARROZ TIPO 1 5KG"},
        {"every line ends in CR LF", crlf, uri, "ARROZ TIPO 1 5KG"},
        {"a CR LF pair inside a description", Replaced(base, "ARROZ TIPO", "ARROZ\r\nTIPO"), uri,
         "ARROZTIPO 1 5KG"},
        {"CR LF pairs only before and after the items",
         Replaced(Replaced(base, "\n<emit>", "\r\n<emit>"), "\n<transp>", "\r\n<transp>"), uri,
         "ARROZ TIPO 1 5KG"},
        {"a lone CR before the items, a pair inside them",
         Replaced(Replaced(base, "<emit>", "\r<emit>"), "ARROZ TIPO", "ARROZ\r\nTIPO"), uri,
         "ARROZTIPO 1 5KG"},
        {"a pair right before <total", Replaced(base, "\n<total>", "\r\n<total>"), uri,
         "ARROZ TIPO 1 5KG"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TComponenteNFe loaded;
        ASSERT_TRUE(loaded.NotasFiscais().LoadFromString(Widen(row.text)));
        ASSERT_EQ(loaded.NotasFiscais().Count(), 1);
        const NotaFiscal& hinted = loaded.NotasFiscais().Items(0);
        TComponenteNFe searched;
        NotaFiscal& whole = searched.NotasFiscais().Add();
        // The same text is read directly by LerXML on a freshly added document. This path gets no
        // hints from a loader.
        ASSERT_TRUE(whole.LerXML(Widen(row.text)));
        EXPECT_EQ(U8(hinted.NFe().signature.URI), row.uri);
        ASSERT_EQ(hinted.NFe().Det.Count(), 1);
        // A CR LF pair inside the description drops out of xProd: "ARROZ\r\nTIPO 1 5KG" reads as
        // "ARROZTIPO 1 5KG".
        EXPECT_EQ(U8(hinted.NFe().Det.Items(0).Prod.xProd), row.xProd);
        EXPECT_TRUE(SameMembers(hinted.NFe(), whole.NFe()));
        // The loader takes the declaration out: the places differ by its
        // length, the texts found there do not.
        const auto texts = [](std::vector<std::string> fields) {
            for (std::string& field : fields) field.erase(0, field.find(':'));
            return fields;
        };
        EXPECT_EQ(texts(WrittenFields(hinted)), texts(WrittenFields(whole)));
    }
}

TEST(NotaFiscal, LerXMLDecodesATextThatDeclaresUtf8) {
    TComponenteNFe component;
    NotaFiscal& invoice = component.NotasFiscais().Add();
    // The raw UTF-8 bytes are widened and passed in; the accented descriptions must still match,
    // so LerXML itself decodes a text that declares UTF-8.
    EXPECT_TRUE(invoice.LerXML(Widen(Bytes(Fixture("utf8.xml")))));
    EXPECT_EQ(Descriptions(invoice), kCafeAcucar);
    // LerXML reads no file, so the document keeps an empty NomeArq.
    EXPECT_TRUE(invoice.NomeArq().empty());
}

TEST(NotasFiscais, FileWithoutDocumentAddsNothingAndRaisesNothing) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"empty.xml", "no bytes at all"},
        {"not_an_invoice.txt", "text without any document tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.why);
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        // A file with no document makes the load return false and adds nothing, without raising an
        // error.
        EXPECT_FALSE(invoices.LoadFromFile(Fixture(c.file)));
        EXPECT_EQ(invoices.Count(), 0);
        // The result counts what the collection held before the load.
        ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_bare.xml")));
        // The same empty load now returns true, because the collection already holds a document.
        // The count stays at 1, so nothing was added.
        EXPECT_TRUE(invoices.LoadFromFile(Fixture(c.file)));
        EXPECT_EQ(invoices.Count(), 1);
    }
}

// The message of the error a load raises, or "no error".
std::string LoadError(const std::string& text) {
    TComponenteNFe component;
    try {
        component.NotasFiscais().LoadFromString(Widen(text));
    } catch (const Exception& e) {
        return U8(e.Message());
    }
    return "no error";
}

TEST(NotasFiscais, DocumentCutShortFailsTheLoadNamingIt) {
    const std::string one = Bytes(Fixture("nfe_bare.xml"));
    // The start of a new document whose <infNFe> is never closed, appended after a complete one.
    const std::string start = "<NFe xmlns=\"x\"><infNFe Id=\"NFe1\" versao=\"4.00\">";
    // The whole first document but its "</NFe>", and then whatever follows.
    const std::string open = one.substr(0, one.rfind("</NFe>"));
    struct Row {
        const char* why;
        std::string text;
        const char* error;
    } rows[] = {
        {"the last document begins and never ends", one + start,
         "XML malformado na linha 11, coluna 16: tag <infNFe> não fechada até o fim do arquivo"},
        {"the only document is cut", open,
         "XML malformado na linha 2, coluna 1: tag <NFe> não fechada até o fim do arquivo"},
        {"the first of two lacks its </NFe>: the second's items would be lost", open + one,
         "XML malformado na linha 10, coluna 10: declaração XML fora do início de um documento"},
        {"blanks and a comment after the last document", one + "\r\n  <!-- fim -->\n", "no error"},
        {"a closing tag of no element after the last document", one + "</lote>\n",
         "XML malformado na linha 11, coluna 1: tag </lote> sem tag de abertura"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(LoadError(row.text), row.error);
    }
}

TEST(NotasFiscais, CutFixturesFailAndSayWhere) {
    // A download interrupted inside the second document's last item, and a
    // file whose first document lost its closing tag.
    EXPECT_EQ(LoadError(Bytes(Fixture("cut_second_document.xml"))),
              "XML malformado na linha 14, coluna 41: tag <cEAN> não fechada até o fim do arquivo");
    EXPECT_EQ(LoadError(Bytes(Fixture("first_without_closing.xml"))),
              "XML malformado na linha 2, coluna 1: tag <NFe> não fechada até o fim do arquivo");
}

TEST(NotasFiscais, FileThatHoldsNoNFeSaysWhatItHolds) {
    const std::string nfe = Bytes(Fixture("nfe_bare.xml"));
    // Builds the expected message for a file in an encoding that is not read, given the encoding
    // and how it was recognised.
    const auto saved = [](const char* form, const char* how) {
        return std::string("o arquivo está em ") + form + " (" + how +
               "); salve-o em UTF-8 ou Windows-1252 para que seja lido";
    };
    // Encodes ASCII text as 4-byte units. Little-endian puts the character first, then three zero
    // bytes; big-endian puts three zero bytes first. For example, '<' becomes "<\0\0\0" or
    // "\0\0\0<".
    const auto utf32 = [](const std::string& ascii, bool little) {
        std::string out;
        for (const char c : ascii) {
            const std::string unit = little ? std::string(1, c) + std::string(3, '\0')
                                            : std::string(3, '\0') + std::string(1, c);
            out += unit;
        }
        return out;
    };
    struct Row {
        const char* why;
        std::string bytes;
        std::string error;
    } rows[] = {
        {"a ZIP archive", std::string("PK\x03\x04\x14\0\0\0", 8) + "nota.xml",
         "o arquivo é um ZIP compactado; extraia dele os arquivos XML das notas"},
        {"a PDF", "%PDF-1.4\n%\xE2\xE3\n1 0 obj",
         "o arquivo é um PDF (talvez o DANFE), não o XML da NF-e"},
        {"an HTML page", "<!DOCTYPE html>\n<html><body>Sess\xC3\xA3o expirada<br></body></html>",
         "o arquivo é uma página HTML (uma página salva no lugar do XML da nota?)"},
        {"UTF-32 with its mark", std::string("\xFF\xFE\0\0", 4) + utf32("<NFe/>", true),
         saved("UTF-32", "marca FF FE 00 00 no início")},
        {"UTF-32 big-endian without a mark", utf32("<NFe/>", false), saved("UTF-32", "sem marca")},
        {"an NF-e event",
         "<?xml version=\"1.0\"?><procEventoNFe versao=\"1.00\"><evento/></procEventoNFe>",
         "o arquivo é um evento da NF-e (cancelamento, carta de correção, manifestação) "
         "(<procEventoNFe>), não uma NF-e"},
        {"a CT-e", Bytes(DataPath("app/transport-cte.xml")),
         "o arquivo é um CT-e (conhecimento de transporte) (<cteProc>), não uma NF-e"},
        {"an MDF-e", "<!-- lote -->\n<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"/>",
         "o arquivo é um MDF-e (manifesto de documentos fiscais) (<MDFe>), não uma NF-e"},
        {"an NF-e whose tags carry a prefix", Bytes(Fixture("prefixed_tags.xml")),
         "a NF-e escreve as tags com o prefixo \"nfe:\" (<nfe:NFe>), que não é lido; salve-a com "
         "as tags sem prefixo"},
        {"an NF-e closed in another letter case is malformed",
         Bytes(Fixture("wrong_case_closing.xml")),
         "XML malformado na linha 9, coluna 10: tag <NFe> fechada por </nfe>"},
        {"a well-formed file of something else entirely", "<pedido><item/></pedido>", "no error"},
        {"an NF-e reads", nfe, "no error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(LoadError(row.bytes), row.error);
    }
}

TEST(NotasFiscais, MalformedFileGivesTheLineAndColumnAsTheFileWritesThem) {
    // The UTF-8 decoding removes the declaration; the column still counts it.
    const std::string body = "<NFe><a></NFe>";
    struct Row {
        const char* why;
        std::string text;
        const char* error;
    } rows[] = {
        {"a UTF-8 file on one line", kDecl + body,
         "XML malformado na linha 1, coluna 47: tag <a> fechada por </NFe>"},
        {"blanks before the declaration", "  " + kDecl + body,
         "XML malformado na linha 1, coluna 49: tag <a> fechada por </NFe>"},
        {"a Windows-1252 file keeps its declaration",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + body,
         "XML malformado na linha 1, coluna 54: tag <a> fechada por </NFe>"},
        {"a later line is not shifted", kDecl + "\n" + body,
         "XML malformado na linha 2, coluna 9: tag <a> fechada por </NFe>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(LoadError(row.text), row.error);
    }
}

TEST(NotasFiscais, FileInUtf16SaysSo) {
    EXPECT_EQ(LoadError(Bytes(Fixture("utf16.xml"))),
              "o arquivo está em UTF-16 (marca FF FE no início); salve-o em UTF-8 ou "
              "Windows-1252 para que seja lido");
    // Explicit lengths are needed because these byte strings contain zero bytes. The second one
    // has no mark and is recognised from the zero byte after each ASCII character.
    EXPECT_EQ(LoadError(std::string("\xFE\xFF\0<", 4)),
              "o arquivo está em UTF-16 (marca FE FF no início); salve-o em UTF-8 ou "
              "Windows-1252 para que seja lido");
    EXPECT_EQ(LoadError(std::string("<\0?\0", 4)),
              "o arquivo está em UTF-16 (sem marca); salve-o em UTF-8 ou Windows-1252 para que "
              "seja lido");
}

TEST(NotasFiscais, ItemsOrBarcodesTheReaderWouldSkipFailTheDocument) {
    const std::string one = Bytes(Fixture("nfe_bare.xml"));
    const auto replaced = [&](const std::string& from, const std::string& to) {
        return Replaced(one, from, to);
    };
    const std::string threeItems =
        replaced("</det>", "</det><det nItem=\"3\"><prod><cEAN>1</cEAN></prod></det>");
    // Builds the expected message from the number of <det> tags in the document and the number of
    // items actually read.
    const auto skipped = [](int tags, int read) {
        return "itens não lidos: o documento tem " + std::to_string(tags) + " tags <det> e só " +
               std::to_string(read) +
               " item(ns) foi(ram) lido(s) (tag <det> sem nItem ou escrita de outra forma, ou "
               "grupo <total> ausente)";
    };
    struct Row {
        const char* why;
        std::string text;
        std::string error;
    } rows[] = {
        {"blanks around the equals sign of the first item",
         replaced("<det nItem=\"1\">", "<det nItem = \"1\">"), skipped(2, 1)},
        {"two blanks after det: the items after it are lost too",
         replaced("</det>", "</det><det  nItem=\"3\"><prod><cEAN>1</cEAN></prod></det>"),
         skipped(3, 1)},
        {"a line break and another attribute first",
         replaced("</det>", "</det><det\n  x=\"a\" nItem=\"3\"><prod></prod></det>"),
         skipped(3, 1)},
        {"no total group: no item is read",
         [&] {
             // The closing tag is replaced by hand because Replaced changes only the first match
             // and "</total>" is 8 characters.
             std::string text = replaced("<total>", "<totais>");
             return text.replace(text.find("</total>"), 8, "</totais>");
         }(),
         skipped(2, 0)},
        {"an item without nItem", replaced("<det nItem=\"1\">", "<det>"), skipped(2, 1)},
        {"an item without nItem, with another attribute",
         replaced("<det nItem=\"1\">", "<det x=\"1\">"), skipped(2, 1)},
        {"an item tag in capitals",
         [&] {
             std::string text = replaced("<det nItem=\"1\">", "<DET nItem=\"1\">");
             // "</det>" is 6 characters; only the first item gets a capitalised start and end tag.
             return text.replace(text.find("</det>"), 6, "</DET>");
         }(),
         skipped(2, 1)},
        {"a cEAN start tag with a blank", replaced("<cEAN>", "<cEAN >"),
         "tag <cEAN> escrita com espaços dentro de < > na linha 5 do documento: o código de "
         "barras não seria lido"},
        {"a cEAN end tag with a blank before its '>'", replaced("</cEAN>", "</cEAN >"),
         "tag <cEAN> escrita com espaços dentro de < > na linha 5 do documento: o código de "
         "barras não seria lido"},
        {"a cEANTrib start tag with an attribute", replaced("<cEANTrib>", "<cEANTrib a=\"1\">"),
         "tag <cEANTrib> escrita com espaços dentro de < > na linha 5 do documento: o código "
         "de barras não seria lido"},
        {"a tab after a cEAN name in capitals",
         replaced("<cEAN>7891000100103</cEAN>", "<CEAN\t>7891000100103</CEAN>"),
         "tag <cEAN> escrita com espaços dentro de < > na linha 5 do documento: o código de "
         "barras não seria lido"},
        {"a line break after a cEANTrib name", replaced("</cEANTrib>", "</cEANTrib\n>"),
         "tag <cEANTrib> escrita com espaços dentro de < > na linha 5 do documento: o código "
         "de barras não seria lido"},
        {"the line of the first blanked tag of the name",
         [&] {
             std::string text = replaced("<cEAN>7891000053508", "<cEAN >7891000053508");
             return Replaced(text, "</cEAN>", "</cEAN\r\n>");
         }(),
         "tag <cEAN> escrita com espaços dentro de < > na linha 5 do documento: o código de "
         "barras não seria lido"},
        {"an empty item tag and an item tag broken by a tab count",
         replaced("</det>", "</det><det/><det\tnItem=\"3\"></det>"), skipped(4, 1)},
        {"longer names are no item", replaced("</prod>", "<dets>2</dets><detalhe/></prod>"),
         "no error"},
        {"items written as the reader reads them", threeItems, "no error"},
        {"an empty cEAN written with a blank reads as empty anyway",
         replaced("<cEAN>7891000100103</cEAN>", "<cEAN />"), "no error"},
        {"detExport is no item",
         replaced("</prod>", "<detExport><nDraw>1</nDraw></detExport></prod>"), "no error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(LoadError(row.text), row.error);
    }
}

// Each row hides markup inside a value as entities. The load must keep it as text in that field
// and must not change the items read, their barcodes or their CFOP. Entities escaped twice lose
// one level of escaping, and named accents such as &eacute; are decoded.
TEST(NotasFiscais, EscapedMarkupInsideAValueStaysText) {
    const std::string one = Bytes(Fixture("nfe_bare.xml"));
    const auto replaced = [&](const std::string& from, const std::string& to) {
        return Replaced(one, from, to);
    };
    struct Item {
        std::string cProd, cEAN, xProd, CFOP;
    };
    struct Row {
        const char* why;
        std::string text;
        std::vector<Item> items;
    } rows[] = {
        {"an escaped cEAN inside cProd hides nothing",
         replaced("<cProd>1001</cProd><cEAN>7891000100103</cEAN>",
                  "<cProd>1&lt;/cProd&gt;&lt;cEAN&gt;7891000100103&lt;/cEAN&gt;</cProd>"
                  "<cEAN>123</cEAN>"),
         {{"1</cProd><cEAN>7891000100103</cEAN>", "123", "ARROZ TIPO 1 5KG", "5102"},
          {"1002", "7891000053508", "FEIJAO CARIOCA 1KG", "5102"}}},
        {"an escaped item start in a description makes no item",
         replaced("ARROZ TIPO 1 5KG", "A&lt;/det&gt;&lt;det nItem=\"9\"&gt;&lt;prod&gt;"),
         {{"1001", "7891000100103", "A</det><det nItem=\"9\"><prod>", "5102"},
          {"1002", "7891000053508", "FEIJAO CARIOCA 1KG", "5102"}}},
        {"an escaped <total> does not end the items",
         replaced("ARROZ TIPO 1 5KG", "CAIXA &lt;total&gt;"),
         {{"1001", "7891000100103", "CAIXA <total>", "5102"},
          {"1002", "7891000053508", "FEIJAO CARIOCA 1KG", "5102"}}},
        {"an escaped CFOP is no CFOP",
         replaced("ARROZ TIPO 1 5KG", "&lt;CFOP&gt;6102&lt;/CFOP&gt;"),
         {{"1001", "7891000100103", "<CFOP>6102</CFOP>", "5102"},
          {"1002", "7891000053508", "FEIJAO CARIOCA 1KG", "5102"}}},
        {"values escaped twice, and named accents, read as before",
         replaced("ARROZ TIPO 1 5KG", "A &amp;amp; B &amp;lt; C&eacute;"),
         {{"1001", "7891000100103", "A & B < Cé", "5102"},
          {"1002", "7891000053508", "FEIJAO CARIOCA 1KG", "5102"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TComponenteNFe component;
        TNotasFiscais& notas = component.NotasFiscais();
        ASSERT_TRUE(notas.LoadFromString(Widen(row.text)));
        const TNFe& nfe = notas.Items(0).NFe();
        ASSERT_EQ(nfe.Det.Count(), static_cast<int>(row.items.size()));
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TProd& prod = nfe.Det.Items(i).Prod;
            const Item& want = row.items[static_cast<std::size_t>(i)];
            EXPECT_EQ(U8(prod.cProd), want.cProd);
            EXPECT_EQ(U8(prod.cEAN), want.cEAN);
            EXPECT_EQ(U8(prod.xProd), want.xProd);
            EXPECT_EQ(U8(prod.CFOP), want.CFOP);
        }
    }
}

TEST(NotasFiscais, FileThatCannotBeReadRaisesAFileErrorNamingIt) {
    // The directory is named like an XML file, so opening it fails at the open step and not at the
    // lookup. It is created before the cases and removed after them.
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / "quorbel-loading-dir.xml";
    std::filesystem::create_directories(pasta);
    struct Case {
        std::string path;
        const char* why;
        const char* says;
    };
    const Case cases[] = {
        {Fixture("no_such_file.xml"), "absent file", "arquivo não encontrado: "},
        {Fixture("no_such_folder/nota.xml"), "absent folder", "arquivo não encontrado: "},
        {pasta.string(), "a directory", "Não foi possível abrir o arquivo: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        // A good load first, so the count of 1 at the end shows a failed load adds nothing.
        ASSERT_TRUE(invoices.LoadFromFile(Fixture("nfe_bare.xml")));
        try {
            invoices.LoadFromFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const EFileError& e) {
            // The message must begin with the expected prefix followed immediately by the path.
            EXPECT_EQ(U8(e.Message()).rfind(c.says + c.path, 0), 0u) << U8(e.Message());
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
        // The document is named: its position in the file and its Id.
        EXPECT_EQ(U8(e.Message()),
                  "documento 2 do arquivo (Id NFe35240112345678000195550010000000511100000519): "
                  "Não encontrei o atributo: versao (tag <infNFe> na linha 1 do documento)");
    }
    // The earlier load, the first document, and the one that failed.
    ASSERT_EQ(invoices.Count(), 3);
    EXPECT_EQ(U8(invoices.Items(0).NomeArq()), Fixture("nfe_bare.xml"));
    EXPECT_EQ(Descriptions(invoices.Items(1)), kArroz);
    // Documents from the failing load keep an empty NomeArq; only documents 0 came from a file
    // load that succeeded.
    EXPECT_TRUE(invoices.Items(1).NomeArq().empty());
    EXPECT_TRUE(invoices.Items(2).NomeArq().empty());
}

TEST(NotasFiscais, LoadingTwiceAppends) {
    TComponenteNFe component;
    TNotasFiscais& invoices = component.NotasFiscais();
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("three_bare.xml")));
    ASSERT_TRUE(invoices.LoadFromFile(Fixture("three_bare.xml")));
    ASSERT_EQ(invoices.Count(), 6);
    // The second load appends, so index 3 is the first document of the second copy.
    EXPECT_EQ(Descriptions(invoices.Items(3)), kArroz);
    EXPECT_EQ(U8(invoices.Items(5).NomeArq()), Fixture("three_bare.xml"));
    invoices.Clear();
    EXPECT_EQ(invoices.Count(), 0);
}

TEST(NotasFiscais, LoadFromStreamReadsFromTheStartAndSetsNoFileName) {
    std::istringstream stream(Bytes(Fixture("three_bare.xml")));
    // The stream is moved past its start; all three documents must still be read, so
    // LoadFromStream reads from the beginning regardless of the current position.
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
    // With one document, both -1 and 1 are out of range, and the message must repeat the index it
    // was given.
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
