// Hexadecimal character references decoded one reference at a time, each
// step replacing every copy of the first reference in the whole text and
// starting over: slow, and the meaning the quick decoding must keep. Shared
// by the tests and the tag reader's fuzz target.
#pragma once

#include <utility>

#include "core/text.h"
#include "reader/field_values.h"

namespace quorbel::test {

inline Text DecodeHexReferencesStepByStep(Text text) {
    for (auto a = text.find(u"&#x"); a != Text::npos; a = text.find(u"&#x")) {
        const auto semicolon = text.find(u';', a);
        const std::size_t end = semicolon == Text::npos ? text.size() : semicolon + 1;
        const Text reference = text.substr(a, end - a);
        const Text digits = ReplaceAll(ReplaceAll(reference, u"&#x", u""), u";", u"");
        text = ReplaceAll(std::move(text), reference, HexToAscii(digits));
    }
    return text;
}

}  // namespace quorbel::test
