#include "reader/character_entities.h"

#include <algorithm>
#include <span>
#include <utility>

namespace quorbel {

// Decoded in this order: "&amp;" first, so an escaped entity is decoded twice.
const std::array<CharacterEntity, 32> kCharacterEntities = {{
    {u"&amp;", u"&"},    {u"&lt;", u"<"},     {u"&gt;", u">"},     {u"&quot;", u"\""},
    {u"&#39;", u"'"},    {u"&aacute;", u"á"}, {u"&Aacute;", u"Á"}, {u"&acirc;", u"â"},
    {u"&Acirc;", u"Â"},  {u"&atilde;", u"ã"}, {u"&Atilde;", u"Ã"}, {u"&agrave;", u"à"},
    {u"&Agrave;", u"À"}, {u"&eacute;", u"é"}, {u"&Eacute;", u"É"}, {u"&ecirc;", u"ê"},
    {u"&Ecirc;", u"Ê"},  {u"&iacute;", u"í"}, {u"&Iacute;", u"Í"}, {u"&oacute;", u"ó"},
    {u"&Oacute;", u"Ó"}, {u"&otilde;", u"õ"}, {u"&Otilde;", u"Õ"}, {u"&ocirc;", u"ô"},
    {u"&Ocirc;", u"Ô"},  {u"&uacute;", u"ú"}, {u"&Uacute;", u"Ú"}, {u"&uuml;", u"ü"},
    {u"&Uuml;", u"Ü"},   {u"&ccedil;", u"ç"}, {u"&Ccedil;", u"Ç"}, {u"&apos;", u"'"},
}};

namespace {

// A text's character or a byte string's byte, as a UTF-16 unit: the entity
// names it is compared with are ASCII.
char16_t Unit(char16_t c) { return c; }
char16_t Unit(char c) { return static_cast<unsigned char>(c); }

// Whether `name` stands in `text` at `at`.
template <class Char>
bool NameAt(std::basic_string_view<Char> text, std::size_t at, TextView name) {
    if (text.size() - at < name.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k)
        if (Unit(text[at + k]) != name[k]) return false;
    return true;
}

// Every occurrence of the entities, left to right, replaced by its character
// and never rescanned. Every name runs from its "&" to its ";" with neither
// inside, so occurrences never overlap and at most one name can stand at a
// given "&": a walk over the "&" positions finds them all.
template <class Char>
std::basic_string<Char> ReplaceEntities(std::basic_string<Char> text,
                                        std::span<const CharacterEntity> entities) {
    const std::basic_string_view<Char> view(text);
    std::basic_string<Char> out;
    std::size_t copied = 0;
    for (std::size_t at = view.find(Char('&')); at != view.npos; at = view.find(Char('&'), at)) {
        const auto entity = std::find_if(entities.begin(), entities.end(),
                                         [&](const auto& e) { return NameAt(view, at, e.name); });
        if (entity == entities.end()) {
            ++at;
            continue;
        }
        if (copied == 0) out.reserve(text.size());
        out.append(view.substr(copied, at - copied));
        // Every entity's character is ASCII or a Latin-1 letter: one unit,
        // the same byte in Windows-1252.
        out += static_cast<Char>(entity->character.front());
        at += entity->name.size();
        copied = at;
    }
    if (copied == 0) return text;
    out.append(view.substr(copied));
    return out;
}

// Replacing the table's entities one after the other, each over the result of
// the one before, comes to two passes. The "&amp;" pass goes first and on its
// own: the "&" it writes can open a name ("&amp;lt;" gives "&lt;"). After it,
// no replacement can create or destroy another entity: each name begins at a
// "&", holds no other "&" and no ";" but its last character, and no
// replacement character ("<", ">", quotes, accented letters) occurs in any
// name. So the names present after the "&amp;" pass are exactly the ones the
// 31 later passes replace, and one walk replaces them all.
template <class Char>
std::basic_string<Char> DecodeEntities(std::basic_string<Char> text) {
    const std::span<const CharacterEntity> entities(kCharacterEntities);
    return ReplaceEntities(ReplaceEntities(std::move(text), entities.first(1)),
                           entities.subspan(1));
}

}  // namespace

Text DecodeCharacterEntities(Text text) {
    if (FindChar(text, u'&') == TextView::npos) return text;
    return DecodeEntities(std::move(text));
}

ByteString DecodeCharacterEntities(ByteString bytes) {
    if (std::string_view(bytes).find('&') == std::string_view::npos) return bytes;
    return DecodeEntities(std::move(bytes));
}

}  // namespace quorbel
