#include "loading/document_checks.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ascii.h"
#include "core/errors.h"

namespace quorbel {
namespace {

constexpr std::size_t npos = TextView::npos;

// The blanks XML allows between a tag's name and its attributes (narrower
// than what trimming removes).

std::size_t SkipBlanks(TextView text, std::size_t at) {
    while (at < text.size() && IsXmlSpace(text[at])) ++at;
    return at;
}

Text Count(std::size_t n) { return IntToText(static_cast<long long>(n)); }

// True when the tag at `at` (a "<") plainly names something else: its name,
// right after "<" or "</", starts with another letter. Most tags are told
// apart so, before the full look.
bool OtherName(TextView text, std::size_t at, char16_t first) {
    std::size_t k = at + 1;
    if (k < text.size() && text[k] == u'/') ++k;
    if (k >= text.size()) return false;
    const char16_t c = text[k];
    return !IsXmlSpace(c) && UpperAsciiChar(c) != UpperAsciiChar(first);
}

// An item start tag at `at`: "<det" in any letter case, then ">", "/" or a
// blank (attributes follow). Every form counts, the one the reader reads
// ("<det nItem=") as well as those it passes over ("<det>", "<det  nItem=",
// "<DET nItem=", "<det\n nItem=").
bool IsItemStartTag(TextView text, std::size_t at) {
    constexpr TextView kOpen = u"<det";
    const std::size_t after = at + kOpen.size();
    if (after >= text.size()) return false;
    for (std::size_t i = 1; i < kOpen.size(); ++i)
        if (UpperAsciiChar(text[at + i]) != UpperAsciiChar(kOpen[i])) return false;
    const char16_t next = text[after];
    return next == u'>' || next == u'/' || IsXmlSpace(next);
}

// A cEAN-like tag `name` (matched without regard to ASCII letter case, as
// fields are) at `p` (a "<"), written with blanks inside its angle brackets
// ("<cEAN >", "</ cEAN>", "<cEAN x=''>"). An empty-element tag ("<cEAN />")
// reads as empty either way and is no finding.
bool IsBlankedTag(TextView text, std::size_t p, TextView name) {
    std::size_t k = SkipBlanks(text, p + 1);
    if (k < text.size() && text[k] == u'/') k = SkipBlanks(text, k + 1);
    if (k + name.size() >= text.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (UpperAsciiChar(text[k + i]) != UpperAsciiChar(name[i])) return false;
    const std::size_t after = k + name.size();
    // "<cEAN>" or "</cEAN>" exactly: read as it stands.
    if (text[after] == u'>') return !(k == p + 1 || (k == p + 2 && text[p + 1] == u'/'));
    if (!IsXmlSpace(text[after])) return false;
    const std::size_t close = text.find(u'>', after);
    return close == npos || text[close - 1] != u'/';
}

}  // namespace

ReadWholeCheck::ReadWholeCheck(const IndexedText& indexed) {
    const TextView text = indexed.Get();
    // The first place of each name counts, and the first name found anywhere
    // is the one reported.
    constexpr std::array<TextView, 2> kNames = {u"cEAN", u"cEANTrib"};
    std::array<std::size_t, 2> found = {npos, npos};
    const auto isBlank = [](std::uint32_t closing) {
        return closing <= 0xFFFF && IsXmlSpace(static_cast<char16_t>(closing));
    };
    // The index tells the tags by name, so only those that can be the ones
    // looked for are looked at. An item start tag is a start tag named "det"
    // in any letter case, its name closed by ">", "/" or a blank. A blanked
    // tag has a blank right after its "<" or "</" (the index reads an empty
    // name closed by that blank) or right after its name.
    const TagPositions& tags = indexed.Tags();
    const bool isIndexed =
        tags.VisitFormsOf(u"det", [&](bool endTag, std::uint32_t closing,
                                      const std::uint32_t* first, const std::uint32_t* last) {
            if (!endTag && (closing == u'>' || closing == u'/' || isBlank(closing)))
                m_itemStartTags += static_cast<std::size_t>(last - first);
        });
    if (isIndexed) {
        for (std::size_t n = 0; n < kNames.size(); ++n) {
            const auto look = [&](bool, std::uint32_t closing, const std::uint32_t* first,
                                  const std::uint32_t* last) {
                if (!isBlank(closing)) return;
                // Each form's places are in the order of the text: its first
                // blanked tag is the only one that counts.
                for (const std::uint32_t* p = first; p != last && *p < found[n]; ++p)
                    if (IsBlankedTag(text, *p, kNames[n])) {
                        found[n] = *p;
                        break;
                    }
            };
            tags.VisitFormsOf(u"", look);
            tags.VisitFormsOf(kNames[n], look);
        }
    } else {
        // A text too large for an index: every tag is looked at once, for the
        // item start tags and both names, a stretch at a time.
        static_assert(kNames[0][0] == kNames[1][0], "one look at the first letter serves both");
        const auto look = [&](std::size_t at) {
            // Most tags are told apart by the character after their "<".
            if (at + 1 >= text.size()) return;
            const char16_t next = text[at + 1];
            if (next == u'd' || next == u'D') {
                if (IsItemStartTag(text, at)) ++m_itemStartTags;
                return;
            }
            if (OtherName(text, at, kNames[0][0])) return;
            for (std::size_t n = 0; n < kNames.size(); ++n)
                if (at < found[n] && IsBlankedTag(text, at, kNames[n])) found[n] = at;
        };
        constexpr std::size_t kStretch = 1 << 16;
        std::vector<std::size_t> tagStarts;
        for (std::size_t from = 0; from < text.size(); from += kStretch) {
            tagStarts.clear();
            AppendPositions(text.substr(from, kStretch), u'<', tagStarts);
            for (const std::size_t at : tagStarts) look(from + at);
        }
    }
    for (std::size_t n = 0; n < kNames.size(); ++n) {
        if (found[n] == npos) continue;
        m_blankedTag = kNames[n];
        m_blankedLine = LineAt(text, found[n]);
        break;
    }
}

void ReadWholeCheck::Verify(std::size_t itemsRead) const {
    if (m_itemStartTags > itemsRead) {
        throw ENFeException(T("itens não lidos: o documento tem ") + Count(m_itemStartTags) +
                            T(" tags <det> e só ") + Count(itemsRead) +
                            T(" item(ns) foi(ram) lido(s) (tag <det> sem nItem ou escrita de outra "
                              "forma, ou grupo <total> ausente)"));
    }
    if (!m_blankedTag.empty()) {
        throw ENFeException(
            T("tag <") + m_blankedTag + T("> escrita com espaços dentro de < > na linha ") +
            Count(m_blankedLine) + T(" do documento: o código de barras não seria lido"));
    }
}

}  // namespace quorbel
