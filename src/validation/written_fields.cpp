#include "validation/written_fields.h"

#include <cstddef>
#include <optional>

#include "core/ascii.h"
#include "core/errors.h"

namespace quorbel {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// 0-based position of the first `tag` in text at or after `from`, its name
// matched without regard to ASCII letter case, as the reader matches field
// tags; npos when absent.
std::size_t FindTagAnyCase(std::string_view text, std::string_view tag) {
    for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at + 1)) {
        if (text.size() - at < tag.size()) return npos;
        if (EqualsIgnoringAsciiCase(text.substr(at, tag.size()), tag)) return at;
    }
    return npos;
}

// The value of a character reference's digits, when it is a character.
std::optional<char32_t> ReferenceValue(TextView digits, bool hex) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    char32_t value = 0;
    for (const char16_t c : digits) {
        const int digit = hex ? HexDigitValue(c) : IsAsciiDigit(c) ? c - u'0' : -1;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

// The field's text as an XML reader gives it: the five predefined entities
// and decimal or hexadecimal character references decoded in one pass; any
// other "&" stays as written.
Text DecodeReferences(TextView text) {
    if (text.find(u'&') == npos) return Text(text);
    static constexpr struct {
        TextView name;
        char16_t character;
    } kPredefined[] = {{u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
    Text out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t semicolon = text[i] == u'&' ? text.find(u';', i + 1) : npos;
        if (semicolon == npos) {
            out += text[i++];
            continue;
        }
        const TextView name = text.substr(i + 1, semicolon - i - 1);
        std::optional<char32_t> character;
        if (name.size() > 1 && name[0] == u'#') {
            const bool hex = name[1] == u'x';
            character = ReferenceValue(name.substr(hex ? 2 : 1), hex);
        } else {
            for (const auto& entity : kPredefined)
                if (name == entity.name) character = entity.character;
        }
        if (!character) {
            out += text[i++];
            continue;
        }
        AppendCodePoint(out, *character);
        i = semicolon + 1;
    }
    return out;
}

// The text between the first <tag> of the group and its closing tag, as the
// reader cuts a field: the closing tag is the group's first, and a field
// closed before it opens is empty.
Text WrittenField(std::string_view group, std::string_view name, bool utf8) {
    // Appended piece by piece: "<" + std::string(name) trips GCC 12's false
    // -Wrestrict at -O3.
    std::string open;
    open.append("<").append(name).append(">");
    std::string close;
    close.append("</").append(name).append(">");
    const std::size_t start = FindTagAnyCase(group, open);
    if (start == npos) return {};
    const std::size_t end = FindTagAnyCase(group, close);
    const std::size_t from = start + open.size();
    if (end == npos || end <= from) return {};
    const std::string_view bytes = group.substr(from, end - from);
    return DecodeReferences(utf8 ? FromUtf8(bytes) : Widen(bytes));
}

// The item's prod group, from "<prod>" (or "<prod " with attributes) through
// the item's first "</prod>"; empty when the item has none.
std::string_view ProdGroup(std::string_view item) {
    const std::size_t end = item.find("</prod>");
    if (end == npos) return {};
    std::size_t start = item.substr(0, end).find("<prod>");
    if (start == npos) start = item.substr(0, end).find("<prod ");
    if (start == npos) return {};
    return item.substr(start, end - start);
}

// The value of the nItem attribute that `det` (from "<det nItem=") starts
// with: the text between its quotes, empty when they do not close.
Text WrittenItemNumber(std::string_view det, std::size_t nameLength, bool utf8) {
    if (det.size() <= nameLength) return {};
    const char quote = det[nameLength];
    if (quote != '"' && quote != '\'') return {};
    const std::size_t close = det.find(quote, nameLength + 1);
    if (close == npos) return {};
    const std::string_view bytes = det.substr(nameLength + 1, close - nameLength - 1);
    return DecodeReferences(utf8 ? FromUtf8(bytes) : Widen(bytes));
}

// The bytes a document was read from: its own piece of the file, or, for a
// document that keeps none, XMLOriginal as UTF-8 in `storage`.
NotaFiscal::LoadedText BytesOf(const NotaFiscal& nota, ByteString& storage) {
    NotaFiscal::LoadedText text = nota.Loaded();
    if (text.bytes.empty()) {
        storage = Narrow(nota.XMLOriginal());
        text = {storage, true};
    }
    return text;
}

}  // namespace

std::vector<WrittenItem> ScanWrittenItems(std::string_view document, bool utf8) {
    static constexpr std::string_view kDetStart = "<det nItem=";
    static constexpr std::string_view kDetEnd = "</det>";
    std::vector<WrittenItem> items;
    const std::size_t first = Find(document, kDetStart);
    const std::size_t total = Find(document, "<total");
    if (first == npos || total == npos || total < first) return items;
    const std::string_view region = document.substr(0, total);
    for (std::size_t at = first;;) {
        const std::size_t start = Find(region, kDetStart, at);
        const std::size_t end = Find(region, kDetEnd, at);
        if (start == npos || end == npos || end < start) break;
        const std::string_view prod = ProdGroup(region.substr(start, end - start));
        const std::string_view det = region.substr(start, end - start);
        items.push_back({WrittenItemNumber(det, kDetStart.size(), utf8), WrittenField(prod, "cEAN", utf8),
                         WrittenField(prod, "cEANTrib", utf8)});
        at = end + kDetEnd.size();
    }
    return items;
}

std::vector<WrittenItem> WrittenItems(const NotaFiscal& nota) {
    ByteString storage;
    const NotaFiscal::LoadedText text = BytesOf(nota, storage);
    std::vector<WrittenItem> written = ScanWrittenItems(text.bytes, text.utf8);
    const auto count = static_cast<std::size_t>(nota.NFe().Det.Count());
    // Every code is judged as written; items told apart otherwise than the
    // reader told them leave no code to judge, and the document fails.
    if (written.size() != count)
        throw ENFeException(T("o documento tem ") + IntToText(static_cast<long long>(written.size())) +
                            T(" itens escritos e ") + IntToText(static_cast<long long>(count)) +
                            T(" lidos: os códigos de barras não podem ser julgados como escritos"));
    return written;
}

Text ScanWrittenIssueDate(std::string_view document, bool utf8) {
    const std::size_t start = FindTagAnyCase(document, "<ide>");
    if (start == npos) return {};
    std::size_t end = FindTagAnyCase(document.substr(start), "</ide>");
    end = end == npos ? document.size() : start + end;
    const std::string_view ide = document.substr(start, end - start);
    Text date = WrittenField(ide, "dhEmi", utf8);
    return date.empty() ? WrittenField(ide, "dEmi", utf8) : date;
}

Text WrittenIssueDate(const NotaFiscal& nota) {
    ByteString storage;
    const NotaFiscal::LoadedText text = BytesOf(nota, storage);
    return ScanWrittenIssueDate(text.bytes, text.utf8);
}

}  // namespace quorbel
