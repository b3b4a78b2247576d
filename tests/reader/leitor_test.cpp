/*
 * Tests the tag reader TLeitor with gtest. The reader cuts groups out of a text by tag into
 * numbered levels with rExtrai, reads typed values from the current group with rCampo and its
 * keyed forms, finds attributes, and loads text from files and streams. The reader's state is
 * shared across calls: rExtrai(n, ...) searches level n-1 and stores its cut in level n and in
 * Grupo, and rCampo reads Grupo. Many tests compare the reader with a plainer result built in the
 * test, such as a fresh reader or an upper-cased substring search. The reader's quicker paths must
 * give exactly those results.
 */
#include "reader/leitor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/errors.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::U8;
using test::W;
using enum TTipoCampo;

// Builds a reader whose whole text is the UTF-8 literal, widened by W. Its levels and group stay
// empty until the first rExtrai.
TLeitor ReaderOf(const char* utf8) {
    TLeitor leitor;
    leitor.SetArquivo(W(utf8));
    return leitor;
}

// Builds a reader whose group alone is set, with its text left empty. This suits rCampo and
// rAtributo, which read only the group.
TLeitor ReaderOnGroup(const char* utf8) {
    TLeitor leitor;
    leitor.SetGrupo(W(utf8));
    return leitor;
}

// A fresh reader holds entries 0 to 9, all empty. An extraction from its empty text finds nothing
// and leaves Grupo empty.
TEST(TLeitorLevels, NewReaderHasTenEmptyLevels) {
    TLeitor leitor;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(leitor.Nivel(k), u"") << k;
    // Index 10 is the first outside the list of ten, and the message names that index.
    EXPECT_EQ(ErrorOf([&] { leitor.Nivel(10); }), "List index out of bounds (10)");
    EXPECT_EQ(leitor.rExtrai(1, u"ide"), u"");
    EXPECT_EQ(leitor.Grupo(), u"");
}

TEST(TLeitorExtrai, FindsTheGroupByExactTagForms) {
    // Each row gives the text, the start tag's contents (inicio), an optional separate end name
    // (fim) for when inicio carries attributes, the item number, and the expected cut. Several
    // rows pin edge cases as they stand, such as a missing end tag or an end tag followed by a
    // colon.
    struct Row {
        const char* why;
        const char* text;
        const char* inicio;
        const char* fim;
        int item;
        const char* expected;
    } rows[] = {
        {"plain start and end tag", "<NFe><ide><cUF>35</cUF></ide>\r\n</NFe>", "ide", "", 1,
         "<ide><cUF>35</cUF></ide>"},
        {"tag name is trimmed", "<ide>1</ide>", "  ide ", "", 1, "<ide>1</ide>"},
        {"start tag with attributes",
         "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><ide/></infNFe></NFe>", "infNFe", "", 1,
         "<infNFe Id=\"NFe1\" versao=\"4.00\"><ide/></infNFe>"},
        {"start tag with a colon after the name", "<ide:v>1</ide>", "ide", "", 1, "<ide:v>1</ide>"},
        {"a longer name does not match", "<IPITrib><x>1</x></IPITrib><IPI><y>2</y></IPI>", "IPI",
         "", 1, "<IPI><y>2</y></IPI>"},
        {"end tag of pag is not the end of detPag", "<pag><detPag><t>01</t></detPag></pag>", "pag",
         "", 1, "<pag><detPag><t>01</t></detPag></pag>"},
        {"inner group", "<pag><detPag><t>01</t></detPag></pag>", "detPag", "", 1,
         "<detPag><t>01</t></detPag>"},
        {"first of three", "<r><a>1</a><a>2</a><a>3</a></r>", "a", "", 1, "<a>1</a>"},
        {"second of three", "<r><a>1</a><a>2</a><a>3</a></r>", "a", "", 2, "<a>2</a>"},
        {"third of three", "<r><a>1</a><a>2</a><a>3</a></r>", "a", "", 3, "<a>3</a>"},
        {"no fourth", "<r><a>1</a><a>2</a><a>3</a></r>", "a", "", 4, ""},
        {"absent", "<r><a>1</a></r>", "b", "", 1, ""},
        {"start tag with attribute and a separate end name",
         "<det nItem=\"1\"><p/></det><det nItem=\"2\"><p/></det>", "det nItem=\"1\"", "det", 1,
         "<det nItem=\"1\"><p/></det>"},
        {"only the group the first end tag closes is found with item 1",
         "<det nItem=\"1\"><p/></det><det nItem=\"2\"><p/></det>", "det nItem=\"2\"", "det", 1, ""},
        {"a later group with its item number",
         "<det nItem=\"1\"><p/></det><det nItem=\"2\"><p/></det>", "det nItem=\"2\"", "det", 2,
         "<det nItem=\"2\"><p/></det>"},
        {"missing end tag, start at the very beginning: bare start tag", "<ide><cUF>35</cUF>",
         "ide", "", 1, "<ide>"},
        {"missing end tag, start within length + 3", "x<ide><cUF>35</cUF>", "ide", "", 1, "<ide>"},
        {"missing end tag, start further on", "xx<ide><cUF>35</cUF>", "ide", "", 1, ""},
        {"missing end tag, cut ends in a blank that is trimmed", "<ide a=\"1\">", "ide", "", 1,
         "<ide"},
        {"prefixed end tag closes the group one character on", "<a>1</a:x>", "a", "", 1,
         "<a>1</a:"},
        {"skipping without an end tag drops length + 2 characters", "123<a>4", "a", "", 2, "<a>"},
        {"groups closed by the prefixed end tag are skipped one by one",
         "<r><a>1</a:x><a>2</a:x></r>", "a", "", 2, "<a>2</a:"},
        {"one group closed by the prefixed end tag is not found again further on",
         "<r><x>a long text before</x><a>1</a:x></r>", "a", "", 2, ""},
    };
    // Each row gets its own reader, so no state from an earlier row can affect the search.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOf(row.text);
        // Level 1 searches level 0, the whole text, and item counts matches from 1; for example,
        // item 2 of a in "<r><a>1</a><a>2</a><a>3</a></r>" is "<a>2</a>".
        const Text result(leitor.rExtrai(1, W(row.inicio), W(row.fim), row.item));
        EXPECT_EQ(U8(result), row.expected);
        // A cut is stored twice: in Grupo and in the level it was asked for, and both must hold
        // the same text.
        EXPECT_EQ(U8(leitor.Grupo()), row.expected);
        EXPECT_EQ(U8(leitor.Nivel(1)), row.expected);
    }
}

// Checks that each level searches only the one below it, and what a failed search leaves behind.
TEST(TLeitorExtrai, LevelsNarrowAndKeepTheirLastGroup) {
    TLeitor leitor =
        ReaderOf("<NFe><infNFe><ide><cUF>35</cUF></ide><emit><CNPJ>1</CNPJ></emit></infNFe></NFe>");
    // Only the start is compared: "<infNFe><ide>" is enough to show the cut began at infNFe.
    EXPECT_EQ(U8(leitor.rExtrai(1, u"infNFe")).substr(0, 13), "<infNFe><ide>");
    EXPECT_EQ(U8(leitor.rExtrai(2, u"ide")), "<ide><cUF>35</cUF></ide>");
    // After an extraction, level 0 holds the whole text the reader was given.
    EXPECT_EQ(U8(leitor.Nivel(0)), U8(leitor.Arquivo()));

    // A failed extraction empties Grupo and leaves the level as it was.
    EXPECT_EQ(leitor.rExtrai(2, u"dest"), u"");
    // The failure clears Grupo, so fields read next come from an empty group.
    EXPECT_EQ(leitor.Grupo(), u"");
    // The level itself keeps its previous cut, so later extractions at level 3 can still search
    // it.
    EXPECT_EQ(U8(leitor.Nivel(2)), "<ide><cUF>35</cUF></ide>");
    // rCampo reads Grupo, not the level, so cUF is not found even though level 2 still contains
    // it.
    EXPECT_EQ(leitor.rCampo(tcStr, u"cUF").AsString(), u"");

    // Level 2 searches level 1, not the whole text.
    leitor.rExtrai(1, u"emit");
    // Level 1 now holds emit, and level 2 searches only that, so ide from the earlier infNFe is
    // out of reach.
    EXPECT_EQ(leitor.rExtrai(2, u"ide"), u"");
    EXPECT_EQ(U8(leitor.rExtrai(2, u"CNPJ")), "<CNPJ>1</CNPJ>");
}

// Shows that SetArquivo alone does not refresh level 0; only the next extraction does.
TEST(TLeitorExtrai, LevelZeroIsTheTextAsOfTheLastExtraction) {
    TLeitor leitor = ReaderOf("<a>1</a>");
    leitor.rExtrai(1, u"a");
    leitor.SetArquivo(u"<a>2</a>");
    // The text was replaced, but no extraction has run since, so level 0 still shows the old text.
    EXPECT_EQ(U8(leitor.Nivel(0)), "<a>1</a>");
    EXPECT_EQ(U8(leitor.rExtrai(1, u"a")), "<a>2</a>");
    // The extraction read the new text and copied it into level 0.
    EXPECT_EQ(U8(leitor.Nivel(0)), "<a>2</a>");
}

// Levels and groups are searched through the text they were cut from: they
// must outlive that text being replaced, and a text set again, or a group
// that is a piece of Arquivo, must read as any other.
TEST(TLeitorExtrai, LevelsOutliveTheTextTheyWereCutFrom) {
    // Level 2's prod is cut from this first text, and it must stay readable after the text is
    // replaced.
    TLeitor leitor = ReaderOf("<NFe><det><prod><cEAN>1</cEAN></prod></det></NFe>");
    leitor.rExtrai(1, u"det");
    leitor.rExtrai(2, u"prod");
    // Replacing the text and re-extracting level 1 leaves level 2 untouched.
    leitor.SetArquivo(u"<det><imposto><vBC>2</vBC></imposto></det>");
    leitor.rExtrai(1, u"det");
    // Level 2 still holds the prod cut from the first text.
    EXPECT_EQ(U8(leitor.Nivel(2)), "<prod><cEAN>1</cEAN></prod>");
    // Level 3 searches level 2, which still holds the first text's prod, so cEAN is found there.
    EXPECT_EQ(U8(leitor.rExtrai(3, u"cEAN")), "<cEAN>1</cEAN>");
    // Field names match in any letter case: "CEAN" finds the element written cEAN.
    EXPECT_EQ(leitor.rCampo(tcStr, u"CEAN").AsString(), u"1");
    // Level 2 now searches the new level 1, the second text's det, where imposto occurs.
    EXPECT_EQ(U8(leitor.rExtrai(2, u"imposto")), "<imposto><vBC>2</vBC></imposto>");

    // Setting the first text back changes neither level 1 nor level 2.
    leitor.SetArquivo(u"<NFe><det><prod><cEAN>1</cEAN></prod></det></NFe>");
    EXPECT_EQ(leitor.rExtrai(2, u"prod"), u"") << "level 1 still holds the second text's det";
    // Level 1 searches the whole text, so prod can be cut there directly, without det.
    EXPECT_EQ(U8(leitor.rExtrai(1, u"prod")), "<prod><cEAN>1</cEAN></prod>");
    EXPECT_EQ(U8(leitor.rExtrai(2, u"cEAN")), "<cEAN>1</cEAN>");

    // This group's text equals the start of the current Arquivo, and it must read like any other
    // group.
    leitor.SetGrupo(u"<NFe><det><prod><cEAN>1</cEAN>");
    EXPECT_EQ(leitor.rCampo(tcStr, u"cEAN").AsString(), u"1") << "a piece of Arquivo";
    leitor.SetGrupo(u"<NFe><cEAN>3</cEAN>");
    EXPECT_EQ(leitor.rCampo(tcStr, u"cEAN").AsString(), u"3") << "a text of its own";
    // Setting the group from a reference to itself must leave its contents intact.
    leitor.SetGrupo(leitor.Grupo());
    EXPECT_EQ(U8(leitor.Grupo()), "<NFe><cEAN>3</cEAN>") << "the group set to itself";
}

// Arquivo set to a piece of a larger text (an item of its document) reads as
// the same text of its own would, wherever the piece begins and ends, and the
// whole text comes back as it was.
TEST(TLeitorExtrai, APieceOfATextReadsAsThatTextOnItsOwn) {
    // Item 1 writes cEAN and item 2 writes CEAN, so the case-insensitive search has to pick the
    // first one inside each cut.
    const Text document = W(
        "<NFe><det nItem=\"1\"><prod><cEAN>1</cEAN></prod></det>"
        "<det nItem=\"2\"><prod><CEAN>2</CEAN><xProd>B</xProd></prod></det><total></total></NFe>");
    // The eight readings share one reader's state and run in a fixed order. cEAN is read from the
    // level 1 det, xProd from the level 2 prod, and the last two extractions replace level 1.
    const auto readings = [](TLeitor& leitor) {
        std::vector<std::string> seen;
        seen.push_back(U8(leitor.Arquivo()));
        seen.push_back(U8(leitor.rExtrai(1, u"det")));
        seen.push_back(U8(leitor.Nivel(0)));
        seen.push_back(U8(leitor.rCampo(tcStr, u"cEAN").AsString()));
        seen.push_back(U8(leitor.rExtrai(2, u"prod")));
        seen.push_back(U8(leitor.rCampo(tcStr, u"xProd").AsString()));
        seen.push_back(U8(leitor.rExtrai(1, u"det", {}, 2)));
        seen.push_back(U8(leitor.rExtrai(1, u"total")));
        return seen;
    };
    // WholeText gives a TextRange over the whole document. The pieces below are ranges over that
    // same text.
    const TextRange whole = WholeText(document);
    // Every begin and end pair is tried, including empty pieces and the whole document, so every
    // cut point inside a tag or a name is covered.
    for (std::size_t begin = 0; begin <= document.size(); ++begin)
        for (std::size_t end = begin; end <= document.size(); ++end) {
            TLeitor leitor;
            // A TextRange is given as the text, an offset and a length, as the matching substr on
            // the next reader shows.
            leitor.SetArquivo(TextRange{whole.text, begin, end - begin});
            TLeitor alone;
            alone.SetArquivo(document.substr(begin, end - begin));
            // ASSERT stops the test at the first piece that differs, instead of reporting every
            // later piece as well.
            ASSERT_EQ(readings(leitor), readings(alone)) << "piece " << begin << ".." << end;
        }
    TLeitor leitor;
    // Offset 6 with length 20 starts the piece just inside the first det start tag. Setting the
    // whole range afterwards must restore the full text.
    leitor.SetArquivo(TextRange{whole.text, 6, 20});
    leitor.rExtrai(1, u"det");
    leitor.SetArquivo(whole);
    // Arquivo returns a reference. Getting the whole range back must give the range's own text
    // object, compared by address, not a new text built from it.
    EXPECT_EQ(&leitor.Arquivo(), &whole.text->Get()) << "the whole text back, not made again";
    // The second det can be found again across the whole text after the short piece was used.
    EXPECT_EQ(U8(leitor.rExtrai(1, u"det", {}, 2)).substr(0, 15), "<det nItem=\"2\">");
}

// A walk over repeated groups resumes where the previous extraction stopped;
// every call must still give what a fresh reader gives for the same call.
TEST(TLeitorExtrai, RepeatedGroupsGiveWhatAFreshReaderGives) {
    // This text has med nested in med, a med inside b, a non-med x between meds, and "<med >" with
    // a blank. Each of these can throw off a search that resumes from a remembered place.
    const char* text =
        "<a><med>1</med><x/><med>2</med><med>3<med>3b</med></med><b><med>4</med></b>"
        "<med >5</med></a>";
    // A longer opening before the meds moves every med to other offsets than in the first text.
    const char* other = "<a><x>a longer start</x><med>9</med><med>8</med><med>7</med></a>";
    // Each call gives a level, a tag and an item. When arquivo is set, the text is replaced before
    // the call. Items go backwards, forwards and past the end to test resuming.
    struct Call {
        int nivel;
        const char* tag;
        int item;
        const char* arquivo;  // replaces the text first when set
    } calls[] = {
        {1, "a", 1, text},      {2, "med", 1, nullptr}, {2, "med", 2, nullptr},
        {2, "med", 3, nullptr}, {3, "med", 1, nullptr}, {2, "med", 4, nullptr},
        {2, "med", 6, nullptr}, {2, "med", 2, nullptr}, {2, "b", 1, nullptr},
        {2, "med", 5, nullptr}, {2, "med", 2, nullptr}, {1, "a", 1, other},
        {2, "med", 2, nullptr}, {2, "med", 1, nullptr}, {2, "med", 3, nullptr},
        {1, "med", 2, nullptr}, {1, "med", 3, text},
    };
    // The walker keeps its state across every call in the list.
    TLeitor walker;
    for (const Call& call : calls) {
        // SetArquivo runs before the extraction, as in the call that follows.
        if (call.arquivo) walker.SetArquivo(W(call.arquivo));
        SCOPED_TRACE(std::string(call.tag) + " #" + std::to_string(call.item) + " at level " +
                     std::to_string(call.nivel));
        // A reader that never walked, given the walker's parent level as its text.
        TLeitor reference;
        // Level 1's parent is taken from Arquivo, not Nivel(0). Level 0 refreshes only on
        // extraction, so right after SetArquivo it still holds the old text.
        reference.SetArquivo(call.nivel == 1 ? walker.Arquivo() : walker.Nivel(call.nivel - 1));
        // A fresh reader, searching level 1 of the parent text, gives the result any walk must
        // match.
        const std::string expected = U8(reference.rExtrai(1, W(call.tag), u"", call.item));
        // The walker, which may resume from earlier calls, must give the same cut as the fresh
        // reader.
        EXPECT_EQ(U8(walker.rExtrai(call.nivel, W(call.tag), u"", call.item)), expected);
    }
}

// Shows what happens at levels outside 1 to 9. rExtrai(n) reads entry n-1 as its search text and
// writes entry n only when the tag is found.
TEST(TLeitorExtrai, LevelsOutsideOneToNineRaise) {
    struct Row {
        const char* why;
        int nivel;
        const char* tag;
        const char* message;
    } rows[] = {
        {"level 0 reads entry -1", 0, "a", "List index out of bounds (-1)"},
        {"level 10 writes entry 10 when found", 10, "a", "List index out of bounds (10)"},
        {"level 10 without a group raises nothing", 10, "zz", "no error"},
        {"level 11 reads entry 10", 11, "a", "List index out of bounds (10)"},
        {"level 12 reads entry 11", 12, "a", "List index out of bounds (11)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOf("<a>1</a>");
        // All nine levels are filled, so level 9 holds "<a>1</a>" and a search at level 10 can
        // find a.
        for (int k = 1; k <= 9; ++k) leitor.rExtrai(k, u"a");
        // ErrorOf returns the message of what the call raised, or "no error". For example, level
        // 10 with "zz" finds nothing, writes nothing, and raises nothing.
        EXPECT_EQ(ErrorOf([&] { leitor.rExtrai(row.nivel, W(row.tag)); }), row.message);
    }
}

TEST(TLeitorCampo, ReadsTextFields) {
    // parada is a stop tag. A field whose start comes after the stop tag's first occurrence reads
    // as empty.
    struct Row {
        const char* why;
        const char* group;
        TTipoCampo tipo;
        const char* tag;
        const char* parada;
        const char* expected;
    } rows[] = {
        {"upper-case tag", "<emit><CNPJ>123</CNPJ></emit>", tcStr, "CNPJ", "", "123"},
        {"lower-case tag", "<emit><CNPJ>123</CNPJ></emit>", tcStr, "cnpj", "", "123"},
        {"mixed-case tag, trimmed", "<emit><CNPJ>123</CNPJ></emit>", tcStr, " Cnpj ", "", "123"},
        {"content keeps its case", "<emit><xNome>Loja Ab</xNome></emit>", tcStr, "XNOME", "",
         "Loja Ab"},
        {"content is trimmed", "<g><x>  a b \n</x></g>", tcStr, "x", "", "a b"},
        {"escapes reverted twice", "<g><xNome>A &amp;lt; B</xNome></g>", tcStr, "xNome", "",
         "A < B"},
        {"escaped escape", "<g><xNome>A &amp;amp; B</xNome></g>", tcStr, "xNome", "", "A &amp; B"},
        {"decimal references decoded", "<g><x>VEDA&#199;&#195;O</x></g>", tcStr, "x", "",
         "VEDAÇÃO"},
        {"tcEsp keeps escapes", "<g><x> A &amp; B </x></g>", tcEsp, "x", "", "A &amp; B"},
        {"empty-element tag", "<g><xNome/></g>", tcStr, "xNome", "", ""},
        {"tag with an attribute", "<g><xNome a=\"1\">x</xNome></g>", tcStr, "xNome", "", ""},
        {"absent", "<g><a>1</a></g>", tcStr, "b", "", ""},
        {"missing end tag", "<g><a>1", tcStr, "a", "", ""},
        {"end tag of an earlier element of the same name", "<g><a k=\"1\">0</a><a>5</a></g>", tcStr,
         "a", "", ""},
        {"field before the stop tag", "<g><A>1</A><B>2</B><S>3</S><A>4</A></g>", tcStr, "A", "S",
         "1"},
        {"field only after the stop tag", "<g><B>2</B><S>3</S><A>4</A></g>", tcStr, "A", "s", ""},
        {"stop tag that does not occur", "<g><A>1</A></g>", tcStr, "A", "Z", "1"},
    };
    // Rows cover the tag's case and blanks, content trimming, two passes of unescaping ("A
    // &amp;lt; B" becomes "A < B", while "&amp;amp;" stays "&amp;"), a tag with attributes not
    // matching, and stop tags.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOnGroup(row.group);
        const FieldValue value = leitor.rCampo(row.tipo, W(row.tag), W(row.parada));
        // Every text read gives a Text value, including absent fields, which give empty text.
        EXPECT_EQ(value.GetKind(), FieldValue::Kind::Text);
        EXPECT_EQ(U8(value.AsString()), row.expected);
    }
}

// rCampo's field as searching the upper-cased group for "<TAG>" and "</TAG>"
// gives it: the plain definition the reader's quicker search must match.
std::string FieldBySearchingUpperCasedGroup(const Text& grupo, TextView TAG) {
    // Upper-casing both the group and the tag makes the match case-insensitive. The content is
    // taken from the original group, so it keeps its case.
    const Text upper = UpperAscii(grupo);
    const Text tag = UpperAscii(Trim(TAG));
    // Pos gives a 1-based position, or 0 when the substring is absent. Only the exact form "<TAG>"
    // matches, so "<TAG a=...>" and "<TAG/>" do not.
    const std::size_t inicio = Pos(u"<" + tag + u">", upper);
    if (inicio == 0) return "";
    // from is the 1-based position just past "<TAG>". For "<g><x>ab</x></g>" with tag X, "<X>" is
    // at 4, so from = 4 + 1 + 2 = 7, the 'a'.
    const std::size_t from = inicio + tag.size() + 2;
    // The end tag is searched from the start of the group, not from the field, so an earlier
    // "</TAG>" makes fim fall before from.
    const std::size_t fim = Pos(u"</" + tag + u">", upper);
    // Continuing the example, "</X>" is at 9, and substr(6, 9 - 7) gives "ab". When fim is not
    // past from, the field is empty. No escapes are reverted, so this matches tcEsp.
    return fim > from ? U8(Trim(TextView(grupo).substr(from - 1, fim - from))) : "";
}

TEST(TLeitorCampo, FindsFieldsAsASearchOfTheUpperCasedGroup) {
    // These groups include end tags in another case, an end tag before its start, names sharing a
    // prefix or with attributes or a colon, stray brackets, an open tag only, and an empty group.
    const char* groups[] = {
        "<prod><cProd>1</cProd><CEAN>2</CEAN><cEANTrib>3</cEANTrib></prod>",
        "<a><b>x</B><b>y</b><B>z</b></a>",
        "<a></b><b>late end first</b>",
        "<a><bb>1</bb><b>2</b><b x=\"1\">3</b><b:c>4</b:c></a>",
        "<x><<b>>1</b></x><",
        "<b>open only",
        "<><b>1</b>< b>2</ b><",
        "<B/><b>3</b>",
        "",
    };
    std::vector<std::string> all(std::begin(groups), std::end(groups));
    // Long groups: many places, many keys, keys shared by names that differ
    // further on.
    std::string many = "<prod>";
    for (char c = 'a'; c <= 'z'; ++c)
        for (const char* name : {"x", "X", "xy", "XYZ", "y", "by", "b"})
            many += std::string("<") + name + c + ">" + c + "</" + name + c + ">";
    all.push_back(many + "<b>last</b></prod>");
    // 676 two-letter elements, lower-case then upper-case, in reverse order of the first letter.
    // Each holds its second letter, so "<qZ>Z</qZ>".
    std::string pairs;
    for (char c = 'z'; c >= 'a'; --c)
        for (char d = 'A'; d <= 'Z'; ++d)
            pairs += std::string("<") + c + d + ">" + d + "</" + c + d + ">";
    all.push_back(pairs);
    // The tags include blanks to trim, an empty name, names containing angle brackets, and names
    // that occur in no group.
    const char16_t* tags[] = {u"b",   u"B",  u"bb", u" cean ", u"CEANTRIB", u"cProd", u"",
                              u"<b",  u"b>", u"x",  u"a",      u"prod",     u"xq",    u"XYZm",
                              u"byz", u"yA", u"qz", u"ZA",     u"mm",       u"q1"};
    for (const std::string& group : all)
        for (const char16_t* tag : tags) {
            SCOPED_TRACE(group.substr(0, 60) + " / " + U8(tag));
            TLeitor leitor = ReaderOnGroup(group.c_str());
            // tcEsp is used because the reference reverts no escapes.
            EXPECT_EQ(U8(leitor.rCampo(tcEsp, tag).AsString()),
                      FieldBySearchingUpperCasedGroup(W(group), tag));
        }
    // Every name of the group of pairs, one reader for them all.
    TLeitor leitor = ReaderOnGroup(pairs.c_str());
    for (char c = 'a'; c <= 'z'; ++c)
        for (char d = 'a'; d <= 'z'; ++d) {
            const Text tag = {static_cast<char16_t>(c), static_cast<char16_t>(d)};
            // Lower-case "qz" must find "<qZ>". d - 'a' + 'A' gives the upper-case second letter,
            // here "Z".
            ASSERT_EQ(U8(leitor.rCampo(tcEsp, tag).AsString()), std::string(1, d - 'a' + 'A'))
                << U8(tag);
        }
}

// One reader going from group to group, asked for fields in any order (the
// ones a group has and the ones it lacks, again and again, with and without a
// stop tag), reads each as the plain search of its group does.
TEST(TLeitorCampo, ReadsEveryGroupsFieldsAsTheirPlainSearchInAnyOrder) {
    // det 1 has cEAN and CEAN, a nested med, an empty then a full cEANTrib, and a vBC inside
    // ICMS00. det 2 is written in upper case, with a mismatched vProd end tag. det 3 lacks the end
    // tag of prod.
    const char* document =
        "<NFe><det nItem=\"1\"><prod><cProd>A</cProd><cEAN>789</cEAN><CEAN>x</CEAN>"
        "<med><cEAN>in med</cEAN></med><cEANTrib/><cEANTrib>7891</cEANTrib><vProd>1.5</vProd>"
        "</prod><imposto><ICMS><ICMS00><vBC>10</vBC></ICMS00></ICMS><vBC>late</vBC></imposto>"
        "</det><det nItem=\"2\"><PROD><CPROD>B</CPROD><med><CEAN>nested first</CEAN></med>"
        "<cean>2</cean><vProd>2</VPROD></PROD><imposto><vBC>20</vBC></imposto></det>"
        "<det nItem=\"3\"><prod><cEAN>open only</prod><imposto/></det><total><vBC>T</vBC>"
        "</total></NFe>";
    // cEAN appears twice, so a repeated read of the same name within one round is covered too.
    const char16_t* tags[] = {u"cEAN",   u"cEANTrib", u"cProd", u"vProd",  u"vBC", u"med",
                              u"absent", u"CEAN",     u"xProd", u"ICMS00", u"cEAN"};
    // The stops include the empty name (no stop), names inside the groups, and one that never
    // occurs.
    const char16_t* stops[] = {u"", u"med", u"cEANTrib", u"imposto", u"absent"};
    TLeitor leitor = ReaderOf(document);
    // The plain search of the group for TAG, with a stop tag as rCampo takes it.
    const auto upperTag = [](TextView name) {
        Text tag(1, u'<');
        tag += UpperAscii(Trim(name));
        tag += u'>';
        return tag;
    };
    // When the stop tag occurs (parada nonzero) before the field's start, the field is empty. An
    // absent field has inicio 0, so no stop can precede it, and the plain search gives empty
    // anyway.
    const auto expected = [&](TextView TAG, TextView stop) -> std::string {
        const Text upper = UpperAscii(leitor.Grupo());
        const std::size_t inicio = Pos(upperTag(TAG), upper);
        if (!stop.empty()) {
            const std::size_t parada = Pos(upperTag(stop), upper);
            if (parada != 0 && parada < inicio) return "";
        }
        return FieldBySearchingUpperCasedGroup(leitor.Grupo(), TAG);
    };
    // Item 4 does not exist, so its extraction fails and every group read for it is empty. item
    // records this for the trace.
    for (int n = 1; n <= 4; ++n) {
        const bool item = !leitor.rExtrai(1, u"det", {}, n).empty();
        // det reads the level 1 cut made above, while prod, imposto and ICMS are cut at level 2
        // inside that det. total replaces level 1.
        for (const char16_t* groupTag : {u"det", u"prod", u"imposto", u"ICMS", u"total"}) {
            if (std::u16string_view(groupTag) == u"total")
                leitor.rExtrai(1, groupTag);
            else if (std::u16string_view(groupTag) != u"det")
                leitor.rExtrai(2, groupTag);
            // Each group is read twice with every stop and tag, so results must not depend on the
            // reads that came before.
            for (int round = 0; round < 2; ++round)
                for (const char16_t* stop : stops)
                    for (const char16_t* tag : tags) {
                        SCOPED_TRACE(testing::Message() << "item " << n << (item ? "" : " (absent)")
                                                        << ", group " << U8(groupTag) << ", field "
                                                        << U8(tag) << ", stop " << U8(stop));
                        // ASSERT stops at the first mismatch, since the loops run thousands of
                        // reads.
                        ASSERT_EQ(U8(leitor.rCampo(tcStr, tag, stop).AsString()),
                                  expected(tag, stop));
                    }
        }
    }
}

TEST(TLeitorCampo, ReadsNumbersLeniently) {
    using Kind = FieldValue::Kind;
    // The rows show that tcInt keeps only digits: "-5" gives 5, "1.000" gives 1000, "12a3" gives
    // 123, and more digits than 32 bits can hold give 0. Decimal types accept a point or a comma
    // and keep every digit.
    struct Row {
        const char* why;
        TTipoCampo tipo;
        const char* group;
        Kind kind;
        double expected;
    } rows[] = {
        {"integer absent", tcInt, "<g/>", Kind::Integer, 0},
        {"integer between blanks", tcInt, "<g><n> 12 </n></g>", Kind::Integer, 12},
        {"integer sign dropped", tcInt, "<g><n>-5</n></g>", Kind::Integer, 5},
        {"integer separator dropped", tcInt, "<g><n>1.000</n></g>", Kind::Integer, 1000},
        {"integer letters dropped", tcInt, "<g><n>12a3</n></g>", Kind::Integer, 123},
        {"integer without digits", tcInt, "<g><n>abc</n></g>", Kind::Integer, 0},
        {"integer beyond 32 bits", tcInt, "<g><n>99999999999</n></g>", Kind::Integer, 0},
        {"integer limit", tcInt, "<g><n>2147483647</n></g>", Kind::Integer, 2147483647},
        {"decimal point", tcDe2, "<g><n>1.5</n></g>", Kind::Real, 1.5},
        {"decimal comma", tcDe2, "<g><n>1,5</n></g>", Kind::Real, 1.5},
        {"decimals are not cut to the type's count", tcDe2, "<g><n>1.23456</n></g>", Kind::Real,
         1.23456},
        {"two separators", tcDe3, "<g><n>1.234,56</n></g>", Kind::Real, 0},
        {"letters", tcDe4, "<g><n>abc</n></g>", Kind::Real, 0},
        {"ten decimals", tcDe10, "<g><n>0.0000000001</n></g>", Kind::Real, 1e-10},
        {"six decimals", tcDe6, "<g><n>-2.5</n></g>", Kind::Real, -2.5},
        {"decimal absent", tcDe2, "<g/>", Kind::Integer, 0},
        {"decimal empty", tcDe2, "<g><n> </n></g>", Kind::Integer, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOnGroup(row.group);
        const FieldValue value = leitor.rCampo(row.tipo, u"n");
        EXPECT_EQ(value.GetKind(), row.kind);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so 1.5 parsed and 1.5 written
        // compare equal.
        EXPECT_DOUBLE_EQ(value.AsDouble(), row.expected);
    }
}

TEST(TLeitorCampo, NumberTooLargeFailsWhetherForADoubleOrAnAmount) {
    // 1e30 fits a double but no amount; 1e400 fits neither. Neither reads as 0.
    TLeitor forAmount = ReaderOnGroup("<g><n>1e30</n></g>");
    // AsCurrency must raise, not wrap or clamp, when the value exceeds what an amount can hold.
    EXPECT_THROW(forAmount.rCampo(tcDe2, u"n").AsCurrency(), Exception);
    // A 1 followed by 400 zeros overflows a double just as "1e400" does.
    const std::string fourHundredDigits = "<g><n>1" + std::string(400, '0') + "</n></g>";
    for (const std::string& group : {std::string("<g><n>1e400</n></g>"),
                                     std::string("<g><n>-1E+400</n></g>"), fourHundredDigits}) {
        SCOPED_TRACE(group);
        TLeitor leitor = ReaderOnGroup(group.c_str());
        // The error is raised by rCampo itself, before any conversion, with the floating-point
        // message.
        try {
            leitor.rCampo(tcDe10, u"n");
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
    // Underflow is not an error: 1e-400 reads as 0.
    TLeitor tiny = ReaderOnGroup("<g><n>1e-400</n></g>");
    EXPECT_EQ(tiny.rCampo(tcDe10, u"n").AsDouble(), 0.0);
}

TEST(TLeitorCampo, ReadsDatesAndTimes) {
    using Kind = FieldValue::Kind;
    // Expected values come from EncodeDate and EncodeTime, so a date-and-time is their sum.
    const TDateTime march4 = EncodeDate(2019, 3, 4);
    const TDateTime at102030 = EncodeTime(10, 20, 30, 0);
    struct Row {
        const char* why;
        TTipoCampo tipo;
        const char* content;
        Kind kind;
        TDateTime expected;
    } rows[] = {
        {"date", tcDat, "2019-03-04", Kind::Date, march4},
        {"separators are not checked", tcDat, "2019x03y04", Kind::Date, march4},
        {"pieces may start with a blank", tcDat, "2019- 3- 4", Kind::Date, march4},
        {"date and time, zone ignored", tcDatHor, "2019-03-04T10:20:30-03:00", Kind::Real,
         march4 + at102030},
        {"time of day", tcHor, "10:20:30", Kind::Date, at102030},
        {"compact date", tcDatCFe, "20190304", Kind::Date, march4},
        {"compact time", tcHorCFe, "102030", Kind::Date, at102030},
        {"due date", tcDatVcto, "04/03/2019", Kind::Date, march4},
        {"compact date and time", tcDatHorCFe, "20190304102030", Kind::Real, march4 + at102030},
    };
    // Each content is wrapped as "<g><d>...</d></g>". Kinds differ by type: date and time alone
    // give Date, while tcDatHor and tcDatHorCFe give Real.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOnGroup((std::string("<g><d>") + row.content + "</d></g>").c_str());
        const FieldValue value = leitor.rCampo(row.tipo, u"d");
        EXPECT_EQ(value.GetKind(), row.kind);
        EXPECT_DOUBLE_EQ(value.AsDateTime(), row.expected);
    }

    // An absent date field reads as 0 instead of raising.
    TLeitor absent = ReaderOnGroup("<g/>");
    EXPECT_EQ(absent.rCampo(tcDat, u"d").AsDateTime(), 0.0);
}

TEST(TLeitorCampo, MalformedDatesAndTimesRaise) {
    struct Row {
        const char* why;
        TTipoCampo tipo;
        const char* content;
        const char* message;
    } rows[] = {
        {"date only where a time is due", tcDatHor, "2019-03-04",
         "'' is not a valid integer value"},
        {"no such day", tcDatHor, "2019-02-30T10:00:00", "Invalid argument to date encode"},
        {"letter in the month", tcDat, "2019-0a-04", "'0a' is not a valid integer value"},
        {"letter in the hours", tcDatHor, "2019-03-04T1x:00:00",
         "'1x' is not a valid integer value"},
        {"hour 24", tcHor, "24:00:00", "Invalid argument to time encode"},
        {"month 13", tcDatCFe, "20191301", "Invalid argument to date encode"},
        {"short compact time", tcHorCFe, "1020", "'' is not a valid integer value"},
        {"day with a letter", tcDatVcto, "0x/03/2019", "'0x' is not a valid integer value"},
        {"seconds 60", tcDatHorCFe, "20190304102060", "Invalid argument to time encode"},
    };
    // Bad pieces raise integer-conversion messages naming the piece. A missing piece shows as '',
    // as in "1020" read as a compact time. Impossible days or times raise encode errors.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOnGroup((std::string("<g><d>") + row.content + "</d></g>").c_str());
        EXPECT_EQ(ErrorOf([&] { leitor.rCampo(row.tipo, u"d"); }), row.message);
    }
}

// These three types are refused, and the message shows the tag trimmed and upper-cased with the
// trimmed content. An absent field leaves the content empty.
TEST(TLeitorCampo, RefusesTypesThatAreNotRead) {
    struct Row {
        TTipoCampo tipo;
        const char* tag;
        const char* message;
    } rows[] = {
        {tcBoolStr, " b ", "Tag <B> com conteúdo inválido. true"},
        {tcStrOrig, "b", "Tag <B> com conteúdo inválido. true"},
        {tcNumStr, "absent", "Tag <ABSENT> com conteúdo inválido. "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        TLeitor leitor = ReaderOnGroup("<g><b> true </b></g>");
        EXPECT_EQ(ErrorOf([&] { leitor.rCampo(row.tipo, W(row.tag)); }), row.message);
    }
}

// rCampo always reads the current group, whichever call set it.
TEST(TLeitorCampo, FollowsEveryChangeOfTheGroup) {
    TLeitor leitor = ReaderOf("<r><a>3</a></r>");
    leitor.SetGrupo(u"<a>1</a>");
    EXPECT_EQ(leitor.rCampo(tcInt, u"a").AsInteger(), 1);
    leitor.SetGrupo(u"<b>0</b><a>22</a>");
    EXPECT_EQ(leitor.rCampo(tcInt, u"a").AsInteger(), 22);
    leitor.rExtrai(1, u"r");
    // A successful extraction replaces the group that SetGrupo had set.
    EXPECT_EQ(leitor.rCampo(tcInt, u"a").AsInteger(), 3);
    leitor.rExtrai(1, u"none");
    // A failed extraction empties the group, so the integer field reads as 0.
    EXPECT_EQ(leitor.rCampo(tcInt, u"a").AsInteger(), 0);
}

// Names of the reader's code are keyed, each group's fields found in one walk
// of its tags (or one by one in a group of very many): every way reads as
// the name given as text does.
TEST(TLeitorCampo, KeyedNamesReadAsNamesGivenAsText) {
    // Each _tag literal spelling yields one shared key object, so the two uses compare equal by
    // address.
    EXPECT_EQ(&u"cEAN"_tag, &u"cEAN"_tag);
    // Keys differ by letter case even though field matching ignores case.
    EXPECT_NE(u"cEAN"_tag.Number(), u"CEAN"_tag.Number());
    std::string many;
    // 3000 elements make a group with very many tags, which the file's comment says is read one
    // tag at a time.
    for (int i = 0; i < 3000; ++i) many += "<x>" + std::to_string(i) + "</x>";
    // CEAN comes before the nested cEAN, so a case-insensitive search returns 1 for either
    // spelling.
    const std::string small =
        "<nfe><det><prod><CEAN>1</CEAN><med><cEAN>2</cEAN></med></prod></det>"
        "<total><vProd>7</vProd></total></nfe>";
    for (const std::string& document :
         {small, "<det><prod>" + many + "<cEAN>3</cEAN><vProd>4</vProd></prod></det>"}) {
        SCOPED_TRACE(document.substr(0, 40));
        TLeitor byText = ReaderOf(document.c_str());
        TLeitor byKey = ReaderOf(document.c_str());
        for (int level = 1; level <= 2; ++level) {
            const char16_t* group = level == 1 ? u"det" : u"prod";
            // Extraction by key must cut the same group as extraction by name.
            EXPECT_EQ(byText.rExtrai(level, group),
                      level == 1 ? byKey.rExtrai(1, u"det"_tag) : byKey.rExtrai(2, u"prod"_tag));
            // Reading twice covers a second pass over the same group after other keys were read.
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(byKey.rCampo(tcStr, u"cEAN"_tag).AsString(),
                          byText.rCampo(tcStr, u"cEAN").AsString());
                EXPECT_EQ(byKey.rCampo(tcStr, u"CEAN"_tag).AsString(),
                          byText.rCampo(tcStr, u"CEAN").AsString());
                EXPECT_EQ(byKey.rCampo(tcDe2, u"vProd"_tag).AsCurrency(),
                          byText.rCampo(tcDe2, u"vProd").AsCurrency());
                EXPECT_EQ(byKey.rCampo(tcStr, u"absent"_tag).AsString(), u"");
                // FieldText and FieldAmount build the value straight from the field and must agree
                // with rCampo.
                EXPECT_EQ(byKey.FieldText(tcStr, u"cEAN"_tag),
                          byText.rCampo(tcStr, u"cEAN").AsString());
                EXPECT_EQ(byKey.FieldAmount(tcDe2, u"vProd"_tag),
                          byText.rCampo(tcDe2, u"vProd").AsCurrency());
            }
        }
        // In the large document, the only cEAN-like name inside prod is the cEAN holding 3.
        EXPECT_EQ(U8(byKey.rCampo(tcStr, u"cEAN"_tag).AsString()), document == small ? "1" : "3");
    }
}

// The values made straight from a field's text are those rCampo's value
// converts to, failures included.
TEST(TLeitorCampo, FieldValuesMadeStraightAreRCamposConverted) {
    // The fields cover double escapes, plain escapes, blanks, a sign, letters, a separator, a
    // value too large for a double, empty content, an absent key and negative zero.
    TLeitor leitor = ReaderOnGroup(
        "<g><t> a &amp;lt; b </t><e>&lt;x&gt;</e><n> 12.345 </n><m>-5</m><x>abc</x>"
        "<d>1.000</d><big>1e400</big><empty></empty><z>-0</z></g>");
    const std::array keys = {&u"t"_tag, &u"e"_tag,   &u"n"_tag,     &u"m"_tag,      &u"x"_tag,
                             &u"d"_tag, &u"big"_tag, &u"empty"_tag, &u"absent"_tag, &u"z"_tag};
    // Turns a result, or the dynamic type of what was raised, into text, so equal failures compare
    // as equal outcomes.
    const auto outcome = [](auto read) -> std::string {
        try {
            return "= " + read();
        } catch (const std::exception& e) {
            return std::string("raises ") + typeid(e).name();
        }
    };
    // Both modes of SetTextAsWritten are checked. The loop ends with the mode set to true, which
    // the checks below inherit.
    for (const bool asWritten : {false, true})
        for (const TagKey* key : keys) {
            leitor.SetTextAsWritten(asWritten);
            SCOPED_TRACE(U8(Text(key->Name())) + (asWritten ? " as written" : ""));
            for (const TTipoCampo tipo : {tcStr, tcEsp, tcInt}) {
                EXPECT_EQ(outcome([&] { return U8(leitor.FieldText(tipo, *key)); }),
                          outcome([&] { return U8(leitor.rCampo(tipo, *key).AsString()); }));
            }
            // Amounts are compared by their raw integers, so a difference in rounding would show.
            for (const TTipoCampo tipo : {tcDe2, tcDe4, tcDe10, tcInt}) {
                const auto text = [](Currency c) { return std::to_string(c.Raw()); };
                EXPECT_EQ(outcome([&] { return text(leitor.FieldAmount(tipo, *key)); }),
                          outcome([&] { return text(leitor.rCampo(tipo, *key).AsCurrency()); }));
            }
            for (const TTipoCampo tipo : {tcDe2, tcDe10, tcInt}) {
                // Exact, the sign of zero included.
                const auto text = [](double d) {
                    // The %a format prints a double exactly, so 0 and -0 give different text.
                    char hex[40];
                    std::snprintf(hex, sizeof hex, "%a", d);
                    return std::string(hex);
                };
                EXPECT_EQ(outcome([&] { return text(leitor.FieldReal(tipo, *key)); }),
                          outcome([&] { return text(leitor.rCampo(tipo, *key).AsDouble()); }));
            }
            for (const TTipoCampo tipo : {tcInt, tcStr}) {
                EXPECT_EQ(
                    outcome([&] { return std::to_string(leitor.FieldInteger(tipo, *key)); }),
                    outcome([&] { return std::to_string(leitor.rCampo(tipo, *key).AsInteger()); }));
            }
        }
    // Read with the as-written mode left on, the double-escaped t still gives "a < b".
    EXPECT_EQ(U8(leitor.FieldText(tcStr, u"t"_tag)), "a < b");
    // " 12.345 " gives raw 123450, since an amount's raw value is ten thousand times its value (3
    // becomes 30000 below).
    EXPECT_EQ(leitor.FieldAmount(tcDe2, u"n"_tag), Currency::FromRaw(123450));
    // The sign is dropped, as tcInt keeps only digits.
    EXPECT_EQ(leitor.FieldInteger(tcInt, u"m"_tag), 5);
}

// A blank CNPJ counts as absent, so CPF is used. When neither occurs, the result is empty.
TEST(TLeitorCampo, CnpjFirstElseCpf) {
    struct Row {
        const char* why;
        const char* group;
        const char* expected;
    } rows[] = {
        {"both", "<g><CNPJ>111</CNPJ><CPF>222</CPF></g>", "111"},
        {"CPF only", "<g><CPF>222</CPF></g>", "222"},
        {"blank CNPJ", "<g><CNPJ>  </CNPJ><CPF>222</CPF></g>", "222"},
        {"neither", "<g><IE>3</IE></g>", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOnGroup(row.group);
        EXPECT_EQ(U8(leitor.rCampoCNPJCPF()), row.expected);
    }
}

TEST(TLeitorAtributo, ReadsQuotedValues) {
    // The envelope's versao comes before infNFe's, so a tag is needed to reach the inner one.
    constexpr const char* kEnvelope =
        "<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"3.10\" "
        "Id=\"NFe35\">x</infNFe></NFe></nfeProc>";
    struct Row {
        const char* why;
        const char* group;
        const char* atributo;
        const char* tag;
        const char* expected;
    } rows[] = {
        {"first occurrence without a tag", kEnvelope, "versao=", "", "4.00"},
        {"the tag skips the envelope's attribute", kEnvelope, "versao=", "infNFe", "3.10"},
        {"a tag that does not occur moves nothing", kEnvelope, "versao=", "zzz", "4.00"},
        {"attribute names are case-sensitive", kEnvelope, "id=", "", ""},
        {"single quotes", "<a Id='x1'>", "Id=", "", "x1"},
        {"empty value", "<a Id=\"\">", "Id=", "", ""},
        {"no quotes at all", "<a Id=abc>x</a>", "Id=", "", ""},
        {"an unquoted value takes the next quoted one", "<a Id=abc><b c=\"z\"/></a>", "Id=", "",
         "z"},
        {"the first quote decides the kind", "<a Id='it\"s'>", "Id=", "", "it\"s"},
        {"blanks inside the quotes are trimmed", "<a Id=\"  x  \">", "Id=", "", "x"},
        {"escapes reverted", "<a Id=\"a&amp;b\">", "Id=", "", "a&b"},
        {"element name before the attribute", "<Reference URI=\"#NFe35\">", "Reference URI=", "",
         "#NFe35"},
        {"name trimmed", "<a Id=\"v\">", " Id= ", "", "v"},
    };
    // The rows show that the tag moves the search past that tag, that attribute names match
    // case-sensitively, and that the first quote decides which closing quote ends the value. An
    // unquoted value yields the next quoted one.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor = ReaderOnGroup(row.group);
        // rAtributo takes the attribute with its "=" and an optional tag to search after. An empty
        // tag searches from the start of the group.
        const FieldValue value = leitor.rAtributo(W(row.atributo), W(row.tag));
        EXPECT_EQ(value.GetKind(), FieldValue::Kind::Text);
        EXPECT_EQ(U8(value.AsString()), row.expected);
    }
}

// In a group as long as a document, the attribute is still the first one
// written, after near misses: its name cut short, its characters written in
// other letter cases, characters that differ from its own only above their
// low byte (U+0152 against "R").
TEST(TLeitorAtributo, FindsTheFirstOccurrenceInALongGroup) {
    // Each near miss differs from "Reference URI=" by a cut, a case, a blank, or a character whose
    // low byte matches R.
    const std::string nearMisses =
        "<ds:Referenc URI=\"#no\"/><reference URI=\"#no\"/><Reference URI =\"#no\"/>"
        "\xC5\x92"
        "eference URI=\"#no\"/>Reference UR\xC5\x92"
        "=\"#no\" eference URI=\"#no\"";
    std::string padding;
    while (padding.size() < 3000) padding += nearMisses + "<x>Referen</x>";
    struct Row {
        const char* why;
        std::string group;
        const char* atributo;
        const char* tag;
        const char* expected;
    } rows[] = {
        {"after near misses, prefixed",
         padding + "<ds:Reference URI=\"#NFe1\"/><Reference URI=\"#NFe2\"/>", "Reference URI=", "",
         "#NFe1"},
        {"at the very start", "<Reference URI='#a'/>" + padding, "Reference URI=", "", "#a"},
        {"at the very end", padding + "Reference URI='#z'", "Reference URI=", "", "#z"},
        {"absent", padding, "Reference URI=", "", ""},
        {"the first after a tag far on",
         "<a Id=\"first\">" + padding + "<infNFe versao=\"4.00\" Id=\"NFe35\">" + padding,
         "Id=", "infNFe versao", "NFe35"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The first occurrence must be found whether it sits at the start, after the padding, or
        // at the very end.
        TLeitor leitor = ReaderOnGroup(row.group.c_str());
        EXPECT_EQ(U8(leitor.rAtributo(W(row.atributo), W(row.tag)).AsString()), row.expected);
    }
}

// PosLast gives the 1-based position of the last occurrence, with overlaps allowed: "aa" in "aaaa"
// is at 3. An empty or longer substring gives 0.
TEST(TLeitorPosLast, FindsTheLastOccurrence) {
    struct Row {
        const char16_t* sub;
        const char16_t* text;
        std::size_t expected;
    } rows[] = {
        {u"aa", u"aaaa", 3}, {u"ab", u"abab", 3}, {u"a", u"a", 1},
        {u"x", u"abc", 0},   {u"", u"abc", 0},    {u"abc", u"ab", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(U8(row.sub) + " in " + U8(row.text));
        EXPECT_EQ(TLeitor::PosLast(row.sub, row.text), row.expected);
    }
}

// Whole reals print without decimals, and amounts round to four places, so 1.23456 gives raw
// 12346. Text converts to an integer only when it is a valid integer, and text never converts to a
// double.
TEST(FieldValue, ConvertsAsTheModelNeeds) {
    EXPECT_EQ(FieldValue::FromReal(1.0).AsString(), u"1");
    EXPECT_EQ(FieldValue::FromReal(1.5).AsString(), u"1.5");
    EXPECT_EQ(FieldValue::FromInteger(0).AsString(), u"0");
    EXPECT_EQ(FieldValue::FromInteger(-42).AsString(), u"-42");
    EXPECT_EQ(FieldValue::FromText(u"12").AsInteger(), 12);
    EXPECT_EQ(FieldValue::FromInteger(0).AsDateTime(), 0.0);
    EXPECT_EQ(FieldValue::FromInteger(3).AsCurrency().Raw(), 30000);
    EXPECT_EQ(FieldValue::FromReal(1.23456).AsCurrency().Raw(), 12346);
    EXPECT_EQ(ErrorOf([] { FieldValue::FromText(u"").AsInteger(); }),
              "'' is not a valid integer value");
    EXPECT_THROW(FieldValue::FromText(u"1.5").AsInteger(), EConvertError);
    EXPECT_THROW(FieldValue::FromText(u"1").AsDouble(), EConvertError);
}

TEST(FieldValue, HandsItsOneTextOverToTheMember) {
    // Too long for the string's own buffer: made once, then only moved.
    const TextView content = u"ÁGUA MINERAL SEM GÁS 1,5L";
    FieldValue value = FieldValue::FromTextView(content);
    // AsString on an rvalue hands back a reference to the value's text. value stays alive until
    // the end of the test, so handed stays valid.
    Text&& handed = std::move(value).AsString();
    const char16_t* const made = handed.data();
    const Text member = std::move(handed);
    // The same buffer address shows that the text was moved, not copied.
    EXPECT_EQ(member.data(), made);
    EXPECT_EQ(member, content);
    EXPECT_EQ(FieldValue::FromTextView(u"").AsString(), u"");
    EXPECT_EQ(FieldValue::FromTextView(u"12").AsInteger(), 12);
    // A value of another kind hands over its text form.
    FieldValue real = FieldValue::FromReal(2.5);
    // A real handed over as text gives its string form, "2.5".
    EXPECT_EQ(std::move(real).AsString(), u"2.5");
}

// Writes each test's bytes to temporary files and removes them after the test.
class TLeitorFile : public ::testing::Test {
protected:
    // Names are numbered per fixture. Files from earlier tests are already removed in TearDown, so
    // a reused name does not clash.
    std::filesystem::path WriteFile(std::string_view bytes) {
        const auto path = std::filesystem::path(::testing::TempDir()) /
                          ("leitor_" + std::to_string(++m_count) + ".txt");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(path, std::ios::binary) << bytes;
        m_paths.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const auto& p : m_paths) std::filesystem::remove(p);
    }

private:
    int m_count = 0;
    std::vector<std::filesystem::path> m_paths;
};

TEST_F(TLeitorFile, LoadsLinesEachEndedWithCrLf) {
    // CR LF, LF and CR each end a line, and every line, including the last, is stored ending in CR
    // LF. Without a byte-order mark the bytes are read as Windows-1252.
    struct Row {
        const char* why;
        std::string bytes;
        const char* expected;
    } rows[] = {
        {"CR LF lines, last without break", "a\r\nb", "a\r\nb\r\n"},
        {"LF lines", "a\nb\n", "a\r\nb\r\n"},
        {"CR lines", "a\rb", "a\r\nb\r\n"},
        {"empty line kept", "a\n\nb", "a\r\n\r\nb\r\n"},
        {"empty file", "", ""},
        {"no mark: Windows-1252", "\xE7\x80", "ç€\r\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA7", "ç\r\n"},
        {"UTF-16 little-endian mark",
         std::string("\xFF\xFE"
                     "A\0\n\0",
                     6),
         "A\r\n"},
        {"UTF-16 big-endian mark", std::string("\xFE\xFF\0\xE7", 4), "ç\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TLeitor leitor;
        // Loading an existing file returns true, even when it is empty.
        EXPECT_TRUE(leitor.CarregarArquivo(WriteFile(row.bytes).string()));
        EXPECT_EQ(U8(leitor.Arquivo()), row.expected);
    }
}

TEST_F(TLeitorFile, MissingFileRaises) {
    TLeitor leitor;
    // A path that does not exist raises EFileError instead of returning false.
    EXPECT_THROW(leitor.CarregarArquivo(
                     (std::filesystem::path(::testing::TempDir()) / "absent.xml").string()),
                 EFileError);
}

// Loading from a stream keeps line breaks as they are, unlike loading from a file, and still drops
// a UTF-8 mark.
TEST(TLeitorStream, LoadsTheContentAsIs) {
    struct Row {
        const char* why;
        const char* bytes;
        const char* expected;
    } rows[] = {
        {"Windows-1252, line breaks untouched", "a\xE7\nb", "aç\nb"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBF<a>\xC3\xA7</a>", "<a>ç</a>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::istringstream stream(row.bytes);
        TLeitor leitor;
        EXPECT_TRUE(leitor.CarregarArquivo(stream));
        EXPECT_EQ(U8(leitor.Arquivo()), row.expected);
    }
}

}  // namespace
}  // namespace quorbel
