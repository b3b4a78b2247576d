#include "validation/written_fields.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/ascii.h"
#include "core/errors.h"

namespace quorbel {
namespace {

constexpr std::size_t npos = std::string_view::npos;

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
    } kPredefined[] = {
        {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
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

}  // namespace

Text WrittenText(const WrittenRanges& written, const WrittenRanges::Range& range) {
    return DecodeReferences(written.Raw(range));
}

WrittenItem WrittenItemAt(const WrittenRanges& written, std::size_t index) {
    const WrittenRanges::Item& item = written.items.at(index);
    return {WrittenText(written, item.nItem), WrittenText(written, item.cEAN),
            WrittenText(written, item.cEANTrib)};
}

void CheckWrittenItems(const WrittenRanges& written, std::size_t modelItems) {
    // Every code is judged as written; items told apart otherwise than the
    // model's leave no code to judge, and the document fails.
    const std::size_t count = written.items.size();
    if (count != modelItems)
        throw ENFeException(T("o documento tem ") + IntToText(static_cast<long long>(count)) +
                            T(" itens escritos e ") +
                            IntToText(static_cast<long long>(modelItems)) +
                            T(" lidos: os códigos de barras não podem ser julgados como escritos"));
}

Text WrittenIssueDate(const WrittenRanges& written) {
    Text date = WrittenText(written, written.dhEmi);
    return date.empty() ? WrittenText(written, written.dEmi) : date;
}

}  // namespace quorbel
