// The item step of TNFeR::LerXml: every det group with its product, product
// sub-groups and taxes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/strconv.h"
#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

constexpr TextView kDetStart = u"<det nItem=";
constexpr TextView kDetEnd = u"</det>";
constexpr TextView kTotalStart = u"<total";
constexpr TextView kCrLf = u"\r\n";
constexpr std::size_t kLongestNeedle = std::max(kDetStart.size(), kDetEnd.size());

// The item region of a document, handed out one item at a time.
//
// The region runs from the first "<det nItem=" to just before the first
// "<total", without its CR LF pairs. Each item is the text from the region's
// first "<det nItem=" through its first "</det>"; the item is then cut out,
// so what lay before it stays and the rest joins on. A "</det>" left behind
// (an item whose start tag is written otherwise, "<det  nItem=") therefore
// ends the enumeration, and the items after it are not read.
//
// The region is kept as the text left before the cuts (m_head) and the part
// not reached yet (m_rest from m_offset), so a cut costs the item's length and
// not the region's. m_head never holds a whole "<det nItem=" or "</det>" (it
// is the text before the first of them), so only a match straddling its end
// needs a look at it. m_rest is the document itself when the region has no
// CR LF pair, else a copy without them: either way it is searched through its
// tag index, and an item lying whole in it is handed out as a piece of it.
class ItemRegion {
public:
    // `firstCr`, when known, is where the document's first "\r" stands (npos
    // when it has none): no pair begins before it.
    ItemRegion(const TextRange& document, std::optional<std::size_t> firstCr) {
        const auto start = document.FindGroupTag(kDetStart, 0, document.size);
        const auto total = document.FindGroupTag(kTotalStart, 0, document.size);
        if (start == npos || total == npos || total < start) return;
        m_rest = {document.text, document.begin + start, total - start};
        m_regionStart = m_rest.begin;
        TextView region = m_rest.View();
        std::size_t from = 0;
        if (firstCr) {
            if (*firstCr >= total) return;
            if (*firstCr > start) from = *firstCr - start;
        }
        auto cr = Find(region, kCrLf, from);
        if (cr == npos) return;
        Text joined;
        joined.reserve(region.size());
        for (; cr != npos; cr = Find(region, kCrLf)) {
            joined.append(region.substr(0, cr));
            m_joinedAt.push_back(joined.size());
            region.remove_prefix(cr + kCrLf.size());
        }
        joined.append(region);
        m_rest = WholeText(std::move(joined));
    }

    // Where a place in the text of an item that Next handed out lies in the
    // document's text, CR LF pairs and all: a pair dropped right at `at` lies
    // before the place when it is a field's start (`end` false), within the
    // field before it when it is a field's end. None for an item put
    // together from the text left before a cut.
    std::optional<std::size_t> DocumentPlace(const TextRange& item, std::size_t at,
                                             bool end) const {
        if (item.text != m_rest.text) return std::nullopt;
        if (m_joinedAt.empty()) return at;
        const auto dropped = end ? std::upper_bound(m_joinedAt.begin(), m_joinedAt.end(), at)
                                 : std::lower_bound(m_joinedAt.begin(), m_joinedAt.end(), at);
        return m_regionStart + at +
               kCrLf.size() * static_cast<std::size_t>(dropped - m_joinedAt.begin());
    }

    // The next item, from "<det nItem=" through "</det>"; empty when there is
    // none.
    TextRange Next() {
        if (!m_rest.text) return {};
        const std::size_t start = Locate(kDetStart);
        const std::size_t end = Locate(kDetEnd);
        if (start == npos || end == npos || end < start) return {};
        const std::size_t stop = end + kDetEnd.size();
        const std::size_t head = m_head.size();
        const TextView rest = m_rest.View();

        TextRange item;
        if (start >= head) {
            item = {m_rest.text, m_rest.begin + m_offset + (start - head), stop - start};
            m_head.append(rest.substr(m_offset, start - head));
        } else {
            // An item begun in the text left before a cut is put together.
            Text joined(TextView(m_head).substr(start));
            joined.append(rest.substr(m_offset, stop - head));
            m_head.resize(start);
            item = WholeText(std::move(joined));
        }
        m_offset += stop - head;
        return item;
    }

private:
    static constexpr std::size_t npos = TextView::npos;

    // Position of needle in m_head followed by m_rest from m_offset.
    std::size_t Locate(TextView needle) const {
        // The last characters of m_head and the first of the rest, where a
        // match straddling the two would lie.
        const TextView rest = m_rest.View();
        std::array<char16_t, 2 * kLongestNeedle> seam{};
        const std::size_t tail = std::min(m_head.size(), needle.size() - 1);
        const std::size_t ahead = std::min(rest.size() - m_offset, needle.size() - 1);
        std::copy_n(m_head.end() - static_cast<std::ptrdiff_t>(tail), tail, seam.begin());
        std::copy_n(rest.begin() + static_cast<std::ptrdiff_t>(m_offset), ahead,
                    seam.begin() + static_cast<std::ptrdiff_t>(tail));
        const std::size_t inSeam = TextView(seam.data(), tail + ahead).find(needle);
        if (inSeam != npos && inSeam < tail) return m_head.size() - tail + inSeam;
        const std::size_t inRest = m_rest.FindGroupTag(needle, m_offset, m_rest.size);
        return inRest == npos ? npos : m_head.size() + (inRest - m_offset);
    }

    Text m_head;
    TextRange m_rest;
    std::size_t m_offset = 0;
    // Where the region starts in the document's text, and, when its CR LF
    // pairs were dropped, the place in m_rest of the character after each.
    std::size_t m_regionStart = 0;
    std::vector<std::size_t> m_joinedAt;
};

// The value of an item's nItem attribute, as its start tag writes it between
// two quote characters of the document's kind. Text that is no integer (the
// empty text when the item uses the other quote) raises
// "'%s' is not a valid integer value".
std::int32_t ItemNumber(TextView item, char16_t aspas) {
    const std::size_t quote = item.find(aspas);
    const std::size_t count = quote == TextView::npos ? 0 : quote + 1;
    // From the 13th character on: past "<det nItem=" and the opening quote.
    TextView number = item.size() > 12 ? item.substr(12, count) : TextView();
    const std::size_t closing = number.find(aspas);
    number = number.substr(0, closing == TextView::npos ? 0 : closing);
    return StrToInt(Text(number));
}

// Where an item's nItem value is written: between the quote right after
// "<det nItem=" (either kind) and the next quote of that kind; an empty
// place when the value is not quoted so or never closes.
struct ItemNumberPlace {
    std::size_t begin = 0;
    std::size_t end = 0;
};
ItemNumberPlace ItemNumberText(TextView item) {
    const std::size_t open = kDetStart.size();
    if (item.size() <= open || (item[open] != u'"' && item[open] != u'\'')) return {};
    const std::size_t close = item.find(item[open], open + 1);
    if (close == TextView::npos) return {};
    return {open + 1, close};
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Places of the document's 8-bit copy in the document: the copy holds one
// character for each surrogate pair.
class NarrowedPlaces {
public:
    NarrowedPlaces(const TextRange& original, bool narrowed) : m_begin(original.begin) {
        if (!narrowed) return;
        const TextView text = original.View();
        std::size_t pairs = 0;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) {
                m_pairs.push_back(i - pairs);
                ++pairs;
                ++i;
            }
        }
    }
    // The place in the document's text of `at` in the copy.
    std::size_t Original(std::size_t at) const {
        const auto before = std::lower_bound(m_pairs.begin(), m_pairs.end(), at);
        return m_begin + at + static_cast<std::size_t>(before - m_pairs.begin());
    }

private:
    std::size_t m_begin;
    // Where each pair stands in the copy.
    std::vector<std::size_t> m_pairs;
};

}  // namespace

bool TNFeR::ReadDet(bool holdsInAnsi, std::optional<std::size_t> firstCr) {
    // Items are read through the 8-bit code page: a document holding
    // characters it lacks is read, from here on, as its 8-bit copy. The
    // written fields are still taken from the text as it was.
    const TextRange original = m_leitor.ArquivoRange();
    const bool narrowed = !holdsInAnsi && !HoldsInAnsi(original.View());
    if (narrowed) m_leitor.SetArquivo(Widen(Narrow(original.View())));
    const TextRange document = m_leitor.ArquivoRange();
    const NarrowedPlaces places(original, narrowed);
    NFe().Det.Clear();
    {
        ItemRegion items(document, narrowed ? std::nullopt : firstCr);
        int index = 0;
        for (TextRange item = items.Next(); item.size != 0; item = items.Next()) {
            const std::int32_t number = ItemNumber(item.View(), m_aspas);
            m_leitor.SetArquivo(std::move(item));
            const TextView prod = ReadItem(index, number);

            // The written fields, located in the item's text and kept as
            // places in the document's; an item that is not a piece of the
            // document keeps copies of them as it was read.
            const TextRange& read = m_leitor.ArquivoRange();
            // A field the reader reads as empty may still hold the CR LF
            // pairs it dropped: the places are compared in the document.
            const auto written = [&](std::size_t begin, std::size_t end) {
                const auto from = items.DocumentPlace(read, begin, false);
                const auto to = items.DocumentPlace(read, end, true);
                if (!from || !to) {
                    if (end <= begin) return WrittenRanges::Range{};
                    return m_written.Copy(TextView(read.text->Get()).substr(begin, end - begin));
                }
                if (*to <= *from) return WrittenRanges::Range{};
                if (!narrowed) return m_written.InDocument(*from, *to);
                const std::size_t at = places.Original(*from);
                return m_written.Copy(
                    original.View().substr(at - original.begin, places.Original(*to) - at));
            };
            const auto field = [&](const std::optional<TextRange>& group, TextView name) {
                const auto place = group ? group->FindField(name) : std::nullopt;
                return place ? written(place->contentBegin, place->endTag) : WrittenRanges::Range{};
            };
            const auto prodGroup = prod.empty() ? std::nullopt : RangeOfView(read, prod);
            const ItemNumberPlace numberAt = ItemNumberText(read.View());
            m_written.items.push_back(
                {written(read.begin + numberAt.begin, read.begin + numberAt.end),
                 field(prodGroup, u"cEAN"), field(prodGroup, u"cEANTrib")});
            ++index;
        }
    }
    m_leitor.SetArquivo(document);
    if (narrowed) m_written.LetDocumentGo();
    return narrowed;
}

TextView TNFeR::ReadItem(int index, std::int32_t number) {
    m_itemTag.assign(u"det nItem=");
    m_itemTag += m_aspas;
    m_itemTag += IntToText(number);
    m_itemTag += m_aspas;
    const TextView tag = m_itemTag;
    // An nItem written otherwise ("01", "+1", " 1") does not rebuild into its
    // own start tag. The item is then taken as the one det group of its text,
    // rather than from whatever group level 1 still holds (the previous
    // item's, whose data it would repeat).
    if (m_leitor.rExtrai(1, tag, u"det", 1).empty()) m_leitor.rExtrai(1, u"det"_tag);

    TDetCollectionItem& det = NFe().Det.Add();
    det.Prod.nItem = index + 1;
    det.infAdProd = m_leitor.FieldText(TTipoCampo::tcStr, u"infAdProd"_tag);

    const TextView prod = m_leitor.rExtrai(2, u"prod"_tag);
    const bool ownProd = !prod.empty();
    ReadProd(det.Prod);
    // Without a prod of its own, level 2 still holds the previous item's
    // group, whose sub-groups are not this item's.
    if (ownProd) ReadProdSubgroups(det.Prod);
    ReadImposto(det);
    return prod;
}

void TNFeR::ReadProd(TProd& Prod) {
    using enum TTipoCampo;
    TLeitor& l = m_leitor;
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands

    Prod.cProd = l.FieldText(tcStr, u"cProd"_tag);
    Prod.cEAN = l.FieldText(tcStr, u"cEAN"_tag);
    Prod.xProd = l.FieldText(tcStr, u"xProd"_tag);
    Prod.NCM = l.FieldText(tcStr, u"NCM"_tag);
    Prod.CEST = l.FieldText(tcStr, u"CEST"_tag);
    if (NFe().infNFe.Versao() >= 4) {
        Prod.indEscala = StrToIndEscala(ok, l.FieldText(tcStr, u"indEscala"_tag));
        Prod.CNPJFab = l.FieldText(tcStr, u"CNPJFab"_tag);
        Prod.cBenef = l.FieldText(tcStr, u"cBenef"_tag);
    }
    Prod.EXTIPI = l.FieldText(tcStr, u"EXTIPI"_tag);
    Prod.CFOP = l.FieldText(tcEsp, u"CFOP"_tag);
    Prod.uCom = l.FieldText(tcStr, u"uCom"_tag);
    Prod.qCom = l.FieldAmount(tcDe4, u"qCom"_tag);
    Prod.vUnCom = l.FieldReal(tcDe10, u"vUnCom"_tag);
    Prod.vProd = l.FieldAmount(tcDe2, u"vProd"_tag);
    Prod.cEANTrib = l.FieldText(tcStr, u"cEANTrib"_tag);
    Prod.uTrib = l.FieldText(tcStr, u"uTrib"_tag);
    Prod.qTrib = l.FieldAmount(tcDe4, u"qTrib"_tag);
    Prod.vUnTrib = l.FieldReal(tcDe10, u"vUnTrib"_tag);
    Prod.vFrete = l.FieldAmount(tcDe2, u"vFrete"_tag);
    Prod.vSeg = l.FieldAmount(tcDe2, u"vSeg"_tag);
    Prod.vDesc = l.FieldAmount(tcDe2, u"vDesc"_tag);
    Prod.vOutro = l.FieldAmount(tcDe2, u"vOutro"_tag);
    // Read as a number: the code is its decimal text, "0" when absent.
    Prod.IndTot = StrToindTot(ok, l.rCampo(tcDe2, u"indTot"_tag).AsString());
    Prod.xPed = l.FieldText(tcStr, u"xPed"_tag);
    Prod.nItemPed = l.FieldText(tcStr, u"nItemPed"_tag);
    Prod.nRECOPI = l.FieldText(tcStr, u"nRECOPI"_tag);
    Prod.nFCI = l.FieldText(tcStr, u"nFCI"_tag);
}

}  // namespace quorbel
