// The character entities an NF-e text is decoded with: the XML escapes and
// the accented letters issuers write as named entities.
#pragma once

#include <array>
#include <string_view>

#include "core/text.h"

namespace quorbel {

// A character entity and the character it stands for.
struct CharacterEntity {
    TextView name;
    TextView character;
};

// The entities DecodeCharacterEntities decodes, in the order it decodes them.
extern const std::array<CharacterEntity, 32> kCharacterEntities;

// Every entity of the table replaced by its character as if each were
// replaced over the whole text in the table's order: "&amp;" first, so
// "&amp;lt;" ends as "<" while "&amp;amp;" ends as "&amp;". Numeric
// references other than "&#39;" and names not in the table stay as written.
Text DecodeCharacterEntities(Text text);
// The same over Windows-1252 bytes: every entity's character is one byte there.
ByteString DecodeCharacterEntities(ByteString bytes);

}  // namespace quorbel
