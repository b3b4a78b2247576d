#include "core/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "core/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorbel {
namespace {

// Windows-1252 row 0x80..0x9F; the unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Character of every byte: Latin-1 but for the row 0x80..0x9F.
constexpr std::array<char16_t, 256> kAnsiChars = [] {
    std::array<char16_t, 256> chars{};
    for (std::size_t b = 0; b < chars.size(); ++b)
        chars[b] = b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
    return chars;
}();

// The UTF-8 encoding of every byte's character, each of its bytes widened:
// one to three characters.
struct WidenedSequence {
    std::size_t length;
    std::array<char16_t, 3> chars;
};

constexpr std::array<WidenedSequence, 256> kWidenedUtf8 = [] {
    std::array<WidenedSequence, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        const char32_t c = kAnsiChars[b];
        WidenedSequence& s = table[b];
        if (c < 0x80) {
            s = {1, {static_cast<char16_t>(c)}};
        } else if (c < 0x800) {
            s = {2, {static_cast<char16_t>(0xC0 | (c >> 6)), kAnsiChars[0x80 | (c & 0x3F)]}};
        } else {
            s = {3,
                 {static_cast<char16_t>(0xE0 | (c >> 12)), kAnsiChars[0x80 | ((c >> 6) & 0x3F)],
                  kAnsiChars[0x80 | (c & 0x3F)]}};
        }
    }
    return table;
}();

// ASCII stands for itself in every conversion here: runs of it are passed
// over, or copied, a block at a time: with SSE2 where the machine has it
// (every x86-64), elsewhere through local arrays, which lets the compiler
// widen or narrow a whole block in a few vector instructions.
constexpr std::size_t kBlock = 16;
constexpr std::uint64_t kHighBytes = 0x8080808080808080;
// Only the blocks written without SSE2 use it.
[[maybe_unused]] constexpr std::uint64_t kHighChars = 0xFF80FF80FF80FF80;

bool IsAsciiBlock(const std::array<std::uint64_t, 2>& words) {
    return ((words[0] | words[1]) & kHighBytes) == 0;
}

// Widens the block of bytes at `in` when it is all ASCII.
bool WidenAsciiBlock(const char* in, char16_t* out) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if (_mm_movemask_epi8(bytes) != 0) return false;
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    return true;
#else
    std::array<std::uint64_t, 2> words;
    std::memcpy(words.data(), in, kBlock);
    if (!IsAsciiBlock(words)) return false;
    std::array<unsigned char, kBlock> bytes;
    std::memcpy(bytes.data(), in, kBlock);
    std::array<char16_t, kBlock> chars;
    for (std::size_t k = 0; k < kBlock; ++k) chars[k] = bytes[k];
    std::memcpy(out, chars.data(), sizeof chars);
    return true;
#endif
}

#if defined(__SSE2__)
// Loads the `Blocks` blocks of bytes at `in`; whether they are all ASCII.
template <std::size_t Blocks>
bool LoadAsciiBlocks(const char* in, __m128i (&bytes)[Blocks]) {
    __m128i any = _mm_setzero_si128();
    for (std::size_t k = 0; k < Blocks; ++k) {
        bytes[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kBlock * k));
        any = _mm_or_si128(any, bytes[k]);
    }
    return _mm_movemask_epi8(any) == 0;
}
#else
// Copies the `Blocks` blocks of bytes at `in`; whether they are all ASCII.
template <std::size_t Blocks>
bool LoadAsciiBlocks(const char* in, std::array<std::uint64_t, Blocks * kBlock / 8>& words) {
    std::memcpy(words.data(), in, sizeof words);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words) any |= word;
    return (any & kHighBytes) == 0;
}
#endif

// Widens, or copies, the `Blocks` blocks of bytes at `in` when they are all
// ASCII. Every byte is read before any is written, so `out` may be `in`
// itself or lie before it.
template <std::size_t Blocks>
bool WidenAsciiBlocks(const char* in, char16_t* out) {
#if defined(__SSE2__)
    __m128i bytes[Blocks];
    if (!LoadAsciiBlocks(in, bytes)) return false;
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0; k < Blocks; ++k) {
        auto* put = reinterpret_cast<__m128i*>(out + kBlock * k);
        _mm_storeu_si128(put, _mm_unpacklo_epi8(bytes[k], zero));
        _mm_storeu_si128(put + 1, _mm_unpackhi_epi8(bytes[k], zero));
    }
#else
    std::array<std::uint64_t, Blocks * kBlock / 8> words;
    if (!LoadAsciiBlocks<Blocks>(in, words)) return false;
    std::array<unsigned char, Blocks * kBlock> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    std::array<char16_t, Blocks * kBlock> chars;
    for (std::size_t k = 0; k < bytes.size(); ++k) chars[k] = bytes[k];
    std::memcpy(out, chars.data(), sizeof chars);
#endif
    return true;
}

template <std::size_t Blocks>
bool CopyAsciiBlocks(const char* in, char* out) {
#if defined(__SSE2__)
    __m128i bytes[Blocks];
    if (!LoadAsciiBlocks(in, bytes)) return false;
    for (std::size_t k = 0; k < Blocks; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kBlock * k), bytes[k]);
#else
    std::array<std::uint64_t, Blocks * kBlock / 8> words;
    if (!LoadAsciiBlocks<Blocks>(in, words)) return false;
    std::memcpy(out, words.data(), sizeof words);
#endif
    return true;
}

// Whether the `blocks` blocks of characters at `in` are all ASCII.
bool IsAsciiCharBlocks(const char16_t* in, std::size_t blocks) {
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    for (std::size_t k = 0; k < blocks * 2; ++k)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * k)));
    const __m128i beyond = _mm_and_si128(any, _mm_set1_epi16(static_cast<short>(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())) == 0xFFFF;
#else
    std::uint64_t any = 0;
    for (std::size_t k = 0; k < blocks * kBlock / 4; ++k) {
        std::uint64_t word;
        std::memcpy(&word, in + 4 * k, sizeof word);
        any |= word;
    }
    return (any & kHighChars) == 0;
#endif
}

// Narrows the block of characters at `in` when it is all ASCII.
bool NarrowAsciiBlock(const char16_t* in, char* out) {
    if (!IsAsciiCharBlocks(in, 1)) return false;
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
#else
    std::array<char16_t, kBlock> chars;
    std::memcpy(chars.data(), in, sizeof chars);
    std::array<char, kBlock> bytes;
    for (std::size_t k = 0; k < kBlock; ++k) bytes[k] = static_cast<char>(chars[k]);
    std::memcpy(out, bytes.data(), kBlock);
#endif
    return true;
}

// One bit per character of a block, bit k set where character k is `c`.
// Where SSE2 is at hand (every x86-64) a block is compared in a few vector
// instructions and its mask taken whole; elsewhere the bits are gathered one
// by one.
using BlockMask = std::uint32_t;

template <class Char>
BlockMask MaskOf(const Char* block, Char c) {
#if defined(__SSE2__)
    if constexpr (sizeof(Char) == 2) {
        const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8));
        const __m128i equal =
            _mm_packs_epi16(_mm_cmpeq_epi16(low, wanted), _mm_cmpeq_epi16(high, wanted));
        return static_cast<BlockMask>(_mm_movemask_epi8(equal));
    } else {
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        return static_cast<BlockMask>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    }
#else
    BlockMask mask = 0;
    for (std::size_t k = 0; k < kBlock; ++k)
        if (block[k] == c) mask |= BlockMask{1} << k;
    return mask;
#endif
}

// The index in the block of the first bit set, which is cleared.
std::size_t TakeFirst(BlockMask& mask) {
    const auto k = static_cast<std::size_t>(std::countr_zero(mask));
    mask &= mask - 1;
    return k;
}

// Length of the run of ASCII bytes at the start.
std::size_t AsciiRun(const char* bytes, std::size_t count) {
    std::size_t i = 0;
    for (std::array<std::uint64_t, 2> words; i + kBlock <= count; i += kBlock) {
        std::memcpy(words.data(), bytes + i, kBlock);
        if (!IsAsciiBlock(words)) break;
    }
    while (i < count && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

int CharToAnsi(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Bytes of the UTF-8 encoding of a code point.
std::size_t Utf8Length(char32_t cp) {
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    return cp < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 encoding of a code point at `out`; returns the end.
char* PutUtf8(char* out, char32_t cp) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (cp < 0x80) {
        *out++ = byte(cp);
    } else if (cp < 0x800) {
        *out++ = byte(0xC0 | (cp >> 6));
        *out++ = byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = byte(0xE0 | (cp >> 12));
        *out++ = byte(0x80 | ((cp >> 6) & 0x3F));
        *out++ = byte(0x80 | (cp & 0x3F));
    } else {
        *out++ = byte(0xF0 | (cp >> 18));
        *out++ = byte(0x80 | ((cp >> 12) & 0x3F));
        *out++ = byte(0x80 | ((cp >> 6) & 0x3F));
        *out++ = byte(0x80 | (cp & 0x3F));
    }
    return out;
}

// The code point of the character at `i` of a text, a surrogate pair taken
// whole and a lone surrogate as U+FFFD; `i` moves past it.
char32_t CodePointAt(TextView text, std::size_t& i) {
    const char16_t c = text[i++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i++] - 0xDC00);
    return 0xFFFD;
}

// Writes the UTF-16 form of a code point at `out`; returns the end.
char16_t* PutUtf16(char16_t* out, char32_t cp) {
    if (cp < 0x10000) {
        *out++ = static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when malformed
// (the caller then consumes the maximal invalid prefix as one U+FFFD).
std::size_t DecodeUtf8At(std::string_view s, std::size_t i, char32_t& cp, std::size_t& badLength) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    badLength = 1;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= s.size()) return 0;
        const unsigned char b = byte(i + k);
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0;
        cp = (cp << 6) | (b & 0x3F);
        badLength = k + 1;
    }
    return len;
}

}  // namespace

char16_t AnsiToChar(unsigned char byte) { return kAnsiChars[byte]; }

Text Widen(std::string_view bytes, TextView prefix) {
    // Widened a piece at a time into a local buffer and appended: a text
    // made at its whole length first would be zero-filled only to be
    // written over.
    constexpr std::size_t kPiece = 32 * kBlock;
    Text out;
    out.reserve(prefix.size() + bytes.size());
    out.append(prefix);
    std::array<char16_t, kPiece> piece;
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    while (in != end) {
        const std::size_t count = std::min(kPiece, static_cast<std::size_t>(end - in));
        char16_t* put = piece.data();
        char16_t* const stop = put + count;
        // Four blocks at a time where they are ASCII, else one.
        constexpr std::size_t kRun = 4;
        while (stop - put >= static_cast<std::ptrdiff_t>(kBlock)) {
            if (stop - put >= static_cast<std::ptrdiff_t>(kRun * kBlock) &&
                WidenAsciiBlocks<kRun>(in, put)) {
                in += kRun * kBlock;
                put += kRun * kBlock;
                continue;
            }
            if (!WidenAsciiBlock(in, put))
                for (std::size_t k = 0; k < kBlock; ++k)
                    put[k] = kAnsiChars[static_cast<unsigned char>(in[k])];
            in += kBlock;
            put += kBlock;
        }
        for (; put != stop; ++in) *put++ = kAnsiChars[static_cast<unsigned char>(*in)];
        out.append(piece.data(), count);
    }
    return out;
}

ByteString Narrow(TextView text) {
    // One byte per character at most: a surrogate pair gives one "?".
    ByteString out(text.size(), '\0');
    char* put = out.data();
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + kBlock <= text.size() && NarrowAsciiBlock(text.data() + i, put)) {
            i += kBlock;
            put += kBlock;
            continue;
        }
        // A block that is not all ASCII (or the last few characters) goes one
        // character at a time.
        for (const std::size_t stop = std::min(i + kBlock, text.size()); i < stop; ++i) {
            const char16_t c = text[i];
            if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
            const int b = CharToAnsi(c);
            *put++ = b < 0 ? '?' : static_cast<char>(b);
        }
    }
    out.resize(static_cast<std::size_t>(put - out.data()));
    return out;
}

bool HoldsInAnsi(TextView text) {
    // Four blocks at a time while they are ASCII, else a block, else the
    // block's characters one by one.
    constexpr std::size_t kRun = 4;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + kRun * kBlock <= text.size() && IsAsciiCharBlocks(text.data() + i, kRun)) {
            i += kRun * kBlock;
            continue;
        }
        if (i + kBlock <= text.size() && IsAsciiCharBlocks(text.data() + i, 1)) {
            i += kBlock;
            continue;
        }
        for (const std::size_t stop = std::min(i + kBlock, text.size()); i < stop; ++i)
            if (text[i] >= 0x80 && CharToAnsi(text[i]) < 0) return false;
    }
    return true;
}

std::string ToUtf8(TextView text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) length += Utf8Length(CodePointAt(text, i));
    std::string out(length, '\0');
    char* put = out.data();
    for (std::size_t i = 0; i < text.size();) put = PutUtf8(put, CodePointAt(text, i));
    return out;
}

Text FromUtf8(std::string_view bytes) {
    // Every sequence gives no more code units than it has bytes.
    Text out(bytes.size(), u'\0');
    char16_t* put = out.data();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *put++ = b;
            ++i;
            continue;
        }
        char32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t len = DecodeUtf8At(bytes, i, cp, bad);
        if (len == 0) {
            *put++ = u'\uFFFD';
            i += bad;
        } else {
            put = PutUtf16(put, cp);
            i += len;
        }
    }
    out.resize(static_cast<std::size_t>(put - out.data()));
    return out;
}

ByteString Utf8ToAnsi(std::string_view bytes) {
    ByteString out(bytes.size(), '\0');
    out.resize(Utf8ToAnsi(bytes, out.data()));
    return out;
}

std::size_t Utf8ToAnsi(std::string_view bytes, char* out) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII is copied four blocks at a time, else one; `out` may be the
        // bytes themselves, a little behind, as each block is read before it
        // is written.
        constexpr std::size_t kRun = 4;
        const std::size_t left = bytes.size() - i;
        if (left >= kRun * kBlock && CopyAsciiBlocks<kRun>(bytes.data() + i, out + n)) {
            i += kRun * kBlock;
            n += kRun * kBlock;
            continue;
        }
        if (left >= kBlock && CopyAsciiBlocks<1>(bytes.data() + i, out + n)) {
            i += kBlock;
            n += kBlock;
            continue;
        }
        // A block that is not all ASCII (or the last few bytes) goes a
        // sequence at a time, through the sequence that ends past it.
        for (const std::size_t stop = std::min(i + kBlock, bytes.size()); i < stop;) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                out[n++] = static_cast<char>(b);
                ++i;
                continue;
            }
            char32_t cp = 0;
            std::size_t bad = 1;
            const std::size_t len = DecodeUtf8At(bytes, i, cp, bad);
            i += len == 0 ? bad : len;
            // Malformed bytes (U+FFFD) and characters beyond U+FFFF (a
            // surrogate pair in a text) narrow to "?".
            const int ansi = len == 0 || cp > 0xFFFF ? -1 : CharToAnsi(static_cast<char16_t>(cp));
            out[n++] = ansi < 0 ? '?' : static_cast<char>(ansi);
        }
    }
    return n;
}

Text WidenedUtf8(std::string_view ansi, TextView prefix) {
    const auto sequence = [](char b) -> const WidenedSequence& {
        return kWidenedUtf8[static_cast<unsigned char>(b)];
    };
    std::size_t length = prefix.size() + ansi.size();
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        i += AsciiRun(ansi.data() + i, ansi.size() - i);
        if (i < ansi.size()) length += sequence(ansi[i]).length - 1;
    }
    Text out(length, u'\0');
    char16_t* put = std::copy(prefix.begin(), prefix.end(), out.data());
    const char* in = ansi.data();
    const char* const end = in + ansi.size();
    const auto put1 = [&](char b) {
        const WidenedSequence& s = sequence(b);
        put = std::copy_n(s.chars.begin(), s.length, put);
    };
    for (; end - in >= static_cast<std::ptrdiff_t>(kBlock); in += kBlock) {
        if (WidenAsciiBlock(in, put)) {
            put += kBlock;
            continue;
        }
        for (std::size_t k = 0; k < kBlock; ++k) put1(in[k]);
    }
    for (; in != end; ++in) put1(*in);
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t len = DecodeUtf8At(bytes, i, cp, bad);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

Text Trim(TextView text) { return Text(TrimView(text)); }

Text TrimLeft(TextView text) {
    std::size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    return Text(text.substr(b));
}

Text TrimRight(TextView text) { return Text(TrimRightView(text)); }

Text UpperAscii(TextView text) {
    Text out(text);
    for (auto& c : out) c = UpperAsciiChar(c);
    return out;
}

Text LowerAscii(TextView text) {
    Text out(text);
    for (auto& c : out) c = LowerAsciiChar(c);
    return out;
}

namespace {

template <class Char>
std::size_t FindIn(std::basic_string_view<Char> haystack, std::basic_string_view<Char> needle,
                   std::size_t from) {
    const std::size_t m = needle.size();
    if (m < 2 || haystack.size() < m || from > haystack.size() - m)
        return haystack.find(needle, from);
    // Candidates are the places where both the first and the last character
    // of the needle stand, flagged a block of places at a time.
    const Char* const text = haystack.data();
    const auto matches = [&](std::size_t at) {
        return text[at] == needle.front() && text[at + m - 1] == needle.back() &&
               std::equal(needle.begin() + 1, needle.end() - 1, text + at + 1);
    };
    const std::size_t end = haystack.size() - m + 1;
    std::size_t at = from;
    // After a block without the needle's first character, stretches of four
    // blocks without it are passed over whole.
    constexpr std::size_t kRun = 4 * kBlock;
    const auto lacksFirst = [&](std::size_t run) {
        BlockMask any = 0;
        for (std::size_t k = 0; k < kRun; k += kBlock)
            any |= MaskOf(text + run + k, needle.front());
        return any == 0;
    };
    for (; at + kBlock <= end; at += kBlock) {
        const BlockMask firsts = MaskOf(text + at, needle.front());
        if (firsts == 0) {
            while (at + kBlock + kRun <= end && lacksFirst(at + kBlock)) at += kRun;
            continue;
        }
        BlockMask both = firsts & MaskOf(text + at + m - 1, needle.back());
        while (both != 0)
            if (const std::size_t k = at + TakeFirst(both); matches(k)) return k;
    }
    for (; at < end; ++at)
        if (matches(at)) return at;
    return std::basic_string_view<Char>::npos;
}

}  // namespace

std::size_t Find(TextView haystack, TextView needle, std::size_t from) {
    return FindIn(haystack, needle, from);
}

std::size_t FindCharInBlocks(TextView text, char16_t c, std::size_t from) {
    const char16_t* const chars = text.data();
    std::size_t at = from;
    for (; at + kBlock <= text.size(); at += kBlock)
        if (BlockMask found = MaskOf(chars + at, c); found != 0) return at + TakeFirst(found);
    for (; at < text.size(); ++at)
        if (chars[at] == c) return at;
    return TextView::npos;
}

std::size_t Find(std::string_view haystack, std::string_view needle, std::size_t from) {
    return FindIn(haystack, needle, from);
}

namespace {

template <class Position>
void AppendPositionsOf(TextView text, char16_t c, std::vector<Position>& positions) {
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock)
        for (BlockMask mask = MaskOf(text.data() + at, c); mask != 0;)
            positions.push_back(static_cast<Position>(at + TakeFirst(mask)));
    for (; at < text.size(); ++at)
        if (text[at] == c) positions.push_back(static_cast<Position>(at));
}

}  // namespace

void AppendPositions(TextView text, char16_t c, std::vector<std::size_t>& positions) {
    AppendPositionsOf(text, c, positions);
}

void AppendPositions(TextView text, char16_t c, std::vector<std::uint32_t>& positions) {
    AppendPositionsOf(text, c, positions);
}

std::size_t Pos(TextView needle, TextView haystack, std::size_t from) {
    if (needle.empty() || from == 0) return 0;
    const auto p = Find(haystack, needle, from - 1);
    return p == TextView::npos ? 0 : p + 1;
}

Text ReplaceAll(Text text, TextView from, TextView to) {
    if (from.empty()) return text;
    auto p = Find(text, from);
    if (p == Text::npos) return text;
    Text out;
    out.reserve(text.size());
    std::size_t last = 0;
    while (p != Text::npos) {
        out.append(text, last, p - last);
        out.append(to);
        last = p + from.size();
        p = Find(text, from, last);
    }
    out.append(text, last, Text::npos);
    return out;
}

Text IntToText(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return Text(digits, end);
}

void AppendCodePoint(Text& out, char32_t codePoint) {
    char16_t units[2];
    out.append(units, PutUtf16(units, codePoint));
}

}  // namespace quorbel
