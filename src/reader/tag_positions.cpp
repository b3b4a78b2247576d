#include "reader/tag_positions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/ascii.h"

namespace quorbel {
namespace {

constexpr std::size_t npos = TextView::npos;

using tag_names::FourAt;
using tag_names::IsNameEnd;
using tag_names::SameChars;

// A name's hash, taken four characters at a time (the last four overlapping
// the others when the length is no multiple of four), each character with
// its 0x20 bit set: an ASCII letter hashes alike in either case, so a name
// and its spellings in any letter case share their hash.
std::uint32_t HashOf(TextView name) {
    constexpr std::uint64_t kCaseBits = 0x0020002000200020ull;
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const std::size_t size = name.size();
    const char16_t* chars = name.data();
    std::uint64_t hash = size * kMultiplier;
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ (word | kCaseBits)) * kMultiplier;
        hash ^= hash >> 32;
    };
    if (size < 4) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < size; ++i) word |= std::uint64_t{chars[i]} << (16 * i);
        mix(word);
    } else {
        for (std::size_t i = 0; i + 4 < size; i += 4) mix(FourAt(chars + i));
        mix(FourAt(chars + size - 4));
    }
    return static_cast<std::uint32_t>(hash);
}

// The same text, letter case ignored if asked. Tags are mostly written as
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

// Where the text has a "<", kept in 32 bits.
std::vector<std::uint32_t> TagStartsOf(TextView text) {
    std::vector<std::uint32_t> starts;
    // NF-e text has a tag every 15 to 20 characters.
    starts.reserve(text.size() / 16);
    AppendPositions(text, u'<', starts);
    return starts;
}

// Whether `name`, its ASCII letters in upper case, sorts before `other` so
// written.
bool UpperBefore(TextView name, TextView other) {
    const std::size_t common = std::min(name.size(), other.size());
    for (std::size_t k = 0; k < common; ++k) {
        const char16_t a = UpperAsciiChar(name[k]);
        const char16_t b = UpperAsciiChar(other[k]);
        if (a != b) return a < b;
    }
    return name.size() < other.size();
}

// A tag of a text or of a needle: "<", "/" for an end tag, the name, then
// the character that ends the name, if any.
struct TagParts {
    bool endTag;
    std::size_t nameAt;
    std::size_t nameEnd;  // where the name ends: its closing character, or the end
};

TagParts PartsAt(TextView text, std::size_t at) {
    std::size_t p = at + 1;
    const bool endTag = p < text.size() && text[p] == u'/';
    if (endTag) ++p;
    const std::size_t nameAt = p;
    while (p < text.size() && !IsNameEnd(text[p])) ++p;
    return {endTag, nameAt, p};
}

}  // namespace

// The program's keys by the hash of their names (letter case ignored), for
// the tag indexes of one thread; made again when keys have been added.
struct KeyIndex {
    std::vector<const TagKey*> keys;
    // Open addressing: (hash, key number) of the keys whose names an index
    // holds, a power of two of slots at most half full; number kNone where
    // free. Names that differ in letter case only share a hash and follow
    // one another.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> byHash;
    int shift = 32;
    // Each key's two slots (as written, any letter case) before a text is
    // looked at: 0, absent, for a name an index holds; unresolved for a name
    // searched as text.
    std::vector<std::uint32_t> slots;

    // Whether keys were added since the last look.
    bool Refresh() {
        if (TagKeyCount() == keys.size()) return false;
        keys = AllTagKeys();
        const int bits = std::max(4, static_cast<int>(std::bit_width(keys.size())) + 1);
        shift = 32 - bits;
        byHash.assign(std::size_t{1} << bits, {0, NameTable::kNone});
        slots.assign(keys.size() * 2, NameTable::kNone);
        for (const TagKey* key : keys) {
            const TextView name = key->Name();
            if (name.empty() || std::any_of(name.begin(), name.end(), IsNameEnd)) continue;
            const std::uint32_t hash = HashOf(name);
            std::size_t at = SlotOf(hash);
            while (byHash[at].second != NameTable::kNone) at = (at + 1) & (byHash.size() - 1);
            byHash[at] = {hash, key->Number()};
            slots[std::size_t{key->Number()} * 2] = slots[std::size_t{key->Number()} * 2 + 1] = 0;
        }
        return true;
    }
    std::size_t SlotOf(std::uint32_t hash) const { return (hash * 0x9E3779B1u) >> shift; }
    // Calls visit(number) for each key whose name has this hash.
    template <class Visit>
    void VisitKeysOf(std::uint32_t hash, Visit&& visit) const {
        if (byHash.empty()) return;
        for (std::size_t at = SlotOf(hash); byHash[at].second != NameTable::kNone;
             at = (at + 1) & (byHash.size() - 1))
            if (byHash[at].first == hash) visit(byHash[at].second);
    }
};

struct TagVocabulary {
    static constexpr std::uint32_t kNone = NameTable::kNone;

    // Names as written, and the name in any letter case of each.
    NameTable spellings;
    std::vector<std::uint32_t> nameOfSpelling;
    std::uint32_t nameCount = 0;
    // Each form met: its spelling, whether an end tag, the character after
    // the name; the forms of a spelling are listed from spellingForms by
    // nextForm.
    struct FormKind {
        std::uint32_t spelling;
        std::uint32_t closing;
        bool endTag;
    };
    std::vector<FormKind> forms;
    std::vector<std::uint32_t> nextForm;
    std::vector<std::uint32_t> spellingForms;
    // The program's keys each spelling spells: keyMatches from
    // keyMatchEnd[spelling - 1] (0 for the first) to keyMatchEnd[spelling],
    // each a key's number times two, plus one when spelled as written.
    std::vector<std::uint32_t> keyMatches;
    std::vector<std::uint32_t> keyMatchEnd;
    // The spellings in the order of their names with ASCII letters in upper
    // case: those that start with a prefix, in any letter case, lie
    // together.
    std::vector<std::uint32_t> byUpperName;

    std::uint32_t FormOf(std::uint32_t spelling, bool endTag, std::uint32_t closing) const {
        for (std::uint32_t f = spellingForms[spelling]; f != kNone; f = nextForm[f])
            if (forms[f].closing == closing && forms[f].endTag == endTag) return f;
        return kNone;
    }

    std::uint32_t AddSpelling(TextView name, std::uint32_t hash, const KeyIndex& keys) {
        // A spelling takes the name of an earlier one that differs from it in
        // letter case only (the hash ignores letter case: such spellings
        // share it), else a name of its own.
        const std::uint32_t sameName = spellings.Find<true>(name, hash);
        const std::uint32_t spelling = spellings.Add(name, hash);
        nameOfSpelling.push_back(sameName == kNone ? nameCount++ : nameOfSpelling[sameName]);
        spellingForms.push_back(kNone);
        MatchKeys(spelling, keys);
        return spelling;
    }

    std::uint32_t AddForm(std::uint32_t spelling, bool endTag, std::uint32_t closing) {
        const auto form = static_cast<std::uint32_t>(forms.size());
        forms.push_back({spelling, closing, endTag});
        nextForm.push_back(spellingForms[spelling]);
        spellingForms[spelling] = form;
        return form;
    }

    void MatchKeys(std::uint32_t spelling, const KeyIndex& keys) {
        const TextView name = spellings.NameAt(spelling);
        keys.VisitKeysOf(spellings.HashAt(spelling), [&](std::uint32_t number) {
            const TextView keyName = keys.keys[number]->Name();
            if (Matches(keyName, name, true))
                keyMatches.push_back(number * 2 + (Matches(keyName, name, false) ? 1 : 0));
        });
        keyMatchEnd.push_back(static_cast<std::uint32_t>(keyMatches.size()));
    }

    // Spellings added since the last call take their places in byUpperName.
    void OrderNewSpellings() {
        const std::size_t before = byUpperName.size();
        if (before == spellings.Size()) return;
        for (auto id = static_cast<std::uint32_t>(before); id < spellings.Size(); ++id)
            byUpperName.push_back(id);
        const auto less = [this](std::uint32_t a, std::uint32_t b) {
            return UpperBefore(spellings.NameAt(a), spellings.NameAt(b));
        };
        const auto middle = byUpperName.begin() + static_cast<std::ptrdiff_t>(before);
        std::sort(middle, byUpperName.end(), less);
        std::inplace_merge(byUpperName.begin(), middle, byUpperName.end(), less);
    }

    // The keys matched again, after keys were added.
    void MatchAllKeys(const KeyIndex& keys) {
        keyMatches.clear();
        keyMatchEnd.clear();
        for (std::uint32_t spelling = 0; spelling < spellings.Size(); ++spelling)
            MatchKeys(spelling, keys);
    }
};

namespace {

// The vocabulary of this thread's indexes, with what guesses the form of a
// tag from the one before it. A vocabulary handed to an index is never
// changed: the next index that meets a new name or form changes a copy.
class VocabularyBuilder {
public:
    // Ready for a new text: keys added since are matched, and a vocabulary
    // grown too large (a text of many made-up names) starts again empty.
    void Begin() {
        constexpr std::size_t kMostSpellings = 4096;
        constexpr std::size_t kMostForms = 16384;
        formCount = 0;
        if (++textNumber == 0) {
            for (FormNotes& notes : notesOf) notes.text = 0;
            textNumber = 1;
        }
        const bool newKeys = keys.Refresh();
        if (!m_vocab || m_vocab->spellings.Size() > kMostSpellings ||
            m_vocab->forms.size() > kMostForms) {
            m_vocab = std::make_shared<TagVocabulary>();
            // A document's tags have a few hundred names.
            m_vocab->spellings.Clear(256);
            m_handedOut = false;
            followerOf.assign(3, NameTable::kNone);
            notesOf.clear();
            formsMet.clear();
        } else if (newKeys) {
            Edit().MatchAllKeys(keys);
        }
    }
    const TagVocabulary& Get() const { return *m_vocab; }
    TagVocabulary& Edit() {
        if (m_handedOut) {
            m_vocab = std::make_shared<TagVocabulary>(*m_vocab);
            m_handedOut = false;
        }
        return *m_vocab;
    }
    std::shared_ptr<const TagVocabulary> HandOut() {
        m_handedOut = true;
        return m_vocab;
    }

    std::uint32_t AddForm(std::uint32_t spelling, bool endTag, std::uint32_t closing,
                          std::size_t nameSize) {
        TagVocabulary& vocab = Edit();
        const std::uint32_t form = vocab.AddForm(spelling, endTag, closing);
        followerOf.insert(followerOf.end(), 3, NameTable::kNone);
        notesOf.push_back(GuessOf(vocab, spelling, endTag, closing, nameSize));
        formsMet.push_back(0);
        return form;
    }

    KeyIndex keys;
    // A document repeats the same run of tags from item to item, and
    // documents one another's: the three forms that followed a form last
    // (the latest first; optional tags make several) are tried first, by
    // comparing what follows "<" in place, before the name is scanned and
    // looked up. Three per form + 1, 0 standing before the first tag.
    std::vector<std::uint32_t> followerOf;
    // Per form, what the guess compares (only forms followed by a character
    // are guessed). Then what the text being indexed has of it, good while
    // `text` is its number: the count of its tags, then where the next of
    // them goes among the places; the field of its tags; the form of its
    // name in any letter case that gathers them too, for a name written in
    // several ways.
    // A cache line each: every tag reaches its form's notes by its number,
    // a shift then.
    struct alignas(64) FormNotes {
        // What follows a tag's "<": "/" for an end tag, the name, the
        // closing; its first and last four characters (the same four, the
        // rest masked off, when no more than four), and the text it needs
        // after "<" for both words to be read. Longer ones compare their
        // middle too, from the name.
        std::uint64_t head;
        std::uint64_t tail;
        std::uint64_t mask;
        std::uint32_t reach;
        std::uint32_t size;
        std::uint32_t tailAt;
        std::uint32_t middleOffset;
        std::uint32_t text;
        std::uint32_t tags;
        std::uint32_t field;
        std::uint32_t nameForm;
    };
    std::vector<FormNotes> notesOf;
    // The text being indexed: its number, and its forms, as first met (the
    // first formCount, with room for every form of the vocabulary). What
    // goes over forms goes over these, so that it costs what the text holds,
    // not what the vocabulary does.
    std::uint32_t textNumber = 0;
    std::vector<std::uint32_t> formsMet;
    std::uint32_t formCount = 0;

    // Counts a tag of the form in the text being indexed; a form the text
    // had not shown is listed.
    void Tally(FormNotes& notes, std::uint32_t form) {
        if (notes.text != textNumber) [[unlikely]] {
            notes.text = textNumber;
            notes.tags = 0;
            formsMet[formCount++] = form;
        }
        ++notes.tags;
    }

private:
    static FormNotes GuessOf(const TagVocabulary& vocab, std::uint32_t spelling, bool endTag,
                             std::uint32_t closing, std::size_t nameSize) {
        FormNotes notes{};
        // A form whose name ends the text (its closing is no character) is
        // never guessed.
        notes.reach = UINT32_MAX;
        if (closing > 0xFFFF) return notes;
        const char16_t* const name = vocab.spellings.Chars() + vocab.spellings.OffsetOf(spelling);
        Text after;
        if (endTag) after += u'/';
        after.append(name, nameSize);
        after += static_cast<char16_t>(closing);
        const std::size_t size = after.size();
        const std::size_t tailAt = size < 4 ? 0 : size - 4;
        after.resize(std::max<std::size_t>(size, 4), u'\0');
        notes.size = static_cast<std::uint32_t>(size);
        notes.tailAt = static_cast<std::uint32_t>(tailAt);
        notes.reach = static_cast<std::uint32_t>(std::max<std::size_t>(size, 8));
        notes.mask = size < 4 ? (std::uint64_t{1} << (16 * size)) - 1 : ~std::uint64_t{0};
        notes.head = FourAt(after.data()) & notes.mask;
        notes.tail = FourAt(after.data() + tailAt) & notes.mask;
        notes.middleOffset =
            static_cast<std::uint32_t>(vocab.spellings.OffsetOf(spelling) + 4 - (endTag ? 1 : 0));
        return notes;
    }

    std::shared_ptr<TagVocabulary> m_vocab;
    bool m_handedOut = false;
};

VocabularyBuilder& ThreadVocabulary() {
#if defined(_WIN32)
    // MinGW runs the destructors of a thread's objects after their storage
    // may be gone, which now and then faults as a worker thread ends: a
    // thread's builder is left to the process's end instead.
    thread_local VocabularyBuilder* const builder = new VocabularyBuilder;
    return *builder;
#else
    thread_local VocabularyBuilder builder;
    return builder;
#endif
}

}  // namespace

void NameTable::Clear(std::size_t expected) {
    m_chars.clear();
    m_names.clear();
    // Tag names are short: room for the expected names at once.
    m_chars.reserve(expected * 12);
    m_names.reserve(expected);
    const int bits = std::clamp(static_cast<int>(std::bit_width(expected)) + 1, 4, 16);
    m_slots.assign(std::size_t{1} << bits, kNone);
    m_shift = 32 - bits;
}

template <bool ignoreCase>
std::uint32_t NameTable::Find(TextView name, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = SlotOf(hash);; s = (s + 1) & mask) {
        const std::uint32_t id = m_slots[s];
        if (id == kNone) return kNone;
        const Entry& entry = m_names[id];
        if (entry.hash != hash || entry.size != name.size()) continue;
        const char16_t* stored = m_chars.data() + entry.offset;
        if constexpr (ignoreCase) {
            std::size_t k = 0;
            while (k < name.size() && UpperAsciiChar(name[k]) == UpperAsciiChar(stored[k])) ++k;
            if (k == name.size()) return id;
        } else if (SameChars(stored, name.data(), name.size())) {
            return id;
        }
    }
}

std::uint32_t NameTable::Add(TextView name, std::uint32_t hash) {
    if ((m_names.size() + 1) * 2 > m_slots.size()) Grow();
    const auto id = static_cast<std::uint32_t>(m_names.size());
    m_names.push_back({static_cast<std::uint32_t>(m_chars.size()),
                       static_cast<std::uint32_t>(name.size()), hash});
    m_chars.append(name);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = SlotOf(hash);
    while (m_slots[s] != kNone) s = (s + 1) & mask;
    m_slots[s] = id;
    return id;
}

void NameTable::Grow() {
    const std::size_t size = std::max<std::size_t>(16, m_slots.size() * 2);
    m_slots.assign(size, kNone);
    m_shift = 32 - static_cast<int>(std::bit_width(size) - 1);
    const std::size_t mask = size - 1;
    for (std::uint32_t id = 0; id < m_names.size(); ++id) {
        std::size_t s = SlotOf(m_names[id].hash);
        while (m_slots[s] != kNone) s = (s + 1) & mask;
        m_slots[s] = id;
    }
}

void TagPositions::Build(TextView text) {
    Build(text, text.size() < UINT32_MAX ? TagStartsOf(text) : std::vector<std::uint32_t>());
}

void TagPositions::Build(TextView text, std::vector<std::uint32_t> startsFound) {
    m_built = false;
    m_tagCount = 0;
    m_vocab.reset();
    m_forms.clear();
    m_places.reset();
    m_spellingForms.clear();
    m_nameForms.clear();
    m_spellings.clear();
    // Names looked up are remembered anew for each text, their slots made
    // on the first look-up.
    m_remembered.clear();
    m_keySlots.clear();
    m_keyNames.clear();
    m_walkFrom = npos;
    m_tagStarts.clear();
    m_tagFields.reset();
    if (text.size() >= UINT32_MAX) return;
    m_tagStarts = std::move(startsFound);
    const std::vector<std::uint32_t>& starts = m_tagStarts;
    VocabularyBuilder& builder = ThreadVocabulary();
    builder.Begin();

    // Each tag's form, with the count of each form's tags. A spelling or a
    // form met for the first time joins the vocabulary.
    std::unique_ptr<std::uint32_t[]> formOfTag(new std::uint32_t[starts.size()]);
    const TagVocabulary* vocab = &builder.Get();
    const std::size_t tagCount = starts.size();
    const std::uint32_t* const tagStarts = starts.data();
    const char16_t* const chars = text.data();
    const std::size_t size = text.size();
    std::uint32_t previous = 0;  // followerOf's entry: 0 before the first tag, form + 1 after
    for (std::size_t i = 0; i < tagCount; ++i) {
        const std::size_t after = tagStarts[i] + 1;
        // A guess is compared a word at a time where the text has room for
        // its words; else, as when it fails, the name is scanned.
        const auto fits = [&](std::uint32_t guess) {
            const VocabularyBuilder::FormNotes& g = builder.notesOf[guess];
            return after + g.reach <= size &&
                   (((FourAt(chars + after) ^ g.head) |
                     (FourAt(chars + after + g.tailAt) ^ g.tail)) &
                    g.mask) == 0 &&
                   (g.size <= 8 ||
                    SameChars(chars + after + 4, vocab->spellings.Chars() + g.middleOffset,
                              g.size - 8));
        };
        // The tag is of the guessed form.
        const auto take = [&](std::uint32_t guess) {
            builder.Tally(builder.notesOf[guess], guess);
            formOfTag[i] = guess;
            previous = guess + 1;
        };
        std::uint32_t* const followers = builder.followerOf.data() + std::size_t{previous} * 3;
        std::uint32_t guess = followers[0];
        if (guess != NameTable::kNone && fits(guess)) {
            take(guess);
            continue;
        }
        if (guess = followers[1]; guess != NameTable::kNone && fits(guess)) {
            followers[1] = followers[0];
            followers[0] = guess;
            take(guess);
            continue;
        }
        if (guess = followers[2]; guess != NameTable::kNone && fits(guess)) {
            followers[2] = followers[1];
            followers[1] = followers[0];
            followers[0] = guess;
            take(guess);
            continue;
        }
        std::size_t nameAt = after;
        const bool endTag = nameAt < size && chars[nameAt] == u'/';
        if (endTag) ++nameAt;
        std::size_t p = nameAt;
        while (p < size && !IsNameEnd(chars[p])) ++p;
        const TextView name = text.substr(nameAt, p - nameAt);
        const std::uint32_t hash = HashOf(name);
        std::uint32_t spelling = vocab->spellings.Find<false>(name, hash);
        if (spelling == NameTable::kNone) {
            spelling = builder.Edit().AddSpelling(name, hash, builder.keys);
            vocab = &builder.Get();
        }
        const std::uint32_t closing = p < size ? chars[p] : kTextEnd;
        std::uint32_t form = vocab->FormOf(spelling, endTag, closing);
        if (form == NameTable::kNone) {
            form = builder.AddForm(spelling, endTag, closing, name.size());
            vocab = &builder.Get();
        }
        builder.Tally(builder.notesOf[form], form);
        formOfTag[i] = form;
        std::uint32_t* const met = builder.followerOf.data() + std::size_t{previous} * 3;
        met[2] = met[1];
        met[1] = met[0];
        met[0] = form;
        previous = form + 1;
    }
    if (vocab->byUpperName.size() != vocab->spellings.Size()) {
        builder.Edit().OrderNewSpellings();
        vocab = &builder.Get();
    }
    m_vocab = builder.HandOut();

    // The text's forms, in the order first met, listed by spelling, and
    // where the tags of each go among the places.
    const std::uint32_t* const formsMet = builder.formsMet.data();
    VocabularyBuilder::FormNotes* const notesOf = builder.notesOf.data();
    const std::uint32_t formCount = builder.formCount;
    m_forms.resize(formCount);
    m_spellings.reserve(formCount);
    m_spellingForms.assign(vocab->spellings.Size(), NameTable::kNone);
    std::uint32_t total = 0;
    for (std::uint32_t k = 0; k < formCount; ++k) {
        const std::uint32_t f = formsMet[k];
        const TagVocabulary::FormKind& kind = vocab->forms[f];
        VocabularyBuilder::FormNotes& notes = notesOf[f];
        std::uint32_t& first = m_spellingForms[kind.spelling];
        if (first == NameTable::kNone) m_spellings.push_back(kind.spelling);
        Form& form = m_forms[k];
        form.next = first;
        form.closing = kind.closing;
        form.endTag = kind.endTag;
        form.first = form.lastStop = total;
        total += notes.tags;
        form.last = total;
        first = k;
        notes.tags = form.first;
        notes.field = kind.closing == u'>' ? k : NameTable::kNone;
    }

    // A name written one way only has the forms of that spelling. The forms
    // of a name written in several ways gather those of each way, the first
    // way's once a second is met; their places follow those of the
    // spellings' forms.
    m_nameForms.assign(vocab->nameCount, NameTable::kNone);
    std::vector<std::uint32_t> laterWays;
    for (const std::uint32_t spelling : m_spellings) {
        std::uint32_t& forms = m_nameForms[vocab->nameOfSpelling[spelling]];
        if (forms == NameTable::kNone)
            forms = m_spellingForms[spelling];
        else
            laterWays.push_back(spelling);
    }
    if (!laterWays.empty()) {
        for (std::uint32_t k = 0; k < formCount; ++k)
            notesOf[formsMet[k]].nameForm = NameTable::kNone;
        const auto gather = [&](std::uint32_t forms, std::uint32_t name) {
            for (std::uint32_t k = forms; k != NameTable::kNone; k = m_forms[k].next) {
                const Form spelled = m_forms[k];
                std::uint32_t g = FormOf(m_nameForms[name], spelled.endTag, spelled.closing);
                if (g == NameTable::kNone) {
                    g = static_cast<std::uint32_t>(m_forms.size());
                    m_forms.push_back(
                        {m_nameForms[name], spelled.closing, spelled.endTag, 0, 0, 0});
                    m_nameForms[name] = g;
                }
                m_forms[g].last += spelled.last - spelled.first;
                VocabularyBuilder::FormNotes& notes = notesOf[formsMet[k]];
                notes.nameForm = g;
                if (notes.field != NameTable::kNone) notes.field = g;
            }
        };
        for (const std::uint32_t spelling : laterWays) {
            const std::uint32_t name = vocab->nameOfSpelling[spelling];
            // Still the first way's forms: the name's own start with them.
            if (const std::uint32_t firstWay = m_nameForms[name]; firstWay < formCount) {
                m_nameForms[name] = NameTable::kNone;
                gather(firstWay, name);
            }
            gather(m_spellingForms[spelling], name);
        }
        for (std::size_t g = formCount; g < m_forms.size(); ++g) {
            const std::uint32_t count = m_forms[g].last;
            m_forms[g].first = m_forms[g].last = m_forms[g].lastStop = total;
            total += count;
        }
    }

    // A counting sort by form, stable, so each form keeps the order of the
    // text; each tag's form gives way to its field.
    m_places.reset(new std::uint32_t[total]);
    if (laterWays.empty()) {
        for (std::size_t i = 0; i < tagCount; ++i) {
            VocabularyBuilder::FormNotes& notes = notesOf[formOfTag[i]];
            m_places[notes.tags++] = tagStarts[i];
            formOfTag[i] = notes.field;
        }
    } else {
        for (std::size_t i = 0; i < tagCount; ++i) {
            VocabularyBuilder::FormNotes& notes = notesOf[formOfTag[i]];
            m_places[notes.tags++] = tagStarts[i];
            if (notes.nameForm != NameTable::kNone)
                m_places[m_forms[notes.nameForm].last++] = tagStarts[i];
            formOfTag[i] = notes.field;
        }
    }
    m_tagCount = tagCount;
    m_tagFields = std::move(formOfTag);
    m_fieldPlace.assign(m_forms.size(), 0);
    m_fieldWalk.assign(m_forms.size(), 0);
    m_walkNumber = 0;
    m_built = true;
    ResolveKeys(builder.keys);
}

std::size_t TagPositions::PlainFind(TextView text, TextView needle, std::size_t from,
                                    std::size_t limit, bool ignoreCase) {
    if (from > limit) return npos;
    if (!ignoreCase) return quorbel::Find(text.substr(0, limit), needle, from);
    for (std::size_t at = from; at + needle.size() <= limit; ++at)
        if (Matches(text.substr(at, needle.size()), needle, true)) return at;
    return npos;
}

std::uint32_t TagPositions::FormsOf(TextView name, bool ignoreCase) const {
    // Names are mostly written as the document writes them: the spelling
    // first, a spelling in another letter case only when letter case is
    // ignored and the spelling is not in this text. A spelling the
    // vocabulary holds from other texts only is no name of this one.
    const NameTable& spellings = m_vocab->spellings;
    const std::uint32_t hash = HashOf(name);
    std::uint32_t id = spellings.Find<false>(name, hash);
    const bool inText = id != NameTable::kNone && m_spellingForms[id] != NameTable::kNone;
    if (!inText && !ignoreCase) return NameTable::kNone;
    if (id == NameTable::kNone) id = spellings.Find<true>(name, hash);
    if (id == NameTable::kNone) return NameTable::kNone;
    return ignoreCase ? m_nameForms[m_vocab->nameOfSpelling[id]] : m_spellingForms[id];
}

TagPositions::Name TagPositions::LookupAndRemember(TextView name, bool ignoreCase) const {
    Name result;
    result.m_text = name;
    result.m_ignoreCase = ignoreCase;
    // An empty name is left to the plain searches: "<" + "/" reads as an end
    // tag. So is a name holding what ends one ("det nItem=\"1\"", "nfe:det"):
    // no tag of the text has it for a name.
    if (!m_built || name.empty() || std::any_of(name.begin(), name.end(), IsNameEnd)) return result;
    Remembered* remembered = nullptr;
    if (name.size() <= kRememberedSize) {
        if (m_remembered.empty()) m_remembered.assign(kRememberedCount, Remembered{});
        // The pair's earlier name makes way for this one.
        remembered = &m_remembered[RememberedSlot(name)];
        remembered[1] = remembered[0];
    }
    result.m_forms = FormsOf(name, ignoreCase);
    result.m_byName = ignoreCase && result.m_forms != NameTable::kNone;
    result.m_startForm = FormOf(result.m_forms, false, u'>');
    result.m_endForm = FormOf(result.m_forms, true, u'>');
    // A name the text lacks has no tag there.
    result.m_indexed = true;
    if (remembered) {
        remembered->data = name.data();
        remembered->size = static_cast<std::uint32_t>(name.size());
        remembered->ignoreCase = ignoreCase;
        remembered->indexed = result.m_indexed;
        remembered->forms = result.m_forms;
        remembered->startForm = result.m_startForm;
        remembered->endForm = result.m_endForm;
        remembered->byName = result.m_byName;
        std::copy(name.begin(), name.end(), remembered->chars.begin());
    }
    return result;
}

const TagPositions::Name& TagPositions::LookupKey(const TagKey& key, bool ignoreCase,
                                                  std::size_t slot) const {
    if (slot < m_keySlots.size() && m_keySlots[slot] != NameTable::kNone) {
        // A key whose name the text holds, first asked for now.
        const std::uint32_t id = m_keySlots[slot] - kKeyInText;
        Name& name = m_keyNames.emplace_back();
        name.m_text = key.Name();
        name.m_forms = ignoreCase ? m_nameForms[id] : m_spellingForms[id];
        name.m_startForm = FormOf(name.m_forms, false, u'>');
        name.m_endForm = FormOf(name.m_forms, true, u'>');
        name.m_byName = ignoreCase && name.m_forms != NameTable::kNone;
        name.m_ignoreCase = ignoreCase;
        name.m_indexed = true;
        m_keySlots[slot] = static_cast<std::uint32_t>(m_keyNames.size() - 1);
        return name;
    }
    const Name name = LookupAndRemember(key.Name(), ignoreCase);
    if (!m_built) return m_unindexedKey = name;
    if (slot >= m_keySlots.size())
        m_keySlots.resize(std::max<std::size_t>(slot + 1, 1024), NameTable::kNone);
    m_keySlots[slot] = static_cast<std::uint32_t>(m_keyNames.size());
    m_keyNames.push_back(name);
    return m_keyNames.back();
}

void TagPositions::ResolveKeys(const KeyIndex& keys) {
    m_keySlots = keys.slots;
    m_keyNames.clear();
    // A document's reading asks for a few hundred of its names.
    m_keyNames.reserve(256);
    m_keyNames.emplace_back().m_indexed = true;
    // The keys each spelling of the text spells were found when the
    // vocabulary met the spelling; each is looked up on its first use.
    const TagVocabulary& vocab = *m_vocab;
    for (const std::uint32_t id : m_spellings) {
        const std::uint32_t* match =
            vocab.keyMatches.data() + (id == 0 ? 0 : vocab.keyMatchEnd[id - 1]);
        const std::uint32_t* const end = vocab.keyMatches.data() + vocab.keyMatchEnd[id];
        for (; match != end; ++match) {
            const std::size_t number = *match / 2;
            if (*match % 2 != 0 && m_keySlots[number * 2] == 0)
                m_keySlots[number * 2] = kKeyInText + id;
            if (m_keySlots[number * 2 + 1] == 0)
                m_keySlots[number * 2 + 1] = kKeyInText + vocab.nameOfSpelling[id];
        }
    }
}

bool TagPositions::WalkNewGroup(std::size_t from, std::size_t limit) const {
    // Most groups are an item's: tens of tags. A group of most of a large
    // document is read for a few fields only.
    constexpr std::size_t kMostTagsWalked = 2048;
    m_walkTried = true;
    if (!m_built) return false;
    if (++m_walkNumber == 0) {
        std::fill(m_fieldWalk.begin(), m_fieldWalk.end(), 0);
        m_walkNumber = 1;
    }
    const std::uint32_t* const starts = m_tagStarts.data();
    const std::uint32_t* const fields = m_tagFields.get();
    std::size_t i = static_cast<std::size_t>(
        std::lower_bound(m_tagStarts.begin(), m_tagStarts.end(), from) - m_tagStarts.begin());
    const std::size_t end = std::min(m_tagStarts.size(), i + kMostTagsWalked);
    for (; i < end && starts[i] < limit; ++i) {
        const std::uint32_t field = fields[i];
        if (field == NameTable::kNone || m_fieldWalk[field] == m_walkNumber) continue;
        m_fieldWalk[field] = m_walkNumber;
        m_fieldPlace[field] = starts[i];
    }
    m_walkDone = i == m_tagStarts.size() || starts[i] >= limit;
    return m_walkDone;
}

std::size_t TagPositions::FindTagInForms(TextView text, const Name& name, bool endTag,
                                         TextView closings, std::size_t from,
                                         std::size_t limit) const {
    if (!name.m_indexed) return FindTagAsText(text, name, endTag, closings, from, limit);
    limit = std::min(limit, text.size());
    const std::size_t size = name.m_text.size() + (endTag ? 3 : 2);
    for (std::size_t k = 0; k < closings.size(); ++k) {
        const char16_t closing = closings[k];
        if (!IsNameEnd(closing)) {
            // The closing continues the name: a longer name's tag, or none.
            const auto at = FindTagAsText(text, name, endTag, closings.substr(k, 1), from, limit);
            if (at != npos) return at;
            continue;
        }
        const std::uint32_t form = closing == u'>' ? (endTag ? name.m_endForm : name.m_startForm)
                                                   : FormOf(name.m_forms, endTag, closing);
        if (form == NameTable::kNone) continue;
        const std::size_t i = FirstAtOrAfter(form, from);
        if (i < m_forms[form].last && m_places[i] + size <= limit) return m_places[i];
    }
    return npos;
}

std::size_t TagPositions::FindTagAsText(TextView text, const Name& name, bool endTag,
                                        TextView closings, std::size_t from,
                                        std::size_t limit) const {
    // Made in a buffer kept from search to search: an item's start tag is
    // searched this way for each item.
    Text& needle = m_needle;
    needle.assign(endTag ? u"</" : u"<");
    needle += name.m_text;
    for (const char16_t closing : closings) {
        needle.resize(name.m_text.size() + (endTag ? 2 : 1));
        needle += closing;
        if (const auto at = Find(text, needle, from, limit, name.m_ignoreCase); at != npos)
            return at;
    }
    return npos;
}

std::size_t TagPositions::Find(TextView text, TextView needle, std::size_t from, std::size_t limit,
                               bool ignoreCase) const {
    limit = std::min(limit, text.size());
    if (!m_built || needle.size() < 2 || needle[0] != u'<')
        return PlainFind(text, needle, from, limit, ignoreCase);
    const TagParts tag = PartsAt(needle, 0);
    const TextView name = needle.substr(tag.nameAt, tag.nameEnd - tag.nameAt);
    if (tag.nameEnd == needle.size()) {
        if (name.empty()) return PlainFind(text, needle, from, limit, ignoreCase);
        return FindNamePrefix(needle, tag.endTag, name, from, limit, ignoreCase);
    }
    // The needle is a whole tag's start, maybe with more after it: the
    // places of its form, whose text after the name is then compared.
    const std::uint32_t forms = FormsOf(name, ignoreCase);
    const std::uint32_t form = FormOf(forms, tag.endTag, needle[tag.nameEnd]);
    if (form == NameTable::kNone) return npos;
    const TextView rest = needle.substr(tag.nameEnd + 1);
    for (std::size_t i = FirstAtOrAfter(form, from); i < m_forms[form].last; ++i) {
        const std::size_t at = m_places[i];
        if (at + needle.size() > limit) break;
        if (rest.empty() ||
            Matches(text.substr(at + tag.nameEnd + 1, rest.size()), rest, ignoreCase))
            return at;
    }
    return npos;
}

std::size_t TagPositions::FindNamePrefix(TextView needle, bool endTag, TextView prefix,
                                         std::size_t from, std::size_t limit,
                                         bool ignoreCase) const {
    // Every spelling of the text that starts with the prefix, letter case
    // ignored if asked: the first place of its start or end tags (of every
    // spelling of its name when letter case is ignored), whatever follows the
    // name. Those that start with it in any letter case lie together in the
    // vocabulary's order, from the first not before the prefix.
    const TagVocabulary& vocab = *m_vocab;
    const std::vector<std::uint32_t>& order = vocab.byUpperName;
    auto at = std::partition_point(order.begin(), order.end(), [&](std::uint32_t id) {
        return UpperBefore(vocab.spellings.NameAt(id), prefix);
    });
    std::size_t best = npos;
    for (; at != order.end(); ++at) {
        const std::uint32_t id = *at;
        const TextView name = vocab.spellings.NameAt(id);
        if (name.size() < prefix.size()) break;
        std::size_t k = 0;
        while (k < prefix.size() && UpperAsciiChar(prefix[k]) == UpperAsciiChar(name[k])) ++k;
        if (k < prefix.size()) break;
        if (!ignoreCase && name.substr(0, prefix.size()) != prefix) continue;
        const std::uint32_t forms =
            ignoreCase ? m_nameForms[vocab.nameOfSpelling[id]] : m_spellingForms[id];
        for (std::uint32_t f = forms; f != NameTable::kNone; f = m_forms[f].next) {
            if (m_forms[f].endTag != endTag) continue;
            if (const std::size_t i = FirstAtOrAfter(f, from); i < m_forms[f].last)
                best = std::min<std::size_t>(best, m_places[i]);
        }
    }
    if (best == npos || best + needle.size() > limit) return npos;
    return best;
}

std::size_t TextRange::FindGroupTag(TextView needle, std::size_t from, std::size_t limit) const {
    limit = std::min(limit, size);
    if (from > limit) return TextView::npos;
    const auto at = text->Tags().Find(text->Get(), needle, begin + from, begin + limit, false);
    return at == TextView::npos ? at : at - begin;
}

TextRange WholeText(Text text) {
    const std::size_t size = text.size();
    return {std::make_shared<const IndexedText>(std::move(text)), 0, size};
}

TextRange WholeText(Text text, std::vector<std::uint32_t> tagStarts) {
    const std::size_t size = text.size();
    return {std::make_shared<const IndexedText>(std::move(text), std::move(tagStarts)), 0, size};
}

}  // namespace quorbel
