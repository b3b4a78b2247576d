/*
 * Checks the tag index against PlainFind, a brute-force search, over many texts, needles, starts
 * and limits, in both letter-case modes. Each test builds a TagPositions from a text, or from the
 * places of its "<" given outright, and compares Find, FindTag with one or several closing
 * characters, FindFieldTags and Lookup by text or by key with what plain searches give. One test
 * builds indexes one after another, on another thread too and from a text of 6000 names, then
 * rechecks every earlier index, so names learnt in one build must not show up in another text's
 * answers. The last test checks that a TextRange searches a piece of a shared IndexedText and
 * reports places relative to that piece.
 */
#include "reader/tag_positions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/ascii.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;
using test::W;

// What the index stands in for: the first occurrence at or after `from`
// lying whole before `limit`.
std::size_t PlainFind(TextView text, TextView needle, std::size_t from, std::size_t limit,
                      bool ignoreCase) {
    // Limits past the end are clamped, so the tests may pass text.size() + 1 and still get an
    // answer to compare.
    limit = std::min(limit, text.size());
    // A needle must fit whole before the limit: "<ab>" at 3 needs limit 7 or more. When from is
    // past the limit the loop never runs and the result is npos.
    for (std::size_t at = from; at + needle.size() <= limit; ++at) {
        const TextView candidate = text.substr(at, needle.size());
        if (ignoreCase ? EqualsIgnoringAsciiCase(candidate, needle) : candidate == needle)
            return at;
    }
    return TextView::npos;
}

// Every start and limit in the text, for needles the index looks up and for
// those it leaves to a plain search, in both letter-case modes; an index made
// from the places of the text's "<", given, answers the same.
TEST(TagPositions, FindsWhatAPlainSearchFinds) {
    struct Row {
        const char* why;
        const char* text;
        std::vector<const char*> needles;
    } rows[] = {
        {"start and end tags, prefixes and attributes",
         "<det nItem=\"1\"><prod><cProd>1</cProd></prod></det><det nItem=\"2\"><prod/></det>"
         "<ns:det><detExport></detExport></ns:det></det:x>",
         {"<det>", "<det ", "<det:", "</det>", "</det:", "<detExport>", "</detExport>", "<prod>",
          "</prod>", "<cProd>", "<ns:det>", "<det nItem=\"2\">", "<de", "<d", "det>"}},
        {"names in other letter cases and names sharing their first characters",
         "<vBC>1</vBC><VBC>2</VBC><vBCST>3</vBCST><vbcST>4</vbcST></VBCST>",
         {"<vBC>", "</vBC>", "<VBC>", "<vBCST>", "</vBCST>", "<vbcst>", "</VBCST>"}},
        {"tags cut by the end of the text",
         "<a>1</a><cEAN>7</cEAN><cEA",
         {"<cEAN>", "<cEA", "<a>", "</a>"}},
        {"no tag at all", "texto sem marcas", {"<a>", "<abc>"}},
        {"names that begin like others",
         "<ICMS><ICMS00><orig>0</orig></ICMS00></ICMS><ICMS><ICMS60 x='1'/></ICMS>"
         "<vBCSTRet>1</vBCSTRet><vBCST>2</vBCST><vBC>3</vBC>",
         {"<ICMS>", "</ICMS>", "<ICMS00>", "<ICMS60 ", "<ICMS6", "<ICMS", "</ICMS", "<vBC>",
          "</vBC>", "<vBCST>", "<vBCSTRet>", "<vBC", "<vbcst", "<ICMS60 x='1'/>",
          "<ICMS60 X='1'/>"}},
        {"a start tag's attributes after its name",
         "<det nItem=\"1\"><x/></det><det  nItem=\"2\"></det><DET NITEM=\"3\"></DET><total>",
         {"<det nItem=", "<det nitem=", "<det  nItem=", "<total", "<tot", "<totalX", "<x/>",
          "<x/"}},
        {"a name spelled in several ways, each way in several places",
         "<cEAN>1</cEAN><CEAN>2</CEAN><cean>3</cean><cEAN>4</cEAN><CEAN>5</CEAN>",
         {"<cEAN>", "<CEAN>", "<cean>", "<Cean>", "</cEAN>", "</CEAN>", "<ce", "<CE"}},
        {"tags after the same tag that differ from the last one there in a name's middle, "
         "its length, its closing or the end of the text",
         "<r><nomeProdutoA>1</nomeProdutoA><r><nomeProdxtoA>2</nomeProdxtoA><r><nomeProdutoAB>3"
         "</nomeProdutoAB><r><nomeProdutoA>4</nomeProdutoA><r><ab>5</ab><r><ab >6</ab ><r><ax>7"
         "</ax><r><a>8</a><r><ab/><r><AB>9</AB><r></r><r><nomeProdutoA",
         {"<nomeProdutoA>", "<nomeProdxtoA>", "<nomeProdutoAB>", "</nomeProdutoA>", "<ab>", "<ab ",
          "</ab ", "<ax>", "<a>", "<ab/", "<AB>", "</r>", "<nomeProdutoA", "<r>"}},
        {"what is not an element: declarations, comments, blanks and empty names",
         "<?xml version=\"1.0\"?><!-- <cEAN> --><a\tb='1'>< cEAN>x</ cEAN><>y</><//z></a\r\n>",
         {"<?xml", "<?xml ", "<!--", "<!-- <cEAN>", "<cEAN>", "<a\t", "< cEAN>", "</ cEAN>", "<>",
          "</>", "<//z>", "<//", "</a\r", "<a ", "<", "</"}},
    };
    // Every row is searched twice, once by an index that finds the "<" itself and once by one
    // handed those places, and both must match the plain search.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const Text text = W(row.text);
        TagPositions scanned;
        scanned.Build(text);
        // The places of every "<", in increasing order, as Build's second overload receives them.
        std::vector<std::uint32_t> tagStarts;
        for (std::size_t at = 0; at < text.size(); ++at)
            if (text[at] == u'<') tagStarts.push_back(static_cast<std::uint32_t>(at));
        TagPositions given;
        given.Build(text, tagStarts);
        for (const TagPositions* index : {&scanned, &given}) {
            SCOPED_TRACE(index == &given ? "tag starts given" : "tag starts searched");
            for (const bool ignoreCase : {false, true}) {
                for (const char* needleText : row.needles) {
                    const Text needle = W(needleText);
                    // Limit and from both run one past their ends (limit to size + 1, from to
                    // limit + 1), so the index must also answer npos or a clamped result for
                    // out-of-range arguments exactly as PlainFind does.
                    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit)
                        for (std::size_t from = 0; from <= limit + 1; ++from)
                            ASSERT_EQ(index->Find(text, needle, from, limit, ignoreCase),
                                      PlainFind(text, needle, from, limit, ignoreCase))
                                << needleText << " from " << from << " limit " << limit
                                << (ignoreCase ? " ignoring case" : "");
                }
            }
        }
    }
}

// A text with far more tags and names than a document has: the name tables
// grow, and searches still find what a plain search finds, from anywhere in
// the text.
TEST(TagPositions, FindsWhatAPlainSearchFindsInATextWithManyNames) {
    // 12 000 elements of 4 000 three-letter names: 24 000 tags.
    std::string xml;
    // Spells n in base 26 with three letters, lowest digit first: 0 is "aaa", 1 is "baa", 17575 is
    // "zzz", and every n below 17576 gets its own name.
    const auto name = [](unsigned n) {
        std::string s;
        for (int k = 0; k < 3; ++k, n /= 26) s += static_cast<char>('a' + n % 26);
        return s;
    };
    // 7919 shares no factor with 4000, so i * 7919 % 4000 visits each of the 4000 names three
    // times over the 12000 elements, in a scattered order; i = 1 gives name 3919.
    for (unsigned i = 0; i < 12000; ++i) {
        const std::string tag = name(i * 7919u % 4000u);
        xml += "<" + tag + ">" + std::to_string(i) + "</" + tag + ">";
    }
    const Text text = W(xml);
    TagPositions index;
    index.Build(text);
    const std::size_t size = text.size();
    // 0, 1, 1234 and 3999 are names in the text; 4000 ("wxf") and 17575 ("zzz") are never produced
    // by i * 7919 % 4000, so searches for them must give npos.
    for (const unsigned n : {0u, 1u, 1234u, 3999u, 4000u, 17575u}) {
        // Built by appending: "<" + name(n) draws a false -Wrestrict from
        // GCC 12 at -O3, which fails a Release build with -Werror.
        const auto tagText = [&](std::string_view before, std::string_view after) {
            std::string s(before);
            s += name(n);
            s += after;
            return s;
        };
        // A start tag, an end tag, a bare "<name" prefix and a start tag followed by a blank,
        // which the text never has.
        for (const std::string& needleText :
             {tagText("<", ">"), tagText("</", ">"), tagText("<", ""), tagText("<", " ")}) {
            const Text needle = W(needleText);
            // From steps by a seventh of the text; the limits include from itself (nothing fits),
            // from + 2000 (which may pass the end and is clamped), and size / 2, which lies before
            // from in the later steps.
            for (const bool ignoreCase : {false, true})
                for (std::size_t from = 0; from < size; from += size / 7)
                    for (const std::size_t limit : {from, from + 2000, size / 2, size}) {
                        ASSERT_EQ(index.Find(text, needle, from, limit, ignoreCase),
                                  PlainFind(text, needle, from, limit, ignoreCase))
                            << needleText << " from " << from << " limit " << limit;
                    }
        }
    }
}

// The forms of a tag: the first form's first place, failing that the
// second's, and so on, as one search per form in that order gives.
TEST(TagPositions, FindsTheFirstFormAsSearchesFormByFormDo) {
    const Text text =
        W("<r><det:a>1</det:a><det x='1'>2</det><Det>3</Det><det>4</det></det:b><de>5</de></r>");
    TagPositions index;
    index.Build(text);
    // "<x" only occurs as an attribute name, never after "<", so its searches must all give npos;
    // "<de" has its own "<de>" tag.
    for (const char* stemText : {"<det", "</det", "<Det", "<de", "<r", "<x"}) {
        const Text stem = W(stemText);
        // The stem's second character tells an end tag ("</det") from a start tag ("<det"); the
        // name looked up is what follows "<" or "</".
        const bool endTag = stem[1] == u'/';
        const TagPositions::Name name = index.Lookup(TextView(stem).substr(endTag ? 2 : 1), false);
        // Each closings string is tried character by character in its order, not by place: with ">
        // :" and stem "<det", the "<det>" near the end wins even though "<det:" and "<det " come
        // earlier in the text.
        for (const TextView closings : {TextView(u"> :"), TextView(u">:"), TextView(u":")}) {
            for (std::size_t limit = 0; limit <= text.size() + 1; ++limit)
                for (std::size_t from = 0; from <= limit + 1; ++from) {
                    // Expected is the first closing, in the order given, that PlainFind finds
                    // anywhere in [from, limit); later closings are searched only when every
                    // earlier one gives npos.
                    std::size_t expected = TextView::npos;
                    for (const char16_t closing : closings) {
                        expected = PlainFind(text, stem + closing, from, limit, false);
                        if (expected != TextView::npos) break;
                    }
                    ASSERT_EQ(index.FindTag(text, name, endTag, closings, from, limit), expected)
                        << stemText << " + " << U8(closings) << " from " << from << " limit "
                        << limit;
                }
        }
    }
}

// A name looked up once serves its start and end tags in every closing, one
// closing or the first found of several, as searches for each whole tag do; names the index does
// not hold (with a prefix, empty, absent) give the same answers.
TEST(TagPositions, FindsANameLookedUpOnceAsSearchesForItsTagsDo) {
    const Text text =
        W("<nfe:det><det nItem='1'><ICMS><ICMS00>1</ICMS00></ICMS><icms:a/></det></nfe:det>"
          "<Det>2</DET><det:x>3</det:x><>4</>");
    TagPositions index;
    index.Build(text);
    // Besides names in the text in several letter cases, the list holds a prefixed name, the empty
    // name (the text has "<>" and "</>"), an absent name and a single letter that only starts
    // longer names.
    for (const char* nameText :
         {"det", "Det", "DET", "ICMS", "icms", "ICMS00", "nfe:det", "", "vBC", "d"}) {
        const Text name = W(nameText);
        for (const bool ignoreCase : {false, true}) {
            // The name is looked up once per letter-case mode and then reused for every tag kind,
            // closing and range below.
            const TagPositions::Name looked = index.Lookup(name, ignoreCase);
            for (const bool endTag : {false, true})
                for (const TextView closings :
                     {TextView(u">"), TextView(u"> :"), TextView(u">:"), TextView(u"x>")})
                    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit)
                        for (std::size_t from = 0; from <= limit + 1; from += 3) {
                            std::size_t expected = TextView::npos;
                            // Each closing is checked alone through the single-character FindTag,
                            // and the first non-npos answer in closing order becomes what the
                            // several-closings call must return; "x>" puts a closing the text
                            // never has before ">".
                            for (const char16_t closing : closings) {
                                const Text needle =
                                    (endTag ? Text(u"</") : Text(u"<")) + name + closing;
                                const std::size_t found =
                                    PlainFind(text, needle, from, limit, ignoreCase);
                                ASSERT_EQ(index.FindTag(text, looked, endTag, closing, from, limit),
                                          found)
                                    << U8(needle) << " alone from " << from << " limit " << limit
                                    << (ignoreCase ? " ignoring case" : "");
                                if (expected == TextView::npos) expected = found;
                            }
                            ASSERT_EQ(index.FindTag(text, looked, endTag, closings, from, limit),
                                      expected)
                                << nameText << (endTag ? " end tag + " : " + ") << U8(closings)
                                << " from " << from << " limit " << limit
                                << (ignoreCase ? " ignoring case" : "");
                        }
        }
    }
}

// Indexes made one after another share what they learn of names: each still
// answers for its own text only, a name of another text being absent from
// it, whether looked up by its text or by key, and whatever was indexed
// since (on this thread or another, a text of too many names among them).
TEST(TagPositions, IndexesMadeInTurnAnswerForTheirOwnTextOnly) {
    const std::vector<Text> texts = {
        W("<det><prod><cEAN>1</cEAN><vBC>2</vBC></prod></det><det x='2'><vBCST>3</vBCST></det>"),
        W("<DET><prod><CEAN>4</CEAN><cean>5</cean></prod></DET><ICMS00>6</ICMS00><vBC/>"),
        W("<ICMS><ICMS00><cEAN>7</cEAN></ICMS00></ICMS><det:a>8</det:a>"),
        W("texto sem marcas"),
    };
    const std::vector<const char*> needles = {
        "<det>", "<det ", "<det:",   "</det>",   "<DET>",  "<cEAN>", "</cEAN>", "<CEAN>", "<cean>",
        "<vBC>", "<vBC/", "<vBCST>", "<ICMS00>", "<ICMS>", "<prod>", "</prod>", "<ce",    "<IC"};
    // The same names looked up by key, including the differently spelled "CEAN" and "cEAN" and
    // names absent from some texts.
    const std::vector<const TagKey*> keys = {&u"cEAN"_tag, &u"CEAN"_tag, &u"vBCST"_tag,
                                             &u"ICMS00"_tag, &u"det"_tag};
    // 6000 distinct self-closing names "<n0/>" to "<n5999/>", enough to make the shared name
    // tables grow between the other builds.
    const auto manyNames = [] {
        std::string xml;
        for (unsigned i = 0; i < 6000; ++i) xml += "<n" + std::to_string(i) + "/>";
        return W(xml);
    }();
    std::vector<TagPositions> indexes(texts.size());
    // Compares each of the index's answers for text t with plain searches; it is run right after
    // each build and again after all later builds.
    const auto check = [&](std::size_t t) {
        SCOPED_TRACE(U8(texts[t]));
        const Text& text = texts[t];
        for (const bool ignoreCase : {false, true}) {
            for (const char* needleText : needles) {
                const Text needle = W(needleText);
                for (std::size_t from = 0; from <= text.size(); from += 5)
                    ASSERT_EQ(indexes[t].Find(text, needle, from, text.size(), ignoreCase),
                              PlainFind(text, needle, from, text.size(), ignoreCase))
                        << needleText << " from " << from << (ignoreCase ? " ignoring case" : "");
            }
            for (const TagKey* key : keys) {
                // Appended: u"<" + name draws a false -Wrestrict from GCC 12 at -O3.
                Text opening(u"<");
                opening += key->Name();
                const Text start = opening + u'>';
                const std::size_t expected = PlainFind(text, start, 0, text.size(), ignoreCase);
                const TagPositions::Name& name = indexes[t].Lookup(*key, ignoreCase);
                EXPECT_EQ(indexes[t].FindTag(text, name, false, u'>', 0, text.size()), expected)
                    << U8(start) << (ignoreCase ? " ignoring case" : "");
                // AbsentFromText is checked only ignoring case, where it must be true exactly when
                // no "<name" prefix occurs anywhere in the text in any letter case.
                if (ignoreCase) {
                    EXPECT_EQ(name.AbsentFromText(),
                              PlainFind(text, opening, 0, text.size(), true) == TextView::npos)
                        << U8(key->Name());
                }
            }
            // From the fifth field asked of the same group on, fields come
            // from a walk of the group's tags, by the forms of this text.
            for (const char* fieldText :
                 {"det", "prod", "vBC", "ICMS00", "vbc", "cEAN", "DET", "vBCST", "ICMS", "n5"}) {
                const Text field = W(fieldText);
                Text start(u"<");
                start += field;
                start += u'>';
                Text end(u"</");
                end += field;
                end += u'>';
                const std::size_t expected = PlainFind(text, start, 0, text.size(), ignoreCase);
                const TagPositions::Name name = indexes[t].Lookup(field, ignoreCase);
                const auto tags = indexes[t].FindFieldTags(text, name, 0, text.size());
                EXPECT_EQ(tags.start, expected)
                    << fieldText << (ignoreCase ? " ignoring case" : "");
                EXPECT_EQ(tags.end, PlainFind(text, end, 0, text.size(), ignoreCase))
                    << fieldText << (ignoreCase ? " ignoring case" : "");
                // When the walk shows the group has no such field, the plain search must agree
                // that there is no start tag.
                if (indexes[t].WalkedWithout(name, 0, text.size())) {
                    EXPECT_EQ(expected, TextView::npos) << fieldText;
                }
            }
        }
    };
    // Build and check one text at a time, so each later build can add names the earlier indexes
    // never saw.
    for (std::size_t t = 0; t < texts.size(); ++t) {
        indexes[t].Build(texts[t]);
        check(t);
    }
    // Indexing the text of many names, then a text on another thread, then rebuilding the first
    // index, happens between the first checks and the rechecks below.
    TagPositions many;
    many.Build(manyNames);
    std::thread([&] {
        TagPositions other;
        other.Build(texts[1]);
    }).join();
    indexes[0].Build(texts[0]);
    // Every index, built before those later builds, must still answer for its own text only.
    for (std::size_t t = 0; t < texts.size(); ++t) check(t);
}

// A range searches its own part of the text only, and reports places
// within itself.
TEST(TextRange, SearchesItsOwnPieceOfTheText) {
    const auto text = std::make_shared<const IndexedText>(
        W("<det><prod><CEAN>1</CEAN></prod></det><det><prod><cEAN>2</cEAN></prod></det>"));
    // The first document, "<det><prod><CEAN>1</CEAN></prod></det>", is 38 characters long, so the
    // second "<det>" starts at 38.
    const std::size_t second = text->Get().find(u"<det>", 1);
    // The range runs from 38 to the end, the second document, 38 characters long.
    const TextRange range{text, second, text->Get().size() - second};
    EXPECT_EQ(U8(range.View()), "<det><prod><cEAN>2</cEAN></prod></det>");
    // Places are relative to the range: "<prod>" is at 5 there, at 43 in the whole text.
    EXPECT_EQ(range.FindGroupTag(u"<prod>", 0, range.size), 5u);
    // The range holds only one "<prod>", so a search from 6 finds nothing.
    EXPECT_EQ(range.FindGroupTag(u"<prod>", 6, range.size), TextView::npos);
    // "</prod>" starts at 25 and ends at 32, past the limit of 20.
    EXPECT_EQ(range.FindGroupTag(u"</prod>", 0, 20), TextView::npos) << "ends past the limit";
    const auto fieldTag = [](const TextRange& piece, TextView name) {
        return piece.FindTag(piece.TagName(name, true), false, u'>', 0, piece.size);
    };
    // Ignoring case, "cean" matches the range's "<cEAN>" at 11.
    EXPECT_EQ(fieldTag(range, u"cean"), 11u);
    const TextRange first{text, 0, second};
    EXPECT_EQ(fieldTag(first, u"cEAN"), 11u) << "letter case ignored";
    EXPECT_EQ(fieldTag(first, u"det"), 0u);
    // A piece starting at 1 cuts off the "<" of the first "<det>", and its "</det>" is an end tag,
    // so no start tag is found.
    EXPECT_EQ(fieldTag(TextRange{text, 1, second - 1}, u"det"), TextView::npos);
    EXPECT_EQ(range.FindTag(range.TagName(u"CEAN", true), false, u">", 0, range.size), 11u);
    // Matching letter case, "CEAN" is absent, since this piece spells it "cEAN" and the first
    // document's "CEAN" lies outside it.
    EXPECT_EQ(range.FindTag(range.TagName(u"CEAN", false), false, u">", 0, range.size),
              TextView::npos)
        << "written otherwise in this piece";
    // "</prod>" sits at 25 and ends at 32, so a limit of 31 leaves it out.
    EXPECT_EQ(range.FindTag(range.TagName(u"prod", false), true, u">", 0, range.size), 25u);
    EXPECT_EQ(range.FindTag(range.TagName(u"prod", false), true, u">", 0, 31), TextView::npos)
        << "ends past the limit";
}

}  // namespace
}  // namespace quorbel
