// Decoding of NF-e file text on its way from bytes to the reader: stream
// reading, UTF-8 detection and decoding, the XML declaration, character
// entities and the signature test. None of these raises on any text.
//
// The load path carries a file as "widened" text: one character per byte
// through the ANSI code page (Windows-1252), so narrowing gives the bytes back.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string_view>

#include "core/text.h"
#include "reader/character_entities.h"

namespace quorbel {

// Up to `len` bytes from the stream's position, fewer at its end (the stream
// is then left usable at its end); nothing is decoded.
ByteString ReadStrFromStream(std::istream& Stream, std::int64_t len);

// True when the first 50 characters contain encoding="utf-8" in any letter
// case, written exactly so: no blanks around "=", double quotes, the hyphen.
bool XmlEhUTF8(TextView AXML);
// The same test on a widened text given as its bytes.
bool XmlEhUTF8(std::string_view bytes);

// The first processing instruction, from the first "<?" to the next "?>"
// after it, whatever its target; empty when either is missing.
Text ObtemDeclaracaoXML(TextView AXML);

// The text without its first processing instruction; unchanged without one.
Text RemoverDeclaracaoXML(TextView AXML);

// UTF-8 decoding (malformed bytes become U+FFFD, a byte-order mark U+FEFF);
// the bytes widened instead should the decoding give no text.
Text UTF8ToNativeString(std::string_view AUTF8String);

// The UTF-8 bytes of the text.
ByteString NativeStringToUTF8(TextView AString);

// Widening: one character per byte through the ANSI code page.
Text AnsiToNativeString(std::string_view AAnsiString);

// UTF8ToNativeString when StrIsUTF8, AnsiToNativeString otherwise.
Text DecodeToString(std::string_view ABinaryString, bool StrIsUTF8);

// For a widened text that passes XmlEhUTF8: its bytes UTF-8-decoded and its
// first processing instruction removed. Any other text comes back unchanged.
Text ConverteXMLtoNativeString(TextView AXML);

// A text that passes XmlEhUTF8 comes back unchanged; any other is UTF-8
// encoded, held one byte per character, behind a UTF-8 declaration.
Text ConverteXMLtoUTF8(TextView AXML);
// The same for a widened text given as its bytes.
Text ConverteXMLtoUTF8(std::string_view bytes);

// With Decode: the bytes decoded (UTF-8 or ANSI), then the 32 known entities
// (&amp; first, so "&amp;lt;" ends as "<") replaced; numeric references other
// than &#39; and unknown names stay. Without Decode: widened and escaped
// (& < > " ').
Text ParseText(std::string_view Texto, bool Decode, bool IsUTF8);

// True when "<signature" occurs anywhere in any letter case: a Signature start
// tag without a namespace prefix, or any element whose name begins so.
bool XmlEstaAssinado(TextView AXML);
// The same test on a widened text given as its bytes.
bool XmlEstaAssinado(std::string_view bytes);

// Whether a file's widened bytes are UTF-8. True when the text starts with a
// UTF-8 byte-order mark; when its XML declaration names UTF-8 (either quote,
// blanks around "=", any letter case), even if its bytes are malformed; or
// when it declares no encoding and its bytes are valid UTF-8. False when it
// declares any other encoding, or declares none and its bytes are not UTF-8.
bool IsUtf8File(TextView AXML);
// The same test on a widened text given as its bytes.
bool IsUtf8File(std::string_view bytes);

// The load path's decoding of a whole file. When IsUtf8File: the bytes
// UTF-8-decoded (malformed sequences become U+FFFD), a leading byte-order mark
// dropped and, when the text opens with an XML declaration, that declaration
// removed, so the mark goes with it; a later document's declaration stays. Any
// other text comes back unchanged, declaration included.
Text DecodeFileText(TextView AXML);

// For a file's bytes that IsUtf8File accepts: the XML declaration
// DecodeUtf8File removes, where it stood in the decoded text (after the
// blanks before it) and its length in characters; length 0 when the bytes
// open with none.
struct RemovedDeclaration {
    std::size_t at = 0;
    std::size_t length = 0;
};
RemovedDeclaration DeclarationRemovedBy(std::string_view bytes);

// For a file's bytes that IsUtf8File accepts: DecodeFileText of the widened
// bytes, narrowed, made straight from the bytes and in their place.
ByteString DecodeUtf8File(ByteString bytes);
// The same for the `size` bytes at `bytes`, written over them from their
// start; returns how many bytes the result has.
std::size_t DecodeUtf8File(char* bytes, std::size_t size);

}  // namespace quorbel
