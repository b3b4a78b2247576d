// Text and byte strings of the engine, and the conversions between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Text as the NF-e model holds it: UTF-16 code units.
using Text = std::u16string;
using TextView = std::u16string_view;
// Bytes of a file, or text narrowed to the ANSI code page (Windows-1252).
using ByteString = std::string;

// Character that Windows-1252 assigns to a byte. The five bytes the code page
// leaves unassigned (81 8D 8F 90 9D) map to the C1 controls of the same value,
// so every byte survives a widen/narrow round trip.
char16_t AnsiToChar(unsigned char byte);

// Widening: one character per byte, through Windows-1252, after `prefix`.
Text Widen(std::string_view bytes, TextView prefix = {});

// Narrowing: one byte per character; a character the code page cannot hold
// becomes "?" (a surrogate pair counts as one character).
ByteString Narrow(TextView text);

// True when Widen(Narrow(text)) gives the text back: every character is one
// the code page holds.
bool HoldsInAnsi(TextView text);

// Standard UTF-8 encoding; a lone surrogate is written as U+FFFD.
std::string ToUtf8(TextView text);

// Appends a code point (at most 10FFFF, no surrogate): one character, or a
// surrogate pair above FFFF.
void AppendCodePoint(Text& out, char32_t codePoint);

// Standard UTF-8 decoding; every malformed sequence becomes U+FFFD, a
// byte-order mark stays as U+FEFF.
Text FromUtf8(std::string_view bytes);

// Narrow(FromUtf8(bytes)) without the text in between.
ByteString Utf8ToAnsi(std::string_view bytes);
// The same written at `out`, which may be bytes.data() itself or lie before
// it (each UTF-8 sequence gives one byte); returns the bytes written.
std::size_t Utf8ToAnsi(std::string_view bytes, char* out);

// Widen(ToUtf8(Widen(ansi))) after `prefix`, in one go: the UTF-8 encoding of
// Windows-1252 bytes, held one byte per character.
Text WidenedUtf8(std::string_view ansi, TextView prefix = {});

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Text from a UTF-8 literal, for the engine's own constant texts.
inline Text T(std::string_view utf8) { return FromUtf8(utf8); }

// Trimming removes every character whose code is 32 or less.
Text Trim(TextView text);
Text TrimLeft(TextView text);
Text TrimRight(TextView text);

// Only the ASCII letters change case; lengths and positions are kept.
Text UpperAscii(TextView text);
Text LowerAscii(TextView text);

// 0-based position of the first `needle` at or after `from`; npos when
// absent. As TextView::find, but quicker through long texts.
std::size_t Find(TextView haystack, TextView needle, std::size_t from = 0);
std::size_t Find(std::string_view haystack, std::string_view needle, std::size_t from = 0);
// The same for one character, a block of characters at a time through a
// long text.
std::size_t FindCharInBlocks(TextView text, char16_t c, std::size_t from);
inline std::size_t FindChar(TextView text, char16_t c, std::size_t from = 0) {
    if (text.size() >= 16) return FindCharInBlocks(text, c, from);
    for (std::size_t at = from; at < text.size(); ++at)
        if (text[at] == c) return at;
    return TextView::npos;
}

// Appends the 0-based position of every `c` in `text`, in order.
void AppendPositions(TextView text, char16_t c, std::vector<std::size_t>& positions);
// The same in 32 bits, for a text shorter than 2^32 characters.
void AppendPositions(TextView text, char16_t c, std::vector<std::uint32_t>& positions);

// 1-based search from position `from` (1 = start); 0 when absent. An empty
// needle is never found.
std::size_t Pos(TextView needle, TextView haystack, std::size_t from = 1);

// Every occurrence of `from` replaced by `to`, left to right, inserted text
// never rescanned. The text comes back unchanged (no copy) when absent.
Text ReplaceAll(Text text, TextView from, TextView to);

// Decimal text of an integer.
Text IntToText(long long value);

}  // namespace quorbel
