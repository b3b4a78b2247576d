// The well-formedness check on arbitrary bytes: it must end, on every text,
// in one pass without crashing, and a fault's line and column must be those
// of its offset. On a text without a fault, the landmarks and tag starts it
// gives must be where plain searches of the bytes find them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/ascii.h"
#include "loading/xml_wellformed.h"

namespace {

using quorbel::Landmark;

// Every offset where `tag` starts and `keep` accepts what follows it.
template <class Keep>
std::vector<std::size_t> Searched(std::string_view text, std::string_view tag, Keep keep) {
    std::vector<std::size_t> found;
    for (std::size_t p = text.find(tag); p != std::string_view::npos; p = text.find(tag, p + 1))
        if (keep(p, p + tag.size())) found.push_back(p);
    return found;
}

void CheckLandmarks(std::string_view text, const quorbel::XmlLandmarks& landmarks) {
    const auto any = [](std::size_t, std::size_t) { return true; };
    const auto check = [&](Landmark kind, const std::vector<std::size_t>& searched) {
        if (landmarks.Of(kind) != searched) std::abort();
    };
    check(Landmark::NFeEnd, Searched(text, "</NFe>", any));
    check(Landmark::NfeProcEnd, Searched(text, "</nfeProc>", any));
    check(Landmark::ProcNFeEnd, Searched(text, "</procNFe>", any));
    check(Landmark::NFeStart, Searched(text, "<NFe", any));
    check(Landmark::NfeProcStart, Searched(text, "<nfeProc", any));
    check(Landmark::ProcNFeStart, Searched(text, "<procNFe", any));
    check(Landmark::DocumentStart, Searched(text, "<infNFe", [&](std::size_t, std::size_t after) {
              if (after == text.size()) return true;
              const auto c = static_cast<unsigned char>(text[after]);
              return c <= ' ' || c == '>' || c == '/';
          }));
    check(Landmark::Signature, Searched(text, "<", [&](std::size_t p, std::size_t) {
              return quorbel::EqualsIgnoringAsciiCase(text.substr(p, 10), "<signature");
          }));
    const std::vector<std::size_t> lts = Searched(text, "<", any);
    if (!landmarks.tagStartsKept ||
        !std::equal(landmarks.tagStarts.begin(), landmarks.tagStarts.end(), lts.begin(), lts.end()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorbel::XmlLandmarks landmarks;
    const auto fault = quorbel::FindXmlFault(text, landmarks);
    if (!fault) {
        CheckLandmarks(text, landmarks);
        return 0;
    }
    if (fault->reason.empty() || fault->offset > size) std::abort();
    const std::string_view before = text.substr(0, fault->offset);
    const auto line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        fault->offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    if (fault->line != line || fault->column != column) std::abort();
    return 0;
}
