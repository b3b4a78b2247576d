// Where the tags of a text stand, grouped by name, so that looking for a
// start or end tag in a large text costs a lookup instead of a pass over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text.h"

namespace quorbel {

class TagPositions {
public:
    // Names compared exactly, or without regard to ASCII letter case.
    explicit TagPositions(bool ignoreAsciiCase) : m_ignoreCase(ignoreAsciiCase) {}

    // Indexes every "<" of `text`, at `tagStarts` (all of them, in order),
    // by the characters after it. The text itself is not kept: pass the
    // same, unchanged, to Find. A text beyond 32-bit positions is not
    // indexed and takes plain searches.
    void Build(TextView text, const std::vector<std::uint32_t>& tagStarts);
    bool Built() const { return m_built; }

    // text.substr(0, limit).find(needle, from), letter case ignored if so
    // made. A needle that starts with "<" and has three characters more is
    // looked up; any other takes a plain search.
    std::size_t Find(TextView text, TextView needle, std::size_t from, std::size_t limit) const;

private:
    // Key of the tag at `at` (a "<"); false when the text ends too soon.
    bool KeyAt(TextView text, std::size_t at, std::uint32_t& key) const;
    bool Matches(TextView candidate, TextView needle) const;
    std::size_t PlainFind(TextView text, TextView needle, std::size_t from,
                          std::size_t limit) const;
    std::size_t BucketOf(std::uint32_t key) const { return key >> (32 - m_bucketBits); }

    struct Tag {
        std::uint32_t key;
        std::uint32_t at;
    };
    bool m_ignoreCase;
    bool m_built = false;
    int m_bucketBits = 1;
    // The tags by bucket of their key (about two tags a bucket), each bucket
    // in the order of the text:
    // bucket b holds m_tags[m_bucketStart[b]] up to m_tags[m_bucketStart[b + 1]].
    std::vector<Tag> m_tags;
    std::vector<std::uint32_t> m_bucketStart;
};

// A text that the tag reader searches many times, with its two indexes made
// on first use: exact names for groups, names in any letter case for fields.
class IndexedText {
public:
    explicit IndexedText(Text text) : m_text(std::move(text)) {}

    const Text& Get() const { return m_text; }
    const TagPositions& Groups() const;
    const TagPositions& Fields() const;

private:
    // Where the text has a "<": found once for both indexes.
    const std::vector<std::uint32_t>& TagStarts() const;
    void Index(TagPositions& index) const;

    Text m_text;
    mutable std::vector<std::uint32_t> m_tagStarts;
    mutable bool m_tagStartsFound = false;
    mutable TagPositions m_groups{false};
    mutable TagPositions m_fields{true};
};

// A piece of an indexed text: a level of the tag reader or its group. Pieces
// of one text share its indexes, so a group cut from a level is searched
// without indexing it again.
struct TextRange {
    std::shared_ptr<const IndexedText> text;
    std::size_t begin = 0;
    std::size_t size = 0;

    TextView View() const { return TextView(text->Get()).substr(begin, size); }
    // View().substr(0, limit).find(needle, from) for a group's tag.
    std::size_t FindGroupTag(TextView needle, std::size_t from, std::size_t limit) const;
    // The first needle in View(), letter case ignored, for a field's tag.
    std::size_t FindFieldTag(TextView needle) const;
};

}  // namespace quorbel
