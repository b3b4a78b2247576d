#include "reader/tag_positions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "core/ascii.h"

namespace quorbel {
namespace {

// The same tag, letter case ignored if asked. Tags are mostly written as
// looked for: each character is compared as it stands first.
bool Matches(TextView candidate, TextView needle, bool ignoreCase) {
    if (candidate.size() != needle.size()) return false;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        const char16_t a = candidate[i];
        const char16_t b = needle[i];
        if (a != b && (!ignoreCase || UpperAsciiChar(a) != UpperAsciiChar(b))) return false;
    }
    return true;
}

// Where the text has a "<", found a stretch at a time and kept in 32 bits.
std::vector<std::uint32_t> TagStartsOf(TextView text) {
    constexpr std::size_t kStretch = 1 << 16;
    std::vector<std::uint32_t> starts;
    std::vector<std::size_t> found;
    for (std::size_t from = 0; from < text.size(); from += kStretch) {
        found.clear();
        AppendPositions(text.substr(from, kStretch), u'<', found);
        for (const std::size_t at : found) starts.push_back(static_cast<std::uint32_t>(from + at));
    }
    return starts;
}

}  // namespace

bool TagPositions::KeyAt(TextView text, std::size_t at, std::uint32_t& key) {
    // A tag is known by the three characters after its "<", upper-cased:
    // cheap to take, and few tags of a group share them.
    if (at + 3 >= text.size()) return false;
    std::uint64_t k = 0;
    for (std::size_t i = 1; i <= 3; ++i) k = k << 16 | UpperAsciiChar(text[at + i]);
    key = static_cast<std::uint32_t>((k * 0x9E3779B97F4A7C15ull) >> 32);
    return true;
}

void TagPositions::Build(TextView text) {
    m_built = false;
    if (text.size() > UINT32_MAX) return;
    const std::vector<std::uint32_t> tagStarts = TagStartsOf(text);
    // A counting sort by bucket, stable, so each bucket keeps the order of
    // the text; the keys are taken twice rather than held. A "<" too near
    // the end for a key cannot start a needle long enough to have one: it is
    // left out.
    // About two tags a bucket, and 4096 buckets at the most: a document's
    // tags have a few hundred names, and fewer keys, so a table sized by its
    // count of tags (1 MB for a 1.5 MB document) would be mostly empty
    // memory, touched for nothing. A text with many more keys has them share
    // buckets: longer walks, the same answers.
    m_bucketBits = std::clamp(static_cast<int>(std::bit_width(tagStarts.size())) - 1, 1, 12);
    m_buckets.assign((std::size_t{1} << m_bucketBits) + 1, Bucket{});
    std::uint32_t key = 0;
    for (const std::uint32_t at : tagStarts)
        if (KeyAt(text, at, key)) ++m_buckets[BucketOf(key) + 1].start;
    for (std::size_t b = 1; b < m_buckets.size(); ++b) m_buckets[b].start += m_buckets[b - 1].start;
    m_tags.resize(m_buckets.back().start);
    for (const std::uint32_t at : tagStarts)
        if (KeyAt(text, at, key)) m_tags[m_buckets[BucketOf(key)].start++] = {at};
    // Each start now stands where the next bucket begins: shift them back.
    for (std::size_t b = m_buckets.size() - 1; b > 0; --b) m_buckets[b].start = m_buckets[b - 1].start;
    m_buckets[0].start = 0;
    for (Bucket& bucket : m_buckets) bucket.lastStop = bucket.start;
    m_built = true;
}

std::size_t TagPositions::PlainFind(TextView text, TextView needle, std::size_t from,
                                    std::size_t limit, bool ignoreCase) {
    if (from > limit) return TextView::npos;
    if (!ignoreCase) return quorbel::Find(text.substr(0, limit), needle, from);
    for (std::size_t at = from; at + needle.size() <= limit; ++at)
        if (Matches(text.substr(at, needle.size()), needle, true)) return at;
    return TextView::npos;
}

inline std::span<const TagPositions::Tag> TagPositions::TagsFrom(std::uint32_t key,
                                                                 std::size_t from) const {
    const std::size_t bucket = BucketOf(key);
    const Tag* const last = m_tags.data() + m_buckets[bucket + 1].start;
    return {m_tags.data() + FirstAtOrAfter(bucket, from), last};
}

std::size_t TagPositions::Find(TextView text, TextView needle, std::size_t from,
                               std::size_t limit, bool ignoreCase) const {
    limit = std::min(limit, text.size());
    std::uint32_t key = 0;
    if (!m_built || needle.empty() || needle[0] != u'<' || !KeyAt(needle, 0, key))
        return PlainFind(text, needle, from, limit, ignoreCase);
    for (const Tag& tag : TagsFrom(key, from)) {
        if (tag.at + needle.size() > limit) break;
        if (Matches(text.substr(tag.at, needle.size()), needle, ignoreCase)) return tag.at;
    }
    return TextView::npos;
}

std::size_t TagPositions::FindFirstForm(TextView text, TextView stem, TextView closings,
                                       std::size_t from, std::size_t limit) const {
    std::uint32_t key = 0;
    if (!m_built || stem.empty() || stem[0] != u'<' || !KeyAt(stem, 0, key) || closings.size() > 4) {
        Text needle(stem);
        for (const char16_t closing : closings) {
            needle.resize(stem.size());
            needle += closing;
            if (const auto at = Find(text, needle, from, limit, false); at != TextView::npos) return at;
        }
        return TextView::npos;
    }
    // The stem holds the three characters the key is made of: every form
    // lies in the stem's bucket. The first place of each form is noted on
    // the way; the first form found ends the walk.
    limit = std::min(limit, text.size());
    std::array<std::size_t, 4> first;
    first.fill(TextView::npos);
    for (const Tag& tag : TagsFrom(key, from)) {
        if (tag.at + stem.size() + 1 > limit) break;
        if (text.substr(tag.at, stem.size()) != stem) continue;
        const char16_t closing = text[tag.at + stem.size()];
        for (std::size_t k = 0; k < closings.size(); ++k) {
            if (closing != closings[k] || first[k] != TextView::npos) continue;
            if (k == 0) return tag.at;
            first[k] = tag.at;
        }
    }
    for (std::size_t k = 0; k < closings.size(); ++k)
        if (first[k] != TextView::npos) return first[k];
    return TextView::npos;
}

std::size_t TagPositions::FirstAtOrAfter(std::size_t bucket, std::size_t from) const {
    const Bucket& here = m_buckets[bucket];
    const std::size_t first = here.start;
    const std::size_t last = m_buckets[bucket + 1].start;
    const auto before = [&](std::size_t i) { return m_tags[i].at < from; };
    // Every tag before the last stop lying before `from`, the answer is at
    // or after that stop.
    std::size_t i = first;
    if (here.lastStop > first && before(here.lastStop - 1)) i = here.lastStop;
    // A few steps, then a binary search over what is left.
    for (int steps = 0; i < last && before(i); ++i) {
        if (++steps == 4) {
            const auto rest = std::partition_point(
                m_tags.begin() + static_cast<std::ptrdiff_t>(i), m_tags.begin() + static_cast<std::ptrdiff_t>(last),
                [&](const Tag& tag) { return tag.at < from; });
            i = static_cast<std::size_t>(rest - m_tags.begin());
            break;
        }
    }
    here.lastStop = static_cast<std::uint32_t>(i);
    return i;
}

const TagPositions& IndexedText::Tags() const {
    if (!m_tags.Built()) m_tags.Build(m_text);
    return m_tags;
}

std::size_t TextRange::FindGroupTag(TextView needle, std::size_t from, std::size_t limit) const {
    limit = std::min(limit, size);
    if (from > limit) return TextView::npos;
    const auto at = text->Tags().Find(text->Get(), needle, begin + from, begin + limit, false);
    return at == TextView::npos ? at : at - begin;
}

std::size_t TextRange::FindGroupTagForms(TextView stem, TextView closings, std::size_t from,
                                        std::size_t limit) const {
    limit = std::min(limit, size);
    if (from > limit) return TextView::npos;
    const auto at = text->Tags().FindFirstForm(text->Get(), stem, closings, begin + from, begin + limit);
    return at == TextView::npos ? at : at - begin;
}

std::size_t TextRange::FindFieldTag(TextView needle) const {
    const auto at = text->Tags().Find(text->Get(), needle, begin, begin + size, true);
    return at == TextView::npos ? at : at - begin;
}

TextRange WholeText(Text text) {
    const std::size_t size = text.size();
    return {std::make_shared<const IndexedText>(std::move(text)), 0, size};
}

}  // namespace quorbel
