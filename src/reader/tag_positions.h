// Where the tags of a text stand, by name, so that looking for a start or end
// tag in a large text costs a lookup instead of a pass over it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/text.h"
#include "reader/tag_key.h"

namespace quorbel {

namespace tag_names {

// What ends a tag's name: a blank (any character up to the space), "/", ":",
// "<" or ">". No ASCII letter is among them, so a name ends at the same place
// in any letter case.
inline constexpr std::uint64_t kNameEnds = ((std::uint64_t{1} << 33) - 1) |
                                           (std::uint64_t{1} << '/') | (std::uint64_t{1} << ':') |
                                           (std::uint64_t{1} << '<') | (std::uint64_t{1} << '>');

constexpr bool IsNameEnd(char16_t c) { return c < 64 && ((kNameEnds >> c) & 1) != 0; }

// Four characters as one 64-bit word.
inline std::uint64_t FourAt(const char16_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The same characters, four at a time (names are short).
inline bool SameChars(const char16_t* a, const char16_t* b, std::size_t size) {
    if (size < 4) {
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    for (std::size_t i = 0; i + 4 < size; i += 4)
        if (FourAt(a + i) != FourAt(b + i)) return false;
    return FourAt(a + size - 4) == FourAt(b + size - 4);
}

}  // namespace tag_names

// Names interned once each: an id per distinct name, found again by its
// hash and text.
class NameTable {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    void Clear(std::size_t expected);
    // The id of `name` (its hash given), kNone when absent. With
    // `ignoreCase`, of a name that differs from it in ASCII letter case at
    // most, the hash being the same for both.
    template <bool ignoreCase>
    std::uint32_t Find(TextView name, std::uint32_t hash) const;
    // Adds `name`, absent so far; its new id.
    std::uint32_t Add(TextView name, std::uint32_t hash);
    std::size_t Size() const { return m_names.size(); }
    // The interned names' characters, and where a name's lie among them:
    // good until the next Add.
    const char16_t* Chars() const { return m_chars.data(); }
    std::uint32_t OffsetOf(std::uint32_t id) const { return m_names[id].offset; }
    std::uint32_t HashAt(std::uint32_t id) const { return m_names[id].hash; }
    TextView NameAt(std::uint32_t id) const {
        return TextView(m_chars).substr(m_names[id].offset, m_names[id].size);
    }

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t hash;
    };
    std::size_t SlotOf(std::uint32_t hash) const { return (hash * 0x9E3779B1u) >> m_shift; }
    void Grow();

    Text m_chars;
    std::vector<Entry> m_names;
    // Ids by slot, kNone where free; a power of two, never more than half
    // full.
    std::vector<std::uint32_t> m_slots;
    int m_shift = 32;
};

// The names and forms of tags met by the indexes of one thread.
struct TagVocabulary;
// The program's keys by name, for one thread's indexes.
struct KeyIndex;

class TagPositions {
public:
    // Indexes every "<" of `text` by the tag it starts: whether an end tag
    // ("</"), its name (what follows up to a blank, ">", "/", ":" or "<"),
    // and the character after the name. Each spelling of a name is interned
    // once, and each form of a spelling, and of a name in any letter case
    // (start or end tag, the character after it), keeps its places in the
    // order of the text, so that exact searches and searches in any letter
    // case are both a lookup. The
    // text itself is not kept: pass the same, unchanged, to the searches. A
    // text beyond 32-bit positions is not indexed and takes plain searches.
    void Build(TextView text);
    // The same from the places of every "<" of the text, in increasing
    // order, found already (as the loader's well-formedness pass finds
    // them): the text is not searched for them again.
    void Build(TextView text, std::vector<std::uint32_t> tagStarts);
    bool Built() const { return m_built; }

    // text.substr(0, limit).find(needle, from), letter case ignored when
    // asked. A needle that starts with "<" is looked up; any other takes a
    // plain search.
    std::size_t Find(TextView text, TextView needle, std::size_t from, std::size_t limit,
                     bool ignoreCase) const;

    // Calls visit(place) for every "<" of the text (in no particular order);
    // false, visiting nothing, when the text is not indexed.
    template <class Visit>
    bool VisitTagStarts(Visit&& visit) const {
        if (!m_built) return false;
        for (std::size_t i = 0; i < m_tagCount; ++i) visit(std::size_t{m_places[i]});
        return true;
    }

    // Calls visit(endTag, closing, first, last) for each form of a name in
    // any letter case (the empty name too), the places of its tags being
    // [first, last) in the order of the text; closing is the character after
    // the name, or past 0xFFFF when the text ends there. False, visiting
    // nothing, when the text is not indexed.
    template <class Visit>
    bool VisitFormsOf(TextView name, Visit&& visit) const {
        if (!m_built) return false;
        for (std::uint32_t f = FormsOf(name, true); f != NameTable::kNone; f = m_forms[f].next) {
            const Form& form = m_forms[f];
            visit(form.endTag, form.closing, m_places.get() + form.first,
                  m_places.get() + form.last);
        }
        return true;
    }

    // A tag name looked up once for the searches of its start and end tags.
    // It holds a view of the name given: use it while that name lives.
    class Name {
    public:
        // Whether no tag of the text has this name, whatever follows it.
        bool AbsentFromText() const { return m_indexed && m_forms == NameTable::kNone; }
        std::size_t Size() const { return m_text.size(); }

    private:
        friend class TagPositions;
        TextView m_text;
        std::uint32_t m_forms = NameTable::kNone;
        // Its forms "<name>" and "</name>", the ones fields are read by.
        std::uint32_t m_startForm = NameTable::kNone;
        std::uint32_t m_endForm = NameTable::kNone;
        // Looked up in any letter case and held by the text: its fields are
        // taken from the walk of their group, by its two forms above.
        bool m_byName = false;
        bool m_ignoreCase = false;
        // Looked up in the index; otherwise searched as text.
        bool m_indexed = false;
    };
    Name Lookup(TextView name, bool ignoreCase) const {
        // The reader asks for the same names, each written once in its code,
        // again and again: a name whose text lies where it lay last time, and
        // reads the same, is answered as then.
        if (m_built && !m_remembered.empty() && !name.empty() && name.size() <= kRememberedSize) {
            const std::size_t slot = RememberedSlot(name);
            for (std::size_t way = 0; way < 2; ++way) {
                const Remembered& remembered = m_remembered[slot + way];
                if (remembered.data == name.data() && remembered.size == name.size() &&
                    remembered.ignoreCase == ignoreCase &&
                    tag_names::SameChars(remembered.chars.data(), name.data(), name.size())) {
                    Name result;
                    result.m_text = name;
                    result.m_forms = remembered.forms;
                    result.m_startForm = remembered.startForm;
                    result.m_endForm = remembered.endForm;
                    result.m_byName = remembered.byName;
                    result.m_ignoreCase = ignoreCase;
                    result.m_indexed = remembered.indexed;
                    return result;
                }
            }
        }
        return LookupAndRemember(name, ignoreCase);
    }
    // The same for a name of the reader's code, remembered in its key's slot:
    // good until the next look-up of a key.
    const Name& Lookup(const TagKey& key, bool ignoreCase) const {
        const std::size_t slot = std::size_t{key.Number()} * 2 + (ignoreCase ? 1 : 0);
        if (slot < m_keySlots.size())
            if (const std::uint32_t at = m_keySlots[slot]; at < kKeyInText) return m_keyNames[at];
        return LookupKey(key, ignoreCase, slot);
    }

    // Where a group's field stands: the first "<name>" and the first
    // "</name>" in [from, limit), the name looked up in any letter case; npos
    // where absent. Without a start tag the end tag may go unsought. A tag
    // counts only when it ends by limit.
    struct FieldTags {
        std::size_t start;
        std::size_t end;
    };
    FieldTags FindFieldTags(TextView text, const Name& name, std::size_t from,
                            std::size_t limit) const {
        if (name.AbsentFromText()) return {TextView::npos, TextView::npos};
        if (!name.m_byName || !WalkGroup(from, limit)) {
            // Without a start tag there is no field, whatever its end tag.
            const std::size_t start = FindTag(text, name, false, u'>', from, limit);
            if (start == TextView::npos) return {start, start};
            return {start, FindTag(text, name, true, u'>', from, limit)};
        }
        const std::size_t size = name.m_text.size();
        limit = std::min(limit, text.size());
        const auto placeOf = [&](std::uint32_t form, std::size_t tagSize) {
            if (!WalkMet(form)) return TextView::npos;
            const std::size_t at = m_fieldPlace[form];
            return at + tagSize <= limit ? at : TextView::npos;
        };
        return {placeOf(name.m_startForm, size + 2), placeOf(name.m_endForm, size + 3)};
    }
    // Whether the group [from, limit) was the last walked and has no
    // "<name>": its field is then absent, without a search.
    bool WalkedWithout(const Name& name, std::size_t from, std::size_t limit) const {
        return name.m_byName && m_walkDone && from == m_walkFrom && limit == m_walkLimit &&
               !WalkMet(name.m_startForm);
    }
    // Find of "<" + name + closings[0] ("</" for an end tag), failing that of
    // the tag with closings[1], and so on. Groups are mostly found by their
    // first form, "<name>" or "</name>": that one is looked up here.
    std::size_t FindTag(TextView text, const Name& name, bool endTag, TextView closings,
                        std::size_t from, std::size_t limit) const {
        if (!name.m_indexed || closings.empty() || closings[0] != u'>')
            return FindTagInForms(text, name, endTag, closings, from, limit);
        if (const std::size_t at = FindTag(text, name, endTag, u'>', from, limit);
            at != TextView::npos)
            return at;
        return FindTagInForms(text, name, endTag, closings.substr(1), from, limit);
    }

    // FindTag with one closing character.
    std::size_t FindTag(TextView text, const Name& name, bool endTag, char16_t closing,
                        std::size_t from, std::size_t limit) const {
        if (!name.m_indexed || !tag_names::IsNameEnd(closing))
            return FindTagAsText(text, name, endTag, TextView(&closing, 1), from, limit);
        const std::uint32_t form = closing == u'>' ? (endTag ? name.m_endForm : name.m_startForm)
                                                   : FormOf(name.m_forms, endTag, closing);
        if (form == NameTable::kNone) return TextView::npos;
        const std::size_t i = FirstAtOrAfter(form, from);
        const std::size_t size = name.m_text.size() + (endTag ? 3 : 2);
        if (i < m_forms[form].last && m_places[i] + size <= std::min(limit, text.size()))
            return m_places[i];
        return TextView::npos;
    }

private:
    Name LookupAndRemember(TextView name, bool ignoreCase) const;
    [[gnu::noinline]] const Name& LookupKey(const TagKey& key, bool ignoreCase,
                                            std::size_t slot) const;
    // Records, for each name in any letter case, the first "<name>" and
    // "</name>" that start in [from, limit), once the same group is asked
    // for a fifth field in a row: a group read for a few fields only (an
    // item's det or imposto, the product's barcodes looked at again) is
    // cheaper searched. False, recording nothing, until then, and for a
    // group of too many tags: its fields are searched one by one.
    bool WalkGroup(std::size_t from, std::size_t limit) const {
        if (from == m_walkFrom && limit == m_walkLimit) {
            if (m_walkDone || m_walkTried) return m_walkDone;
            if (++m_walkAsked < kFieldsBeforeWalk) return false;
            return WalkNewGroup(from, limit);
        }
        m_walkFrom = from;
        m_walkLimit = limit;
        m_walkDone = m_walkTried = false;
        m_walkAsked = 0;
        return false;
    }
    bool WalkNewGroup(std::size_t from, std::size_t limit) const;
    // FindTag of several closings, out of line.
    std::size_t FindTagInForms(TextView text, const Name& name, bool endTag, TextView closings,
                               std::size_t from, std::size_t limit) const;
    // Whether the last walk met a tag of this field's form (kNone: none).
    bool WalkMet(std::uint32_t form) const {
        return form != NameTable::kNone && m_fieldWalk[form] == m_walkNumber;
    }
    // Marks the keys of the program whose names the text holds: a key whose
    // name the text lacks is answered without a look-up of its own.
    void ResolveKeys(const KeyIndex& keys);
    static std::size_t PlainFind(TextView text, TextView needle, std::size_t from,
                                 std::size_t limit, bool ignoreCase);
    // FindTag by plain searches for each whole tag.
    [[gnu::noinline]] std::size_t FindTagAsText(TextView text, const Name& name, bool endTag,
                                                TextView closings, std::size_t from,
                                                std::size_t limit) const;
    // Find of a needle that is "<" or "</" and the start of a name.
    std::size_t FindNamePrefix(TextView needle, bool endTag, TextView prefix, std::size_t from,
                               std::size_t limit, bool ignoreCase) const;
    // The first form of `name`, as written or in any letter case; kNone
    // when the text has no such name.
    std::uint32_t FormsOf(TextView name, bool ignoreCase) const;
    // The form of the name whose forms start at `forms`; kNone when absent.
    std::uint32_t FormOf(std::uint32_t forms, bool endTag, std::uint32_t closing) const {
        for (std::uint32_t f = forms; f != NameTable::kNone; f = m_forms[f].next)
            if (m_forms[f].closing == closing && m_forms[f].endTag == endTag) return f;
        return NameTable::kNone;
    }
    // Index into m_places of the form's first place at or after `from` (its
    // end when none is).
    std::size_t FirstAtOrAfter(std::uint32_t form, std::size_t from) const {
        const Form& here = m_forms[form];
        const std::size_t first = here.first;
        const std::size_t last = here.last;
        const auto before = [&](std::size_t i) { return m_places[i] < from; };
        // Every place before the last stop lying before `from`, the answer is at
        // or after that stop.
        std::size_t i = first;
        if (here.lastStop > first && before(here.lastStop - 1)) i = here.lastStop;
        // A few steps, then a binary search over what is left.
        for (int steps = 0; i < last && before(i); ++i) {
            if (++steps == 4) {
                const std::uint32_t* const rest =
                    std::partition_point(m_places.get() + i, m_places.get() + last,
                                         [&](std::uint32_t at) { return at < from; });
                i = static_cast<std::size_t>(rest - m_places.get());
                break;
            }
        }
        here.lastStop = static_cast<std::uint32_t>(i);
        return i;
    }

    // One form of a name: start or end tag, and the character after the
    // name (kTextEnd when the text ends there). Its places are
    // m_places[first] up to m_places[last], in the order of the text. The
    // reading goes forward through the text, so a form's next search mostly
    // starts just past where its last one stopped: a step or two instead of
    // a binary search.
    static constexpr std::uint32_t kTextEnd = 0x10000;
    struct Form {
        std::uint32_t next = NameTable::kNone;  // the name's next form
        std::uint32_t closing = 0;
        bool endTag = false;
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        mutable std::uint32_t lastStop = 0;
    };

    bool m_built = false;
    std::size_t m_tagCount = 0;
    // Names as written, each with its name in any letter case, and the forms
    // they were met in: those of this text and of the texts indexed before it
    // on the same thread, which mostly share them.
    std::shared_ptr<const TagVocabulary> m_vocab;
    // For each spelling and each name of the vocabulary, the first of its
    // forms in this text (kNone for one the text lacks). A name written one
    // way only shares its forms with that spelling; the forms of a name
    // written in several ways gather the places of every way.
    std::vector<std::uint32_t> m_spellingForms;
    std::vector<std::uint32_t> m_nameForms;
    // The spellings this text has, so that what goes over them costs what
    // the text holds, not what the vocabulary does.
    std::vector<std::uint32_t> m_spellings;
    // This text's forms: those of its spellings, in the order first met, then
    // those gathered for its names written in several ways.
    std::vector<Form> m_forms;
    // Every tag's place, grouped by the form of its spelling (all the tags,
    // once each, in the first m_tagCount), then again by the form of its
    // name for names written in several ways. Not a vector: made for
    // every text and written whole, it is not filled with zeros first.
    std::unique_ptr<std::uint32_t[]> m_places;
    // Names looked up lately, by where their text lay, in pairs of slots
    // (the later name first); Lookup tells whether the text there still reads
    // the same.
    static constexpr std::size_t kRememberedSize = 16;
    static constexpr std::size_t kRememberedCount = 128;  // 2^(64 - 57)
    struct Remembered {
        const char16_t* data = nullptr;
        std::uint32_t size = 0;
        bool ignoreCase = false;
        bool indexed = false;
        std::uint32_t forms = NameTable::kNone;
        std::uint32_t startForm = NameTable::kNone;
        std::uint32_t endForm = NameTable::kNone;
        bool byName = false;
        std::array<char16_t, kRememberedSize> chars{};
    };
    mutable std::vector<Remembered> m_remembered;
    // Names of the reader's code looked up in this text: by key, where its
    // name lies in m_keyNames; before its first look-up, kKeyInText plus the
    // id of its spelling (as written) or of its name (any letter case) when
    // the text holds it, kNone when it is to be looked up by its text. Slot 0
    // of m_keyNames is a name the text lacks.
    static constexpr std::uint32_t kKeyInText = 0x80000000u;
    mutable std::vector<std::uint32_t> m_keySlots;
    mutable std::vector<Name> m_keyNames;
    // A key's name while the text is not indexed.
    mutable Name m_unindexedKey;
    // The tag FindTagAsText searches for.
    mutable Text m_needle;

    // Every tag in the order of the text: its place and, for "<name>" and
    // "</name>", its field: the form of its name in any letter case (kNone
    // for other tags).
    std::vector<std::uint32_t> m_tagStarts;
    std::unique_ptr<std::uint32_t[]> m_tagFields;
    // The last group walked: by field, the first place met and the walk
    // that met it.
    mutable std::vector<std::uint32_t> m_fieldPlace;
    mutable std::vector<std::uint32_t> m_fieldWalk;
    mutable std::uint32_t m_walkNumber = 0;
    mutable std::size_t m_walkFrom = TextView::npos;
    mutable std::size_t m_walkLimit = 0;
    mutable bool m_walkDone = false;
    mutable bool m_walkTried = false;
    // Fields the group was asked for before its walk; measured: walking on
    // the second, third, fourth, seventh or eleventh costs more.
    mutable int m_walkAsked = 0;
    static constexpr int kFieldsBeforeWalk = 4;
    static std::size_t RememberedSlot(TextView name) {
        // The names lie close together among the program's constants: a
        // multiplicative hash spreads them over the slots.
        const std::uint64_t key = reinterpret_cast<std::uintptr_t>(name.data()) ^ name.size();
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 57) & ~std::size_t{1};
    }
};

// A text that the tag reader searches many times, with its index made on
// first use.
class IndexedText {
public:
    explicit IndexedText(Text text) : m_text(std::move(text)) {}
    // Indexed at once, from the places of every "<" of the text (see
    // TagPositions::Build).
    IndexedText(Text text, std::vector<std::uint32_t> tagStarts) : m_text(std::move(text)) {
        m_tags.Build(m_text, std::move(tagStarts));
    }

    const Text& Get() const { return m_text; }
    const TagPositions& Tags() const {
        if (!m_tags.Built()) m_tags.Build(m_text);
        return m_tags;
    }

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

    // A name looked up in the text's index, for the searches below.
    TagPositions::Name TagName(TextView name, bool ignoreCase) const {
        return text->Tags().Lookup(name, ignoreCase);
    }
    const TagPositions::Name& TagName(const TagKey& key, bool ignoreCase) const {
        return text->Tags().Lookup(key, ignoreCase);
    }
    // FindGroupTag of "<" + name + closings[0] ("</" for an end tag), failing
    // that of the tag with closings[1]...; letter case ignored as the name was
    // looked up.
    std::size_t FindTag(const TagPositions::Name& name, bool endTag, TextView closings,
                        std::size_t from, std::size_t limit) const {
        return FindTagWith(name, endTag, closings, from, limit);
    }
    // The same with one closing character.
    std::size_t FindTag(const TagPositions::Name& name, bool endTag, char16_t closing,
                        std::size_t from, std::size_t limit) const {
        return FindTagWith(name, endTag, closing, from, limit);
    }

    // Where the tag reader takes the field `name` of this group from: its
    // first start tag "<name>" and the group's first end tag "</name>", letter
    // case ignored, wherever that end tag lies. Offsets are the text's own;
    // none when either tag is absent. The field has text when endTag lies
    // past contentBegin.
    struct FieldPlace {
        std::size_t contentBegin = 0;
        std::size_t endTag = 0;
    };
    std::optional<FieldPlace> FindField(TextView name) const {
        return FindField(TagName(name, true));
    }
    // Whether the group is known, from its walk, to lack the field.
    bool WalkedWithout(const TagPositions::Name& name) const {
        return text->Tags().WalkedWithout(name, begin, begin + size);
    }
    // The same for a name looked up in any letter case.
    std::optional<FieldPlace> FindField(const TagPositions::Name& name) const {
        // The end tag is looked for from the start of the group, not from the field.
        const auto tags = text->Tags().FindFieldTags(text->Get(), name, begin, begin + size);
        if (tags.start == TextView::npos || tags.end == TextView::npos) return std::nullopt;
        return FieldPlace{tags.start + name.Size() + 2, tags.end};
    }

private:
    template <class Closings>
    std::size_t FindTagWith(const TagPositions::Name& name, bool endTag, Closings closings,
                            std::size_t from, std::size_t limit) const {
        limit = std::min(limit, size);
        if (from > limit) return TextView::npos;
        const auto at =
            text->Tags().FindTag(text->Get(), name, endTag, closings, begin + from, begin + limit);
        return at == TextView::npos ? at : at - begin;
    }
};

// A text of its own as a range over the whole of it.
TextRange WholeText(Text text);
// The same, indexed from the places of every "<" of the text.
TextRange WholeText(Text text, std::vector<std::uint32_t> tagStarts);

}  // namespace quorbel
