#include "loading/xml_wellformed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorbel {
namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// What each byte is to the scan, one table lookup a byte.
enum ByteClass : std::uint8_t {
    kNameStart = 1,     // may start a name part (the colon is apart)
    kNameChar = 2,      // may continue one
    kBlank = 4,         // the four blanks of XML
    kForbidden = 8,     // a control character XML never allows
    kContentStop = 16,  // ends a run of plain element content
    kValueStop = 32,    // ends a run of plain attribute value
    kNameFirst = 64,    // may start a name: a name start or the colon
    kNamePart = 128,    // may continue a name: a name character or the colon
};

constexpr std::array<std::uint8_t, 256> MakeByteClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        int c = 0;
        const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
        if (letter || b == '_' || b >= 0x80) c |= kNameStart | kNameChar;
        if ((b >= '0' && b <= '9') || b == '-' || b == '.') c |= kNameChar;
        if ((c & kNameStart) || b == ':') c |= kNameFirst;
        if ((c & kNameChar) || b == ':') c |= kNamePart;
        const bool blank = b == ' ' || b == '\t' || b == '\r' || b == '\n';
        if (blank) c |= kBlank;
        if (b < 0x20 && !blank) c |= kForbidden | kContentStop | kValueStop;
        if (b == '<' || b == '&' || b == ']') c |= kContentStop;
        if (b == '<' || b == '&' || b == '"' || b == '\'') c |= kValueStop;
        classes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(c);
    }
    return classes;
}

constexpr std::array<std::uint8_t, 256> kByteClasses = MakeByteClasses();

constexpr bool Is(char c, std::uint8_t what) {
    return (kByteClasses[static_cast<unsigned char>(c)] & what) != 0;
}

// The bytes that may follow the "<" of a landmark (see XmlLandmarks): most
// tags start otherwise, and are passed over at one lookup.
constexpr std::array<bool, 256> MakeLandmarkStarts() {
    std::array<bool, 256> starts{};
    for (const char c : std::string_view("/NnpisS")) starts[static_cast<unsigned char>(c)] = true;
    return starts;
}

constexpr std::array<bool, 256> kLandmarkStarts = MakeLandmarkStarts();

// Whether the bytes after a "<" may start a landmark, by the first two of
// them, three for an end tag: what passes is left to Mark. Three bytes from
// `after` are read.
inline bool MayStartLandmark(const char* after) {
    switch (after[0]) {
        case '/':
            return (after[1] == 'N' && after[2] == 'F') || (after[1] == 'n' && after[2] == 'f') ||
                   (after[1] == 'p' && after[2] == 'r');
        case 'N':
            return after[1] == 'F';
        case 'n':
            return after[1] == 'f';
        case 'p':
            return after[1] == 'r';
        case 'i':
            return after[1] == 'n';
        case 's':
        case 'S':
            return after[1] == 'i' || after[1] == 'I';
        default:
            return false;
    }
}

// The first byte at or after `at` that ends a run of plain content or
// attribute value (`kStop` says which); `n` when none does. Four bytes a step
// while four are left, one test each.
template <std::uint8_t kStop>
inline std::size_t RunEnd(const char* p, std::size_t at, std::size_t n) {
    for (; at + 4 <= n; at += 4) {
        if (Is(p[at], kStop)) return at;
        if (Is(p[at + 1], kStop)) return at + 1;
        if (Is(p[at + 2], kStop)) return at + 2;
        if (Is(p[at + 3], kStop)) return at + 3;
    }
    while (at < n && !Is(p[at], kStop)) ++at;
    return at;
}

constexpr std::size_t kWord = 8;

// The eight bytes at `at` as one number, the first byte lowest, whatever the
// machine's byte order.
inline std::uint64_t Word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, kWord);
    if constexpr (std::endian::native == std::endian::big) {
        word = (word & 0x00000000FFFFFFFFu) << 32 | word >> 32;
        word = (word & 0x0000FFFF0000FFFFu) << 16 | (word >> 16 & 0x0000FFFF0000FFFFu);
        word = (word & 0x00FF00FF00FF00FFu) << 8 | (word >> 8 & 0x00FF00FF00FF00FFu);
    }
    return word;
}

// The mask of a Word's first `count` bytes, 1 to 8 (any count from 8 up).
constexpr std::array<std::uint64_t, kWord + 1> kFirstBytes = [] {
    std::array<std::uint64_t, kWord + 1> masks{};
    for (std::size_t count = 1; count < kWord; ++count)
        masks[count] = (std::uint64_t(1) << (8 * count)) - 1;
    masks[kWord] = ~std::uint64_t(0);
    return masks;
}();

inline std::uint64_t FirstBytes(std::size_t count) { return kFirstBytes[std::min(count, kWord)]; }

// RunEnd where a byte that ends the run is known to come before the end of
// the text.
template <std::uint8_t kStop>
inline std::size_t GuardedRunEnd(const char* p, std::size_t at) {
    for (;; at += 4) {
        if (Is(p[at], kStop)) return at;
        if (Is(p[at + 1], kStop)) return at + 1;
        if (Is(p[at + 2], kStop)) return at + 2;
        if (Is(p[at + 3], kStop)) return at + 3;
    }
}

// The first byte at or after `at` that is not a name character (the colon
// is not), where such a byte is known to come before the end of the text.
// Four bytes a step, as in GuardedRunEnd.
inline std::size_t NameCharsEnd(const char* p, std::size_t at) {
    for (;; at += 4) {
        if (!Is(p[at], kNameChar)) return at;
        if (!Is(p[at + 1], kNameChar)) return at + 1;
        if (!Is(p[at + 2], kNameChar)) return at + 2;
        if (!Is(p[at + 3], kNameChar)) return at + 3;
    }
}

// The first byte at or after `at` that ends a run of plain element content;
// `n` when none does. The byte at `lastLt` is a "<", which ends the run:
// from before it no byte is tested for the text's end. An indented file
// spends most of its content on a line break and the blanks after it: those
// blanks, all spaces or all tabs, are crossed a word at a time, and the
// first other byte is where the markup that follows usually starts.
inline std::size_t ContentEnd(const char* p, std::size_t at, std::size_t n, std::size_t lastLt) {
    if (at >= lastLt) return RunEnd<kContentStop>(p, at, n);
    std::size_t pos = at;
    if (p[pos] == '\r') ++pos;
    if (p[pos] == '\n' && (p[pos + 1] == ' ' || p[pos + 1] == '\t')) {
        const std::uint64_t indent = 0x0101010101010101u * static_cast<unsigned char>(p[pos + 1]);
        for (pos += 2; pos + kWord <= n; pos += kWord) {
            if (const std::uint64_t other = Word(p + pos) ^ indent; other != 0) {
                pos += static_cast<std::size_t>(std::countr_zero(other)) / 8;
                break;
            }
        }
    }
    return GuardedRunEnd<kContentStop>(p, pos);
}

// ContentEnd a block of 16 bytes at a time, with SSE2 where the machine has
// it (every x86-64); elsewhere ContentEnd. The bytes of a block that may end
// the run are found at once, the blanks among them with the control
// characters: a blank is passed over by the loop on the block's stops, so a
// line break, its indentation and the "<" after them, or a short value and
// the end tag after it, mostly take one block and a step or two of that loop.
inline std::size_t ContentEndInBlocks(const char* p, std::size_t at, std::size_t n,
                                      [[maybe_unused]] std::size_t lastLt) {
#if defined(__SSE2__)
    constexpr std::size_t kBlock = 16;
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i bracket = _mm_set1_epi8(']');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    // The line break that starts most runs, before an indentation, would
    // take a step of the loop on the stops.
    if (at + kBlock <= n && p[at] == '\n') ++at;
    for (; at + kBlock <= n; at += kBlock) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(b, lastControl), b);
        const __m128i markup = _mm_or_si128(_mm_cmpeq_epi8(b, lt), _mm_cmpeq_epi8(b, amp));
        const __m128i stop =
            _mm_or_si128(markup, _mm_or_si128(_mm_cmpeq_epi8(b, bracket), control));
        for (auto found = static_cast<unsigned>(_mm_movemask_epi8(stop)); found != 0;
             found &= found - 1) {
            const std::size_t pos = at + static_cast<std::size_t>(std::countr_zero(found));
            if (!Is(p[pos], kBlank)) return pos;
        }
    }
    return RunEnd<kContentStop>(p, at, n);
#else
    return ContentEnd(p, at, n, lastLt);
#endif
}

// Whether the bytes at `written` are those of `name`, both inside `text`
// with `written` after `name` and the name's length of bytes left after
// it. Eight bytes are compared at once where eight can be read, which
// suits the short names of tags.
bool SameBytes(const char* written, std::string_view name, std::string_view text) {
    const std::size_t length = name.size();
    if constexpr (std::endian::native == std::endian::little) {
        const auto left = static_cast<std::size_t>(text.data() + text.size() - written);
        if (length <= 8 && left >= 8) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, written, 8);
            std::memcpy(&b, name.data(), 8);
            const std::uint64_t mask =
                length == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * length)) - 1;
            return ((a ^ b) & mask) == 0;
        }
    }
    return std::memcmp(written, name.data(), length) == 0;
}

// A character a reference may stand for.
constexpr bool IsXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A piece of the text for a message: names and references a file may make
// as long as it likes are cut short.
Text Shown(std::string_view piece) {
    constexpr std::size_t kLongest = 40;
    if (piece.size() <= kLongest) return Widen(piece);
    return Widen(piece.substr(0, kLongest)) + u"\u2026";
}

Text Quoted(std::string_view name) {
    // Appended rather than u"'" + Shown(name): the text put in front trips
    // GCC 12's false -Wrestrict at -O3.
    Text quoted = u"'";
    quoted.append(Shown(name)).append(u"'");
    return quoted;
}

Text HexByte(char c) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    return Text(u"0x") + char16_t(kDigits[b >> 4]) + char16_t(kDigits[b & 15]);
}

constexpr std::size_t kNoBindings = npos;

// An element left open, and the namespace bindings in scope before it:
// kNoBindings when it declared none, and has none to put out of scope.
// `key` holds the first bytes of its end tag after the "</": the name and
// the ">" after it, cut at eight bytes and `mask` telling which; an end tag
// that closes it as usual is then found with one load and one comparison.
struct OpenElement {
    std::string_view name;
    std::size_t offset;
    std::size_t bindingsBefore;
    std::uint64_t key;
    std::uint64_t mask;
};

// The open element of that name, its key made from the name's bytes.
OpenElement Opened(std::string_view name, std::size_t offset, std::size_t bindingsBefore) {
    std::uint64_t key = 0;
    const std::size_t inKey = std::min(name.size(), kWord);
    for (std::size_t i = 0; i < inKey; ++i)
        key |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    if (name.size() < kWord) key |= std::uint64_t('>') << (8 * name.size());
    return {name, offset, bindingsBefore, key, FirstBytes(name.size() + 1)};
}

// A prefix declared by an xmlns:prefix attribute.
struct Binding {
    std::string_view prefix;
    std::string_view uri;
};

struct Attribute {
    std::string_view name;
    std::size_t colon;  // npos without a prefix
    std::size_t offset;
    std::string_view uri;  // of its prefix; empty without one
};

std::size_t LastLt(std::string_view text) {
    const std::size_t last = text.rfind('<');
    return last == npos ? 0 : last;
}

// One pass over the text. Plain content inside elements is crossed a block
// at a time (ContentEndInBlocks), and the text between documents with
// memchr; only markup and references are looked at closer.
// Nothing is allocated per tag: the open elements, the prefixes in scope and
// a tag's attributes are views into the text kept in vectors that are reused.
class WellFormedScan {
public:
    WellFormedScan(std::string_view text, XmlLandmarks& landmarks)
        : m_text(text),
          m_landmarks(landmarks),
          m_tagStarts(landmarks.tagStartsKept ? &landmarks.tagStarts : nullptr),
          m_lastLt(LastLt(text)) {}

    std::optional<XmlFault> Run();

private:
    // Each step reads the markup or reference at `at` and returns where the
    // scan goes on, or npos after recording a fault.
    std::size_t Markup(std::size_t at) {
        TagStart(at);
        const std::size_t n = m_text.size();
        const char* const p = m_text.data();
        const char c = at + 1 < n ? p[at + 1] : '\0';
        if (kLandmarkStarts[static_cast<unsigned char>(c)]) {
            // Of the end tags, only those of NFe and its envelopes.
            const char d = at + 2 < n ? p[at + 2] : '\0';
            if (c != '/' || d == 'N' || d == 'n' || d == 'p') Mark(at);
        }
        if (c == '/') return EndTag(at);
        if (Is(c, kNameFirst)) return StartTag(at);
        return OtherMarkup(at, c);
    }
    // Markup that is neither a start nor an end tag.
    std::size_t OtherMarkup(std::size_t at, char c);
    std::size_t Inside(std::size_t at);
    std::size_t StartTag(std::size_t at);
    std::size_t AttributeValue(std::size_t at, std::string_view name, std::string_view& value);
    std::size_t EndTag(std::size_t at);
    std::size_t EndTagInFull(std::size_t at);
    std::size_t Instruction(std::size_t at);
    std::size_t Declaration(std::size_t at, std::size_t from);
    std::size_t Comment(std::size_t at);
    std::size_t CData(std::size_t at);
    std::size_t CharacterReference(std::size_t at);

    // Records the landmark that the "<" at `at` starts, if any; and the tag
    // start and landmark of every "<" from `from` up to `to`, which markup
    // such as a comment holds without the scan stopping at them. On a text
    // without a fault every "<" is met so: each "<" in content or between
    // documents is read as markup (markup refused before the first element
    // is passed one byte on); comments and instructions are searched; a
    // CDATA section, an attribute value, a tag or a declaration that held
    // one is a fault.
    void Mark(std::size_t at);
    void MarkWithin(std::size_t from, std::size_t to);
    // Records the "<" at `at` among the text's tag starts, when they are
    // kept. On a text without a fault each "<" is met once, in the order of
    // the text, as for the landmarks: as the start of markup, or by
    // MarkWithin.
    void TagStart(std::size_t at) {
        if (m_tagStarts) m_tagStarts->push_back(static_cast<std::uint32_t>(at));
    }

    // The end of the name at `at` (letters, digits, "_-.:" and bytes from
    // 0x80), at `at` itself when none starts there.
    std::size_t NameEnd(std::size_t at) const;
    // NameEnd, with ColonOf of the name when there is one: most names have
    // no colon, and their end tells so.
    std::size_t QNameEnd(std::size_t at, std::size_t& colon, bool& valid) const {
        const std::size_t n = m_text.size();
        const char* const p = m_text.data();
        std::size_t end = at;
        if (end < n && Is(p[end], kNameStart)) {
            ++end;
            while (end < n && Is(p[end], kNameChar)) ++end;
            if (end == n || p[end] != ':') {
                colon = npos;
                valid = true;
                return end;
            }
        }
        return QNameWithColonEnd(at, colon, valid);
    }
    std::size_t QNameWithColonEnd(std::size_t at, std::size_t& colon, bool& valid) const;
    // Where an element closes: the prefixes it declared go out of scope.
    void Close(const OpenElement& element) {
        if (element.bindingsBefore != kNoBindings) m_bindings.resize(element.bindingsBefore);
        m_open.pop_back();
        if (m_open.empty()) TopLevelElementClosed();
    }
    std::size_t SkipBlanks(std::size_t at) const;
    bool StartsWith(std::size_t at, std::string_view s) const {
        return m_text.substr(at, s.size()) == s;
    }
    std::size_t FindForbidden(std::size_t from, std::size_t to) const;
    // The first `end` at or after `from`. Where one was sought in vain is
    // kept in `missingFrom`: markup refused before the first element lets
    // the scan go on, and a text of many "<?" without "?>" would otherwise
    // be searched to its end from each.
    std::size_t FindEnd(std::string_view end, std::size_t from, std::size_t& missingFrom) const {
        if (from >= missingFrom) return npos;
        const std::size_t found = m_text.find(end, from);
        if (found == npos) missingFrom = from;
        return found;
    }
    // The URI bound to a prefix in scope; nothing when undeclared.
    std::optional<std::string_view> Lookup(std::string_view prefix) const;
    // False after recording a fault.
    bool NoRepeatedAttribute();
    void TopLevelElementClosed() { m_afterElement = true; }
    // Markup outside any element ends the chance of a declaration before the
    // first element, but not of the next document's after one.
    void MarkupOutside() {
        if (m_open.empty() && !m_afterElement) m_declarationAllowed = false;
    }

    std::size_t Fail(std::size_t at, Text reason) {
        m_fault = XmlFault{std::move(reason), 0, 0, at};
        return npos;
    }

    std::string_view m_text;
    XmlLandmarks& m_landmarks;
    std::vector<std::uint32_t>* m_tagStarts;
    std::vector<OpenElement> m_open;
    std::vector<Binding> m_bindings;
    std::vector<Attribute> m_attributes;
    std::vector<std::size_t> m_order;
    std::optional<XmlFault> m_fault;
    // A fault in markup before the first element: reported once an element
    // shows the text is meant as XML.
    std::optional<XmlFault> m_pending;
    bool m_sawElement = false;
    // A declaration may come first in the text, before any other markup,
    // or after a top-level element (opening the next document).
    bool m_declarationAllowed = true;
    bool m_afterElement = false;
    // The last declaration, until an element follows it.
    std::size_t m_unusedDeclaration = npos;
    std::size_t m_noInstructionEndFrom = npos;
    std::size_t m_noDashesFrom = npos;
    std::size_t m_noCDataEndFrom = npos;
    // The offset of the text's last "<", 0 when it has none. A run of
    // content, a name or a value that starts before it ends at it at the
    // latest: scans from there need not test for the text's end.
    std::size_t m_lastLt;
};

// A name with namespaces: one part, or a prefix and a local part around a
// single colon, each starting as a name does.
std::size_t ColonOf(std::string_view name, bool& valid) {
    const std::size_t colon = name.find(':');
    valid = colon == npos || (colon > 0 && colon + 1 < name.size() &&
                              Is(name[colon + 1], kNameStart) && name.find(':', colon + 1) == npos);
    valid = valid && name[0] != ':';
    return colon;
}

std::size_t WellFormedScan::NameEnd(std::size_t at) const {
    const std::size_t n = m_text.size();
    const char* const p = m_text.data();
    if (at >= n || !Is(p[at], kNameFirst)) return at;
    ++at;
    while (at < n && Is(p[at], kNamePart)) ++at;
    return at;
}

std::size_t WellFormedScan::QNameWithColonEnd(std::size_t at, std::size_t& colon,
                                              bool& valid) const {
    const std::size_t end = NameEnd(at);
    colon = npos;
    valid = false;
    if (end > at) colon = ColonOf(m_text.substr(at, end - at), valid);
    return end;
}

std::size_t WellFormedScan::SkipBlanks(std::size_t at) const {
    while (at < m_text.size() && Is(m_text[at], kBlank)) ++at;
    return at;
}

std::size_t WellFormedScan::FindForbidden(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i)
        if (Is(m_text[i], kForbidden)) return i;
    return npos;
}

// An NF-e has a prefix or two in scope at most: walked from the innermost.
std::optional<std::string_view> WellFormedScan::Lookup(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNamespace;
    for (auto b = m_bindings.rbegin(); b != m_bindings.rend(); ++b)
        if (b->prefix == prefix) return b->uri;
    return std::nullopt;
}

std::optional<XmlFault> WellFormedScan::Run() {
    const std::size_t n = m_text.size();
    const char* const p = m_text.data();
    std::size_t at = 0;
    while (at < n) {
        std::size_t next;
        if (m_open.empty()) {
            // Between documents only markup counts.
            const void* lt = std::memchr(p + at, '<', n - at);
            if (!lt) break;
            at = static_cast<std::size_t>(static_cast<const char*>(lt) - p);
            next = Markup(at);
            if (next == npos && !m_sawElement) {
                if (!m_pending) m_pending = std::move(m_fault);
                m_fault.reset();
                next = at + 1;
            }
        } else {
            next = Inside(at);
        }
        if (next == npos) break;
        at = next;
    }
    if (!m_fault && !m_open.empty())
        Fail(m_open.back().offset,
             T("tag <") + Shown(m_open.back().name) + T("> não fechada até o fim do arquivo"));
    // A declaration opens a document, which must have its element.
    if (!m_fault && m_sawElement && m_unusedDeclaration != npos)
        Fail(m_unusedDeclaration, T("declaração XML sem documento depois dela"));
    if (!m_fault) return std::nullopt;
    // Line and column only for the fault: the scan itself counts no lines.
    XmlFault fault = std::move(*m_fault);
    const std::string_view before = m_text.substr(0, fault.offset);
    fault.line = LineAt(m_text, fault.offset);
    const std::size_t lineStart = before.rfind('\n');
    fault.column = fault.offset - (lineStart == npos ? 0 : lineStart + 1) + 1;
    return fault;
}

// Content and markup inside elements, up to where the element open at `at`
// closes, or the text ends; returns where the scan goes on, or npos after
// recording a fault. The two tags nearly all of a file is made of are read
// here at a few operations each, as StartTag and EndTag would read them: a
// start tag of a name without prefix and no attribute, and the end tag that
// closes the element left open, written without blanks. Anything else takes
// the full reading. Inside an element the first element's bookkeeping in
// StartTag is settled: there is no pending fault and no declaration waiting
// for its element.
std::size_t WellFormedScan::Inside(std::size_t at) {
    const std::size_t n = m_text.size();
    const char* const p = m_text.data();
    // A tag before here has two bytes and a word after its "<", and the
    // text's last "<" after it to end a name: no test of the end below.
    const std::size_t lastLt = m_lastLt;
    const std::size_t quickEnd = std::min(lastLt, n > kWord + 1 ? n - kWord - 1 : 0);
    for (;;) {
        at = ContentEndInBlocks(p, at, n, lastLt);
        if (at < quickEnd && p[at] == '<') {
            TagStart(at);
            const char c = p[at + 1];
            if (c == '/') {
                // Of the end tags, only those of NFe and its envelopes are landmarks.
                const char d = p[at + 2];
                if ((d == 'N' || d == 'n' || d == 'p') && MayStartLandmark(p + at + 1)) Mark(at);
                const OpenElement& open = m_open.back();
                const std::size_t length = open.name.size();
                if ((Word(p + at + 2) & open.mask) == open.key &&
                    (length < kWord || (n - at > length + 2 && p[at + 2 + length] == '>' &&
                                        std::memcmp(p + at + 2 + kWord, open.name.data() + kWord,
                                                    length - kWord) == 0))) {
                    Close(open);
                    at += 3 + length;
                    if (m_open.empty()) return at;
                    continue;
                }
                at = EndTag(at);
            } else {
                if (kLandmarkStarts[static_cast<unsigned char>(c)] && MayStartLandmark(p + at + 1))
                    Mark(at);
                if (Is(c, kNameStart)) {
                    std::size_t end = NameCharsEnd(p, at + 2);
                    if (p[end] == '>') {
                        // The key Opened makes: the name and its ">" are the
                        // first bytes of the word after the "<".
                        const std::size_t length = end - at - 1;
                        const std::uint64_t mask = FirstBytes(length + 1);
                        m_open.push_back(
                            {{p + at + 1, length}, at, kNoBindings, Word(p + at + 1) & mask, mask});
                        at = end + 1;
                        continue;
                    }
                    // An empty element: nothing is left open, no prefix declared.
                    if (end + 1 < n && p[end] == '/' && p[end + 1] == '>') {
                        at = end + 2;
                        continue;
                    }
                }
                at = Is(c, kNameFirst) ? StartTag(at) : OtherMarkup(at, c);
            }
        } else {
            if (at == n) return n;
            switch (p[at]) {
                case '<':
                    at = Markup(at);
                    break;
                case '&':
                    at = at + 1 < n && p[at + 1] == '#' ? CharacterReference(at) : at + 1;
                    break;
                case ']':
                    at = StartsWith(at, "]]>") ? Fail(at, T("']]>' fora de uma seção CDATA"))
                                               : at + 1;
                    break;
                default:
                    return Fail(at, T("caractere de controle ") + HexByte(p[at]) +
                                        T(" que o XML não permite"));
            }
        }
        if (at == npos || m_open.empty()) return at;
    }
}

void WellFormedScan::Mark(std::size_t at) {
    const char* const after = m_text.data() + at + 1;
    const std::size_t left = m_text.size() - at - 1;
    const auto has = [&](std::string_view s) {
        return left >= s.size() && std::memcmp(after, s.data(), s.size()) == 0;
    };
    const auto note = [&](Landmark kind) {
        m_landmarks.at[static_cast<std::size_t>(kind)].push_back(at);
    };
    if (left == 0) return;
    switch (after[0]) {
        case '/':
            if (has("/NFe>"))
                note(Landmark::NFeEnd);
            else if (has("/nfeProc>"))
                note(Landmark::NfeProcEnd);
            else if (has("/procNFe>"))
                note(Landmark::ProcNFeEnd);
            break;
        case 'N':
            if (has("NFe")) note(Landmark::NFeStart);
            break;
        case 'n':
            if (has("nfeProc")) note(Landmark::NfeProcStart);
            break;
        case 'p':
            if (has("procNFe")) note(Landmark::ProcNFeStart);
            break;
        case 'i':
            if (has("infNFe")) {
                constexpr std::size_t kName = 6;
                const auto c = left == kName ? '\0' : static_cast<unsigned char>(after[kName]);
                if (c <= ' ' || c == '>' || c == '/') note(Landmark::DocumentStart);
            }
            break;
        case 's':
        case 'S':
            if (constexpr std::string_view kName = "signature";
                left >= kName.size() &&
                EqualsIgnoringAsciiCase(std::string_view(after, kName.size()), kName))
                note(Landmark::Signature);
            break;
        default:
            break;
    }
}

void WellFormedScan::MarkWithin(std::size_t from, std::size_t to) {
    const char* const p = m_text.data();
    while (from < to) {
        const void* lt = std::memchr(p + from, '<', to - from);
        if (!lt) return;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lt) - p);
        TagStart(at);
        Mark(at);
        from = at + 1;
    }
}

std::size_t WellFormedScan::OtherMarkup(std::size_t at, char c) {
    if (c == '?') return Instruction(at);
    if (c == '!') {
        if (StartsWith(at, "<!--")) return Comment(at);
        if (StartsWith(at, "<![CDATA[")) return CData(at);
        if (StartsWith(at, "<!DOCTYPE"))
            return Fail(at, T("DOCTYPE não é permitido num arquivo NF-e"));
        return Fail(at, T("'<!' que não inicia um comentário nem uma seção CDATA"));
    }
    return Fail(at, T("'<' que não inicia uma tag"));
}

std::size_t WellFormedScan::StartTag(std::size_t at) {
    m_sawElement = true;
    if (m_pending) {
        m_fault = std::move(m_pending);
        return npos;
    }
    m_declarationAllowed = false;
    m_unusedDeclaration = npos;
    std::size_t colon = npos;
    bool valid = false;
    const std::size_t nameEnd = QNameEnd(at + 1, colon, valid);
    const std::string_view name(m_text.data() + at + 1, nameEnd - at - 1);
    if (!valid) return Fail(at, T("nome de tag malformado: <") + Shown(name) + u">");
    const auto unended = [&] {
        return Fail(at, T("a tag <") + Shown(name) + T(" não termina com '>'"));
    };

    const std::size_t bindingsBefore = m_bindings.size();
    m_attributes.clear();
    std::size_t pos = nameEnd;
    bool empty = false;
    for (;;) {
        const std::size_t blanksEnd = SkipBlanks(pos);
        const bool blanks = blanksEnd > pos;
        pos = blanksEnd;
        if (pos >= m_text.size()) return unended();
        const char c = m_text[pos];
        if (c == '>') {
            ++pos;
            break;
        }
        if (c == '/') {
            if (!StartsWith(pos, "/>")) return unended();
            pos += 2;
            empty = true;
            break;
        }
        std::size_t attributeColon = npos;
        bool attributeValid = false;
        const std::size_t attributeEnd = QNameEnd(pos, attributeColon, attributeValid);
        if (attributeEnd == pos) return unended();
        const std::string_view attribute = m_text.substr(pos, attributeEnd - pos);
        if (!blanks)
            return Fail(pos, T("falta espaço antes do atributo ") + Quoted(attribute) +
                                 T(" na tag <") + Shown(name) + u">");
        if (!attributeValid)
            return Fail(pos, T("nome de atributo malformado: ") + Quoted(attribute));
        std::size_t valueAt = SkipBlanks(attributeEnd);
        if (valueAt >= m_text.size() || m_text[valueAt] != '=')
            return Fail(pos, T("atributo ") + Quoted(attribute) + T(" sem valor"));
        valueAt = SkipBlanks(valueAt + 1);
        std::string_view value;
        const std::size_t valueEnd = AttributeValue(valueAt, attribute, value);
        if (valueEnd == npos) return npos;

        // Namespace declarations bind for the whole tag, its own name and
        // attributes included: their prefixes are looked up after the loop.
        const std::string_view prefix =
            attributeColon == npos ? std::string_view() : attribute.substr(0, attributeColon);
        if (attributeColon == npos && attribute == "xmlns") {
            if (value == kXmlNamespace || value == kXmlnsNamespace)
                return Fail(pos,
                            T("o espaço de nomes ") + Shown(value) + T(" não pode ser o padrão"));
        } else if (prefix == "xmlns") {
            const std::string_view declared = attribute.substr(attributeColon + 1);
            if (declared == "xmlns")
                return Fail(pos, T("o prefixo 'xmlns' não pode ser declarado"));
            if ((declared == "xml") != (value == kXmlNamespace) || value == kXmlnsNamespace)
                return Fail(pos, T("o prefixo ") + Quoted(declared) + T(" não pode ser ligado a ") +
                                     Shown(value));
            if (value.empty())
                return Fail(pos, T("prefixo ") + Quoted(declared) + T(" declarado sem nome"));
            m_bindings.push_back({declared, value});
        }
        m_attributes.push_back({attribute, attributeColon, pos, {}});
        pos = valueEnd;
    }

    if (colon != npos) {
        const std::string_view prefix = name.substr(0, colon);
        if (prefix == "xmlns") return Fail(at, T("o prefixo 'xmlns' não pode nomear uma tag"));
        if (!Lookup(prefix)) return Fail(at, T("prefixo ") + Quoted(prefix) + T(" não declarado"));
    }
    for (Attribute& a : m_attributes) {
        if (a.colon == npos) continue;
        const std::string_view prefix = a.name.substr(0, a.colon);
        if (prefix == "xmlns") continue;
        const auto uri = Lookup(prefix);
        if (!uri) return Fail(a.offset, T("prefixo ") + Quoted(prefix) + T(" não declarado"));
        a.uri = *uri;
    }
    if (m_attributes.size() > 1 && !NoRepeatedAttribute()) return npos;

    if (empty) {
        m_bindings.resize(bindingsBefore);
        if (m_open.empty()) TopLevelElementClosed();
    } else {
        m_open.push_back(
            Opened(name, at, m_bindings.size() == bindingsBefore ? kNoBindings : bindingsBefore));
    }
    return pos;
}

// Checks the attributes of the tag for one written twice, or two of the same
// namespace and local name; the repeat nearest the tag's start is reported.
// A few attributes are compared pairwise; many are sorted, so a tag of
// thousands of them costs no more than their count's logarithm each.
bool WellFormedScan::NoRepeatedAttribute() {
    const std::vector<Attribute>& as = m_attributes;
    const auto local = [](const Attribute& a) {
        return a.colon == npos ? a.name : a.name.substr(a.colon + 1);
    };
    // Two names clash when written alike, or when both have a prefix (other
    // than xmlns) bound to one namespace and share their local part.
    const auto expanded = [&](const Attribute& a) { return !a.uri.empty(); };
    const std::size_t none = npos;
    std::size_t repeat = none, first = none;
    const auto note = [&](std::size_t earlier, std::size_t later) {
        if (repeat == none || as[later].offset < as[repeat].offset) {
            repeat = later;
            first = earlier;
        }
    };
    constexpr std::size_t kPairwise = 8;
    if (as.size() <= kPairwise) {
        for (std::size_t i = 1; i < as.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const bool same = as[i].name == as[j].name ||
                                  (expanded(as[i]) && expanded(as[j]) && as[i].uri == as[j].uri &&
                                   local(as[i]) == local(as[j]));
                if (same) note(j, i);
            }
    } else {
        auto& order = m_order;
        const auto byKey = [&](auto key) {
            order.clear();
            for (std::size_t i = 0; i < as.size(); ++i)
                if (key(as[i])) order.push_back(i);
            std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const auto ka = *key(as[a]);
                const auto kb = *key(as[b]);
                return ka != kb ? ka < kb : a < b;
            });
            for (std::size_t k = 1; k < order.size(); ++k)
                if (*key(as[order[k]]) == *key(as[order[k - 1]])) note(order[k - 1], order[k]);
        };
        using Key = std::pair<std::string_view, std::string_view>;
        byKey([](const Attribute& a) { return std::optional<Key>(Key{a.name, {}}); });
        byKey([&](const Attribute& a) {
            return expanded(a) ? std::optional<Key>(Key{a.uri, local(a)}) : std::nullopt;
        });
    }
    if (repeat == none) return true;
    const Attribute& a = as[repeat];
    if (a.name == as[first].name)
        Fail(a.offset, T("atributo ") + Quoted(a.name) + T(" repetido"));
    else
        Fail(a.offset, T("atributo ") + Quoted(a.name) + T(" repetido: mesmo nome que ") +
                           Quoted(as[first].name));
    return false;
}

std::size_t WellFormedScan::AttributeValue(std::size_t at, std::string_view name,
                                           std::string_view& value) {
    if (at >= m_text.size() || (m_text[at] != '"' && m_text[at] != '\''))
        return Fail(at, T("valor do atributo ") + Quoted(name) + T(" sem aspas"));
    const char quote = m_text[at];
    const std::size_t n = m_text.size();
    std::size_t pos = at + 1;
    for (;;) {
        pos = RunEnd<kValueStop>(m_text.data(), pos, n);
        if (pos >= n)
            return Fail(at, T("valor do atributo ") + Quoted(name) + T(" sem aspas de fechamento"));
        const char c = m_text[pos];
        if (c == quote) break;
        if (c == '<') return Fail(pos, T("'<' no valor do atributo ") + Quoted(name));
        if (c == '&') {
            pos = pos + 1 < n && m_text[pos + 1] == '#' ? CharacterReference(pos) : pos + 1;
            if (pos == npos) return npos;
        } else if (c == '"' || c == '\'') {
            ++pos;
        } else {
            return Fail(pos, T("caractere de controle ") + HexByte(c) +
                                 T(" que o XML não permite, no valor do atributo ") + Quoted(name));
        }
    }
    value = m_text.substr(at + 1, pos - at - 1);
    return pos + 1;
}

std::size_t WellFormedScan::EndTag(std::size_t at) {
    // The usual end tag closes the element left open: its name is compared
    // in place. Anything else takes the full reading below.
    if (!m_open.empty()) {
        const OpenElement& open = m_open.back();
        const std::size_t nameEnd = at + 2 + open.name.size();
        if (nameEnd < m_text.size() && SameBytes(m_text.data() + at + 2, open.name, m_text) &&
            !Is(m_text[nameEnd], kNamePart)) {
            const std::size_t close = SkipBlanks(nameEnd);
            if (close < m_text.size() && m_text[close] == '>') {
                Close(open);
                return close + 1;
            }
        }
    }
    return EndTagInFull(at);
}

std::size_t WellFormedScan::EndTagInFull(std::size_t at) {
    const std::size_t nameEnd = NameEnd(at + 2);
    const std::string_view name = m_text.substr(at + 2, nameEnd - at - 2);
    const std::size_t close = SkipBlanks(nameEnd);
    if (name.empty() || close >= m_text.size() || m_text[close] != '>')
        return Fail(at, T("a tag </") + Shown(name) + T(" não termina com '>'"));
    if (m_open.empty()) return Fail(at, T("tag </") + Shown(name) + T("> sem tag de abertura"));
    const OpenElement& open = m_open.back();
    if (open.name != name)
        return Fail(at, T("tag <") + Shown(open.name) + T("> fechada por </") + Shown(name) + u">");
    Close(open);
    return close + 1;
}

std::size_t WellFormedScan::Instruction(std::size_t at) {
    const std::size_t targetEnd = NameEnd(at + 2);
    const std::string_view target = m_text.substr(at + 2, targetEnd - at - 2);
    if (target.empty()) return Fail(at, T("instrução de processamento sem nome"));
    if (target.find(':') != npos)
        return Fail(at, T("nome de instrução de processamento com ':': ") + Quoted(target));
    if (target.size() == 3 && LowerAsciiChar(target[0]) == 'x' &&
        LowerAsciiChar(target[1]) == 'm' && LowerAsciiChar(target[2]) == 'l') {
        if (target != "xml")
            return Fail(at, T("instrução de processamento com o nome reservado ") + Quoted(target));
        if (!m_open.empty() || !(m_declarationAllowed || m_afterElement))
            return Fail(at, T("declaração XML fora do início de um documento"));
        return Declaration(at, targetEnd);
    }
    MarkupOutside();
    const std::size_t end = FindEnd("?>", targetEnd, m_noInstructionEndFrom);
    if (end == npos) return Fail(at, T("instrução de processamento sem '?>'"));
    if (end > targetEnd && !Is(m_text[targetEnd], kBlank))
        return Fail(at, T("instrução de processamento malformada: <?") + Shown(target));
    if (const std::size_t bad = FindForbidden(targetEnd, end); bad != npos)
        return Fail(
            bad, T("caractere de controle ") + HexByte(m_text[bad]) + T(" que o XML não permite"));
    MarkWithin(targetEnd, end);
    return end + 2;
}

// The declaration after its "<?xml", checked loosely: version 1.x, then an
// encoding name and a standalone yes or no when present, in that order. The
// encoding it names is not looked at: the text is already decoded.
std::size_t WellFormedScan::Declaration(std::size_t at, std::size_t from) {
    m_declarationAllowed = false;
    m_afterElement = false;
    const auto malformed = [&] { return Fail(at, T("declaração XML malformada")); };
    std::size_t pos = from;
    // One pseudo-attribute: blanks, its name, "=", a quoted value that the
    // test accepts.
    const auto field = [&](std::string_view name, auto accepts) {
        const std::size_t start = SkipBlanks(pos);
        if (start == pos || !StartsWith(start, name)) return false;
        std::size_t q = SkipBlanks(start + name.size());
        if (q >= m_text.size() || m_text[q] != '=') return false;
        q = SkipBlanks(q + 1);
        if (q >= m_text.size() || (m_text[q] != '"' && m_text[q] != '\'')) return false;
        const std::size_t end = m_text.find(m_text[q], q + 1);
        if (end == npos || !accepts(m_text.substr(q + 1, end - q - 1))) return false;
        pos = end + 1;
        return true;
    };
    const auto version = [](std::string_view v) {
        return v.size() > 2 && v.substr(0, 2) == "1." &&
               std::all_of(v.begin() + 2, v.end(), [](char c) { return IsAsciiDigit(c); });
    };
    const auto encoding = [](std::string_view v) {
        return !v.empty() && ((v[0] >= 'a' && v[0] <= 'z') || (v[0] >= 'A' && v[0] <= 'Z')) &&
               std::all_of(v.begin(), v.end(), [](char c) {
                   return Is(c, kNameChar) && static_cast<unsigned char>(c) < 0x80;
               });
    };
    const auto standalone = [](std::string_view v) { return v == "yes" || v == "no"; };
    if (!field("version", version)) return malformed();
    const std::size_t afterVersion = pos;
    if (!field("encoding", encoding)) pos = afterVersion;
    // A field present but malformed is caught here: what follows is not "?>".
    const std::size_t afterEncoding = pos;
    if (!field("standalone", standalone)) pos = afterEncoding;
    pos = SkipBlanks(pos);
    if (!StartsWith(pos, "?>")) return malformed();
    m_unusedDeclaration = at;
    return pos + 2;
}

std::size_t WellFormedScan::Comment(std::size_t at) {
    MarkupOutside();
    const std::size_t dashes = FindEnd("--", at + 4, m_noDashesFrom);
    if (dashes == npos) return Fail(at, T("comentário sem '-->'"));
    if (dashes + 2 >= m_text.size() || m_text[dashes + 2] != '>')
        return Fail(dashes, T("'--' dentro de um comentário"));
    if (const std::size_t bad = FindForbidden(at + 4, dashes); bad != npos)
        return Fail(bad, T("caractere de controle ") + HexByte(m_text[bad]) +
                             T(" que o XML não permite, num comentário"));
    MarkWithin(at + 4, dashes);
    return dashes + 3;
}

std::size_t WellFormedScan::CData(std::size_t at) {
    if (m_open.empty()) return Fail(at, T("seção CDATA fora de um elemento"));
    constexpr std::size_t kOpening = 9;  // "<![CDATA["
    const std::size_t end = FindEnd("]]>", at + kOpening, m_noCDataEndFrom);
    if (end == npos) return Fail(at, T("seção CDATA sem ']]>'"));
    const std::string_view content = m_text.substr(at + kOpening, end - at - kOpening);
    // Kept out on purpose although XML allows it: the tag reader searches
    // the text for tags and would find them inside the section.
    if (content.find('<') != npos)
        return Fail(at, T("seção CDATA com '<': o leitor a leria como tags"));
    if (const std::size_t bad = FindForbidden(at + kOpening, end); bad != npos)
        return Fail(bad, T("caractere de controle ") + HexByte(m_text[bad]) +
                             T(" que o XML não permite, numa seção CDATA"));
    return end + 3;
}

std::size_t WellFormedScan::CharacterReference(std::size_t at) {
    const std::size_t n = m_text.size();
    std::size_t pos = at + 2;
    const bool hex = pos < n && m_text[pos] == 'x';
    if (hex) ++pos;
    const std::size_t digits = pos;
    std::uint32_t value = 0;
    for (; pos < n; ++pos) {
        const int d = hex                         ? HexDigitValue(m_text[pos])
                      : IsAsciiDigit(m_text[pos]) ? m_text[pos] - '0'
                                                  : -1;
        if (d < 0) break;
        // Past the last code point the value stays there: long runs of
        // digits do not wrap round to an allowed one.
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d),
                                        0x110000);
    }
    if (pos == digits || pos >= n || m_text[pos] != ';') {
        // What was written, up to a near ";" when the reference has one.
        std::size_t shownEnd = pos;
        while (shownEnd < n && shownEnd - at < 16 && (Is(m_text[shownEnd], kNameChar))) ++shownEnd;
        if (shownEnd < n && m_text[shownEnd] == ';') ++shownEnd;
        return Fail(at, T("referência de caractere malformada: ") +
                            Shown(m_text.substr(at, shownEnd - at)));
    }
    if (!IsXmlChar(value))
        return Fail(at, T("referência ") + Shown(m_text.substr(at, pos + 1 - at)) +
                            T(" a um caractere que o XML não permite"));
    return pos + 1;
}

}  // namespace

namespace xml_wellformed_detail {

std::size_t ContentRunEnd(std::string_view text, std::size_t from, bool inBlocks) {
    const char* const p = text.data();
    const std::size_t n = text.size();
    return inBlocks ? ContentEndInBlocks(p, from, n, LastLt(text))
                    : ContentEnd(p, from, n, LastLt(text));
}

}  // namespace xml_wellformed_detail

std::optional<XmlFault> FindXmlFault(std::string_view text, XmlLandmarks& landmarks) {
    for (std::vector<std::size_t>& at : landmarks.at) at.clear();
    landmarks.tagStarts.clear();
    landmarks.tagStartsKept = text.size() < UINT32_MAX;
    // NF-e text has a tag every 15 to 20 bytes.
    if (landmarks.tagStartsKept) landmarks.tagStarts.reserve(text.size() / 16);
    return WellFormedScan(text, landmarks).Run();
}

std::optional<XmlFault> FindXmlFault(std::string_view text) {
    // Only the verdict is wanted: the tag starts are not kept.
    XmlLandmarks landmarks;
    return WellFormedScan(text, landmarks).Run();
}

std::size_t XmlLandmarks::Next(Landmark kind, std::size_t from) const {
    const std::vector<std::size_t>& found = Of(kind);
    const auto it = std::lower_bound(found.begin(), found.end(), from);
    return it == found.end() ? npos : *it;
}

}  // namespace quorbel
