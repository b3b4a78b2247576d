#include "loading/xml_decoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "core/ascii.h"

namespace quorbel {

namespace {

// The three bytes of a UTF-8 byte-order mark, and the same widened.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr TextView kWidenedBom = u"\u00EF\u00BB\u00BF";

constexpr TextView kUtf8Declaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

constexpr std::size_t kDeclarationWindow = 50;

// The helpers below read a text or a byte string alike. They only ever match
// ASCII characters, which a widened text holds at the same positions as its
// bytes, while every other byte widens to a character that is not ASCII: on
// a widened text and on its bytes they give the same answers (as do those
// of core/ascii.h).

template <class Char>
std::size_t FindAscii(std::basic_string_view<Char> text, std::string_view ascii, std::size_t from) {
    std::array<Char, 8> needle{};
    std::copy(ascii.begin(), ascii.end(), needle.begin());
    return text.find(needle.data(), from, ascii.size());
}

template <class Char>
bool IsAsciiLetter(Char c) {
    return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z'));
}

// Where the XML declaration that opens the text (after blanks) begins; npos
// when the text does not open with one.
template <class Char>
std::size_t DeclarationStart(std::basic_string_view<Char> xml) {
    std::size_t i = 0;
    while (i < xml.size() && IsXmlSpace(xml[i])) ++i;
    if (FindAscii(xml.substr(i, 5), "<?xml", 0) != 0 || i + 5 >= xml.size() ||
        !IsXmlSpace(xml[i + 5]))
        return std::string_view::npos;
    return i;
}

// The encoding named by an XML declaration at the start of the text (after
// blanks); nothing when there is no declaration, it names no encoding, or it
// is too malformed to read.
template <class Char>
std::optional<std::basic_string_view<Char>> DeclaredEncoding(std::basic_string_view<Char> xml) {
    constexpr std::size_t npos = std::string_view::npos;
    const std::size_t i = DeclarationStart(xml);
    if (i == npos) return std::nullopt;
    const std::size_t end = FindAscii(xml, "?>", i + 5);
    if (end == npos) return std::nullopt;
    const std::basic_string_view<Char> body = xml.substr(i + 5, end - (i + 5));

    // Pseudo-attributes: name S? = S? quoted value, separated by blanks.
    std::size_t k = 0;
    while (true) {
        while (k < body.size() && IsXmlSpace(body[k])) ++k;
        const std::size_t nameStart = k;
        while (k < body.size() && IsAsciiLetter(body[k])) ++k;
        if (k == nameStart) return std::nullopt;
        const auto name = body.substr(nameStart, k - nameStart);
        while (k < body.size() && IsXmlSpace(body[k])) ++k;
        if (k >= body.size() || body[k] != Char('=')) return std::nullopt;
        ++k;
        while (k < body.size() && IsXmlSpace(body[k])) ++k;
        if (k >= body.size() || (body[k] != Char('"') && body[k] != Char('\'')))
            return std::nullopt;
        const Char quote = body[k++];
        const std::size_t close = body.find(quote, k);
        if (close == npos) return std::nullopt;
        if (EqualsIgnoringAsciiCase(name, "encoding")) return body.substr(k, close - k);
        k = close + 1;
    }
}

}  // namespace

ByteString ReadStrFromStream(std::istream& Stream, std::int64_t len) {
    ByteString bytes;
    if (len <= 0) return bytes;
    // Read in chunks, so a length far beyond the stream's end costs no memory.
    constexpr std::int64_t kChunk = 1 << 20;
    std::int64_t remaining = len;
    while (remaining > 0) {
        const auto want = static_cast<std::size_t>(std::min(remaining, kChunk));
        const std::size_t before = bytes.size();
        bytes.resize(before + want);
        Stream.read(bytes.data() + before, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(Stream.gcount());
        bytes.resize(before + got);
        if (got < want) break;
        remaining -= static_cast<std::int64_t>(got);
    }
    // A short read at the end is no error: keep the stream usable there.
    if (Stream.eof() && !Stream.bad()) Stream.clear();
    return bytes;
}

bool XmlEhUTF8(TextView AXML) {
    const Text head = LowerAscii(AXML.substr(0, kDeclarationWindow));
    return head.find(u"encoding=\"utf-8\"") != Text::npos;
}

bool XmlEhUTF8(std::string_view bytes) {
    // Only ASCII letters change case and the name is ASCII: the bytes are
    // searched as they stand, as their widened text would be.
    std::array<char, kDeclarationWindow> head;
    const std::string_view window = bytes.substr(0, kDeclarationWindow);
    std::transform(window.begin(), window.end(), head.begin(),
                   [](char c) { return LowerAsciiChar(c); });
    return std::string_view(head.data(), window.size()).find("encoding=\"utf-8\"") !=
           std::string_view::npos;
}

Text ObtemDeclaracaoXML(TextView AXML) {
    const std::size_t p = Pos(u"<?", AXML);
    if (p == 0) return Text();
    const std::size_t q = Pos(u"?>", AXML, p + 2);
    if (q == 0) return Text();
    return Text(AXML.substr(p - 1, q - p + 2));
}

Text RemoverDeclaracaoXML(TextView AXML) {
    const Text declaration = ObtemDeclaracaoXML(AXML);
    if (declaration.empty()) return Text(AXML);
    // The first occurrence of the instruction is the one at the first "<?".
    Text result(AXML);
    result.erase(result.find(declaration), declaration.size());
    return result;
}

Text UTF8ToNativeString(std::string_view AUTF8String) {
    Text text = FromUtf8(AUTF8String);
    if (text.empty()) return Widen(AUTF8String);
    return text;
}

ByteString NativeStringToUTF8(TextView AString) { return ToUtf8(AString); }

Text AnsiToNativeString(std::string_view AAnsiString) { return Widen(AAnsiString); }

Text DecodeToString(std::string_view ABinaryString, bool StrIsUTF8) {
    return StrIsUTF8 ? UTF8ToNativeString(ABinaryString) : AnsiToNativeString(ABinaryString);
}

Text ConverteXMLtoNativeString(TextView AXML) {
    if (!XmlEhUTF8(AXML)) return Text(AXML);
    return RemoverDeclaracaoXML(UTF8ToNativeString(Narrow(AXML)));
}

Text ConverteXMLtoUTF8(TextView AXML) {
    if (XmlEhUTF8(AXML)) return Text(AXML);
    return Text(kUtf8Declaration) + Widen(ToUtf8(AXML));
}

Text ConverteXMLtoUTF8(std::string_view bytes) {
    if (XmlEhUTF8(bytes)) return Widen(bytes);
    return WidenedUtf8(bytes, kUtf8Declaration);
}

Text ParseText(std::string_view Texto, bool Decode, bool IsUTF8) {
    if (Decode) {
        // "&" is ASCII: both decodings keep every "&" byte as the character.
        if (Texto.find('&') == std::string_view::npos) return DecodeToString(Texto, IsUTF8);
        if (IsUTF8) return DecodeCharacterEntities(UTF8ToNativeString(Texto));
        // Widening keeps ASCII where it is and gives every other byte a
        // character that is not ASCII, and the entities' characters are the
        // same bytes in Windows-1252: the bytes can be decoded first.
        return Widen(DecodeCharacterEntities(ByteString(Texto)));
    }
    Text text = Widen(Texto);
    text = ReplaceAll(std::move(text), u"&", u"&amp;");
    text = ReplaceAll(std::move(text), u"<", u"&lt;");
    text = ReplaceAll(std::move(text), u">", u"&gt;");
    text = ReplaceAll(std::move(text), u"\"", u"&quot;");
    text = ReplaceAll(std::move(text), u"'", u"&#39;");
    return text;
}

template <class Char>
bool HoldsSignature(std::basic_string_view<Char> xml) {
    constexpr std::string_view kTag = "<signature";
    for (std::size_t p = xml.find(Char('<')); p != std::string_view::npos;
         p = xml.find(Char('<'), p + 1))
        if (EqualsIgnoringAsciiCase(xml.substr(p, kTag.size()), kTag)) return true;
    return false;
}

bool XmlEstaAssinado(TextView AXML) { return HoldsSignature(AXML); }

bool XmlEstaAssinado(std::string_view bytes) {
    // A signed document normally writes the element so: a quick search
    // settles it, and only other texts take the letter-case-blind walk.
    return Find(bytes, "<Signature") != std::string_view::npos || HoldsSignature(bytes);
}

bool IsUtf8File(TextView AXML) {
    if (AXML.starts_with(kWidenedBom)) return true;
    if (const auto encoding = DeclaredEncoding(AXML))
        return EqualsIgnoringAsciiCase(*encoding, "utf-8");
    return IsValidUtf8(Narrow(AXML));
}

bool IsUtf8File(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) return true;
    if (const auto encoding = DeclaredEncoding(bytes))
        return EqualsIgnoringAsciiCase(*encoding, "utf-8");
    return IsValidUtf8(bytes);
}

RemovedDeclaration DeclarationRemovedBy(std::string_view bytes) {
    std::string_view rest(bytes);
    if (rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());
    const std::size_t at = DeclarationStart(rest);
    if (at == std::string_view::npos) return {};
    const std::size_t close = FindAscii(rest, "?>", at + 2);
    if (close == std::string_view::npos) return {};
    // Only blanks stand before the declaration: ASCII, one character a byte.
    return {at, close + 2 - at};
}

ByteString DecodeUtf8File(ByteString bytes) {
    bytes.resize(DecodeUtf8File(bytes.data(), bytes.size()));
    return bytes;
}

std::size_t DecodeUtf8File(char* const bytes, const std::size_t size) {
    std::string_view rest(bytes, size);
    if (rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());
    const std::size_t at = DeclarationStart(rest);
    const std::size_t close = at == std::string_view::npos ? at : FindAscii(rest, "?>", at + 2);
    // Decoded in place: no sequence gives more bytes than it has.
    if (close == std::string_view::npos) return Utf8ToAnsi(rest, bytes);
    // The declaration and everything before it are ASCII, and no UTF-8
    // sequence spans an ASCII byte: the two sides decode apart as they
    // would together. Only blanks can stand before the declaration.
    const std::size_t length = Utf8ToAnsi(rest.substr(0, at), bytes);
    return length + Utf8ToAnsi(rest.substr(close + 2), bytes + length);
}

Text DecodeFileText(TextView AXML) {
    if (!IsUtf8File(AXML)) return Text(AXML);
    Text text = UTF8ToNativeString(Narrow(AXML));
    if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
    // A file that opens without a declaration has none to drop: the first
    // instruction further on belongs to a later document, which keeps it.
    if (DeclarationStart(TextView(text)) == TextView::npos) return text;
    return RemoverDeclaracaoXML(text);
}

}  // namespace quorbel
