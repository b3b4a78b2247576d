// Well-formedness of a file's text as XML 1.0 with namespaces, checked in one
// pass before the tag reader reads it. The reader finds tags by their text, so
// a malformed file would be read wrongly rather than refused.
//
// The text is the loader's working byte string: Windows-1252, one byte a
// character (a UTF-8 file already decoded, its first declaration removed).
// What NF-e files need, beyond plain XML:
// - several documents one after another: each top-level element is a
//   document, and may be preceded by its own XML declaration; text between
//   and around them is passed over (only its markup is checked);
// - "&" that does not start "&#" is text: named references ("&amp;",
//   "&eacute;", any name) and a bare "&" are decoded later, as text;
// - refused although XML allows them: any DOCTYPE, and a CDATA section
//   holding "<" (the tag reader would take its content for tags);
// - every byte from 0x80 up is a name character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace quorbel {

// Why and where a text is not well-formed. `reason` is a short sentence in
// Portuguese without the position; line and column are 1-based (lines end at
// LF, the column counts bytes), offset is the 0-based byte.
struct XmlFault {
    Text reason;
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t offset = 0;
};

// First well-formedness fault of `text`, or nothing when every document in it
// is well-formed; a text without any start tag gives nothing, whatever else it
// holds. A text that ends inside an element is a fault at the start tag of
// the innermost element left open ("tag <NFe> não fechada até o fim do arquivo").
std::optional<XmlFault> FindXmlFault(std::string_view text);

// The markup the loader cuts a text into documents at and tests them for a
// signature with, met by the same pass: the offset of every "<" in the text
// that starts one of these, in increasing order. They are found as a search
// of the bytes finds them, exact and wherever they stand: inside comments,
// processing instructions and CDATA sections too.
enum class Landmark : std::size_t {
    NFeEnd,         // "</NFe>"
    NfeProcEnd,     // "</nfeProc>"
    ProcNFeEnd,     // "</procNFe>"
    NFeStart,       // "<NFe", whatever follows
    NfeProcStart,   // "<nfeProc", whatever follows
    ProcNFeStart,   // "<procNFe", whatever follows
    DocumentStart,  // "<infNFe" followed by a blank or control, ">", "/" or the end
    Signature,      // "<signature" in any letter case, whatever follows
    Count
};

struct XmlLandmarks {
    std::array<std::vector<std::size_t>, static_cast<std::size_t>(Landmark::Count)> at;
    // The offset of every "<" of the text, in increasing order, as a search
    // of the bytes finds them: the tag index of each document cut from the
    // text starts from them. Kept only for a text under 4 GB, whose offsets
    // fit in 32 bits (a larger one is not indexed); tagStartsKept says so.
    std::vector<std::uint32_t> tagStarts;
    bool tagStartsKept = false;

    const std::vector<std::size_t>& Of(Landmark kind) const {
        return at[static_cast<std::size_t>(kind)];
    }
    // The first landmark of the kind at or after `from`; npos when none.
    std::size_t Next(Landmark kind, std::size_t from) const;
};

// FindXmlFault that also gives the text's landmarks. They are complete only
// when no fault is found: a refused text is not scanned to its end.
std::optional<XmlFault> FindXmlFault(std::string_view text, XmlLandmarks& landmarks);

namespace xml_wellformed_detail {

// The scan's search for the end of a run of element content, open to tests:
// the first byte at or after `from` that may end one ("<", "&", "]" or a
// control character other than a blank), the text's size when none does.
// Read a block of bytes at a time when `inBlocks` (where the machine can),
// byte and word at a time otherwise, as a build without blocks reads it.
std::size_t ContentRunEnd(std::string_view text, std::size_t from, bool inBlocks);

}  // namespace xml_wellformed_detail

}  // namespace quorbel
