// Where the tags of a text stand, grouped by name, so that looking for a
// start or end tag in a large text costs a lookup instead of a pass over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/text.h"

namespace quorbel {

class TagPositions {
public:
    // Indexes every "<" of `text` by the characters after it, their ASCII
    // letter case ignored, so that one index serves exact searches and
    // searches in any letter case. The text itself is not kept: pass the
    // same, unchanged, to Find. A text beyond 32-bit positions is not
    // indexed and takes plain searches.
    void Build(TextView text);
    bool Built() const { return m_built; }

    // text.substr(0, limit).find(needle, from), letter case ignored when
    // asked. A needle that starts with "<" and has three characters more is
    // looked up; any other takes a plain search.
    std::size_t Find(TextView text, TextView needle, std::size_t from, std::size_t limit,
                     bool ignoreCase) const;

    // Calls visit(place) for every "<" of the text (in no particular order)
    // that could start a tag of four characters or more; false, visiting
    // nothing, when the text is not indexed.
    template <class Visit>
    bool VisitTagStarts(Visit&& visit) const {
        if (!m_built) return false;
        for (const Tag& tag : m_tags) visit(std::size_t{tag.at});
        return true;
    }

    // The place Find(stem + closings[0]) gives, exactly; failing that, the
    // place of stem + closings[1], and so on (at most four closings): the
    // forms of one tag found in a single walk when they share their key.
    std::size_t FindFirstForm(TextView text, TextView stem, TextView closings, std::size_t from,
                              std::size_t limit) const;

private:
    // Key of the tag at `at` (a "<"); false when the text ends too soon.
    static bool KeyAt(TextView text, std::size_t at, std::uint32_t& key);
    static std::size_t PlainFind(TextView text, TextView needle, std::size_t from,
                                 std::size_t limit, bool ignoreCase);
    std::size_t BucketOf(std::uint32_t key) const { return key >> (32 - m_bucketBits); }
    // Index of the bucket's first tag placed at or after `from` (its end
    // when none is).
    std::size_t FirstAtOrAfter(std::size_t bucket, std::size_t from) const;

    // A tag's place; its key is not kept, since a bucket mostly holds tags
    // of a single key and comparing the text settles the others.
    struct Tag {
        std::uint32_t at;
    };
    // The tags of `key`'s bucket in the order of the text, from the first
    // placed at or after `from`; tags of other keys that share the bucket
    // are among them.
    std::span<const Tag> TagsFrom(std::uint32_t key, std::size_t from) const;

    bool m_built = false;
    int m_bucketBits = 1;
    // The tags by bucket of their key, each bucket in the order of the
    // text: bucket b holds m_tags[m_buckets[b].start] up to
    // m_tags[m_buckets[b + 1].start]. Each bucket keeps where its last search
    // stopped: the reading goes forward through the text, so its next search
    // mostly starts just past there, a step or two instead of a binary
    // search.
    struct Bucket {
        std::uint32_t start = 0;
        mutable std::uint32_t lastStop = 0;
    };
    std::vector<Tag> m_tags;
    std::vector<Bucket> m_buckets;
};

// A text that the tag reader searches many times, with its index made on
// first use.
class IndexedText {
public:
    explicit IndexedText(Text text) : m_text(std::move(text)) {}

    const Text& Get() const { return m_text; }
    const TagPositions& Tags() const;

private:
    Text m_text;
    mutable TagPositions m_tags;
};

// A piece of an indexed text: the text the tag reader reads, one of its
// levels or its group. Pieces of one text share its index, so a group cut
// from a level, or an item cut from a document, is searched without
// indexing it again.
struct TextRange {
    std::shared_ptr<const IndexedText> text;
    std::size_t begin = 0;
    std::size_t size = 0;

    TextView View() const { return TextView(text->Get()).substr(begin, size); }
    bool IsWholeText() const { return begin == 0 && size == text->Get().size(); }
    bool operator==(const TextRange& other) const = default;
    // View().substr(0, limit).find(needle, from) for a group's tag.
    std::size_t FindGroupTag(TextView needle, std::size_t from, std::size_t limit) const;
    // FindGroupTag of stem + closings[0], failing that of stem + closings[1]...
    std::size_t FindGroupTagForms(TextView stem, TextView closings, std::size_t from,
                                  std::size_t limit) const;
    // The first needle in View(), letter case ignored, for a field's tag.
    std::size_t FindFieldTag(TextView needle) const;
};

// A text of its own as a range over the whole of it.
TextRange WholeText(Text text);

}  // namespace quorbel
