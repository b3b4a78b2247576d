/*
 * Names, in a Portuguese message for the user, what a file holds when it is not an NF-e the reader
 * can read, or returns an empty text when nothing is recognised. NotAnXmlText tests the leading
 * bytes for archive, PDF and wide-encoding signatures in a set order, then the first real markup
 * that FirstMarkup finds. OtherDocumentKind reads that markup's element name, strips any namespace
 * prefix, and matches the rest against kOtherDocuments and then the NF-e roots.
 */
#include "loading/file_kinds.h"

#include <array>
#include <cstddef>

#include "core/ascii.h"

namespace quorbel {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The text from its first markup that is neither a declaration, a processing
// instruction nor a comment, blanks and a UTF-8 byte-order mark skipped.
std::string_view FirstMarkup(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Loops since declarations and comments may follow one another, as in "<?xml?> <!-- a -->
    // <NFe>", which takes two rounds before "<NFe>" is returned.
    while (true) {
        std::size_t i = 0;
        while (i < text.size() && IsXmlSpace(text[i])) ++i;
        text.remove_prefix(i);
        const auto skipPast = [&](std::string_view close) {
            const std::size_t end = text.find(close);
            // An unclosed instruction or comment empties the text, and both callers then return
            // empty.
            text.remove_prefix(end == npos ? text.size() : end + close.size());
        };
        if (text.starts_with("<?")) {
            skipPast("?>");
        } else if (text.starts_with("<!--")) {
            skipPast("-->");
        } else {
            // A "<!DOCTYPE" is not skipped: NotAnXmlText matches "<!doctype html" at this point.
            return text;
        }
    }
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

Text Utf16Or32(const char* form, const char* how) {
    return T("o arquivo está em ") + T(form) + T(" (") + T(how) +
           T("); salve-o em UTF-8 ou Windows-1252 para que seja lido");
}

// element is a root's local name, matched exactly with its letter case; what is the phrase put
// into the message.
struct Kind {
    std::string_view element;
    const char* what;
};

// Root elements of the files most often taken for an NF-e: its events and
// summaries, as a distribution download gives them, and the transport
// documents that travel with it.
constexpr std::array<Kind, 14> kOtherDocuments = {{
    {"procEventoNFe", "um evento da NF-e (cancelamento, carta de correção, manifestação)"},
    {"evento", "um evento da NF-e (cancelamento, carta de correção, manifestação)"},
    {"envEvento", "um pedido de evento da NF-e"},
    {"retEnvEvento", "a resposta a um evento da NF-e"},
    {"resNFe", "o resumo de uma NF-e, não a nota completa"},
    {"resEvento", "o resumo de um evento da NF-e"},
    {"retConsSitNFe", "a resposta a uma consulta de situação da NF-e"},
    {"cteProc", "um CT-e (conhecimento de transporte)"},
    {"CTe", "um CT-e (conhecimento de transporte)"},
    {"cteOSProc", "um CT-e OS (conhecimento de transporte)"},
    {"procEventoCTe", "um evento de CT-e"},
    {"mdfeProc", "um MDF-e (manifesto de documentos fiscais)"},
    {"MDFe", "um MDF-e (manifesto de documentos fiscais)"},
    {"CFe", "um CF-e SAT (cupom fiscal eletrônico)"},
}};

// Roots of an NF-e file, used only to tell one whose tags carry a prefix.
constexpr std::array<std::string_view, 4> kNFeRoots = {"NFe", "nfeProc", "procNFe", "enviNFe"};

}  // namespace

Text NotAnXmlText(std::string_view bytes) {
    // Past the end, at gives 0x100, which no byte equals, so a short input fails every two-byte
    // test below.
    const auto at = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u;
    };
    if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"))
        return T("o arquivo é um ZIP compactado; extraia dele os arquivos XML das notas");
    if (bytes.starts_with("%PDF-"))
        return T("o arquivo é um PDF (talvez o DANFE), não o XML da NF-e");
    // UTF-32 before UTF-16: its little-endian mark begins with FF FE too.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)))
        return Utf16Or32("UTF-32", "marca FF FE 00 00 no início");
    if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return Utf16Or32("UTF-32", "marca 00 00 FE FF no início");
    // Unmarked UTF-32 writes an ASCII "<" as one byte and three zeros, in either byte order.
    if (bytes.starts_with(std::string_view("<\0\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\0<", 4)))
        return Utf16Or32("UTF-32", "sem marca");
    if (at(0) == 0xFF && at(1) == 0xFE) return Utf16Or32("UTF-16", "marca FF FE no início");
    if (at(0) == 0xFE && at(1) == 0xFF) return Utf16Or32("UTF-16", "marca FE FF no início");
    // Tested after UTF-32, whose "<\0\0\0" also begins with "<\0".
    if ((at(0) == '<' && at(1) == 0) || (at(0) == 0 && at(1) == '<'))
        return Utf16Or32("UTF-16", "sem marca");
    const std::string_view markup = FirstMarkup(bytes);
    if (StartsIgnoringCase(markup, "<!doctype html") || StartsIgnoringCase(markup, "<html"))
        return T("o arquivo é uma página HTML (uma página salva no lugar do XML da nota?)");
    return {};
}

Text OtherDocumentKind(std::string_view text) {
    const std::string_view markup = FirstMarkup(text);
    if (!markup.starts_with('<')) return {};
    // The name runs from after "<" to the first blank, ">" or "/": in "<nfe:NFe xmlns=...>" it is
    // "nfe:NFe".
    std::size_t end = 1;
    while (end < markup.size() && !IsXmlSpace(markup[end]) && markup[end] != '>' &&
           markup[end] != '/')
        ++end;
    const std::string_view name = markup.substr(1, end - 1);
    const std::size_t colon = name.find(':');
    // Only what follows the first colon is matched, so "<ns2:procEventoNFe>" counts as an event
    // while the message shows the full name.
    const std::string_view local = colon == npos ? name : name.substr(colon + 1);
    for (const Kind& kind : kOtherDocuments)
        if (local == kind.element)
            return T("o arquivo é ") + T(kind.what) + T(" (<") + Widen(name) +
                   T(">), não uma NF-e");
    // An unprefixed NF-e root falls through to empty: it is no other kind.
    if (colon != npos) {
        for (const std::string_view root : kNFeRoots)
            if (local == root)
                return T("a NF-e escreve as tags com o prefixo \"") + Widen(name.substr(0, colon)) +
                       T(":\" (<") + Widen(name) +
                       T(">), que não é lido; salve-a com as tags sem prefixo");
    }
    return {};
}

}  // namespace quorbel
