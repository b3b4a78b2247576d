/*
 * Keeps each field's raw text as a range, either into the shared document text or into an
 * append-only copy buffer. Reset binds a document, and LetDocumentGo moves every document range
 * into the buffer before releasing it, so Raw keeps working afterwards.
 */
#include "nfe/written_ranges.h"

#include <functional>
#include <utility>

namespace quorbel {

void WrittenRanges::Reset(std::shared_ptr<const IndexedText> document) {
    items.clear();
    dhEmi = {};
    dEmi = {};
    m_document = std::move(document);
    m_copies.clear();
}

TextView WrittenRanges::Raw(const Range& range) const {
    if (range.size == 0) return {};
    // The copied flag decides which text begin indexes.
    const TextView text = range.copied ? TextView(m_copies) : TextView(m_document->Get());
    return text.substr(range.begin, range.size);
}

WrittenRanges::Range WrittenRanges::InDocument(std::size_t begin, std::size_t end) const {
    // A missing document, a reversed span or an overlong span gives the empty range, which Raw
    // answers without touching m_document.
    if (!m_document || end <= begin || end > m_document->Get().size()) return {};
    return {begin, end - begin, false};
}

WrittenRanges::Range WrittenRanges::Copy(TextView raw) {
    if (raw.empty()) return {};
    const Range range{m_copies.size(), raw.size(), true};
    m_copies.append(raw);
    return range;
}

void WrittenRanges::LetDocumentGo() {
    // Each range is copied while m_document is still held. Appending leaves earlier copies'
    // offsets intact.
    const auto keep = [&](Range& range) {
        if (!range.copied) range = Copy(Raw(range));
    };
    for (Item& item : items) {
        keep(item.nItem);
        keep(item.cEAN);
        keep(item.cEANTrib);
    }
    keep(dhEmi);
    keep(dEmi);
    m_document.reset();
}

std::optional<TextRange> RangeOfView(const TextRange& text, TextView view) {
    const TextView whole = text.text->Get();
    // std::less orders unrelated pointers totally, which plain < does not guarantee.
    const std::less<const char16_t*> before;
    if (before(view.data(), whole.data()) ||
        before(whole.data() + whole.size(), view.data() + view.size()))
        return std::nullopt;
    return TextRange{text.text, static_cast<std::size_t>(view.data() - whole.data()), view.size()};
}

}  // namespace quorbel
