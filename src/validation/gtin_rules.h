// The GTIN checks that the NF-e authorisation applies to every item before it
// accepts an invoice, run offline: check digit, GS1 prefix, "SEM GTIN" and the
// pairing of the product's GTIN with the taxable unit's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "validation/gtin_reasons.h"

namespace quorbel {

// One row of the GS1 prefix table: prefixes inicio..fim (three digits each).
struct PrefixRange {
    int inicio = 0;
    int fim = 0;
    // Restricted circulation, coupons, ISSN, ISBN or GS1 internal use.
    bool especial = false;
    std::string nome;
};

class PrefixTable {
public:
    // Reads the published TSV ("inicio\tfim\tespecial\tnome"); '#' lines, blank
    // lines and the header row are skipped. Throws std::invalid_argument naming
    // the line for a malformed row.
    static PrefixTable Parse(std::string_view tsv);

    // The table carried inside the program.
    static const PrefixTable& Embedded();

    // The range holding a three-digit prefix (0..999), or nullptr when none does.
    const PrefixRange* Find(int prefix) const;

    const std::vector<PrefixRange>& Ranges() const { return m_ranges; }

private:
    std::vector<PrefixRange> m_ranges;
};

// 8, 12, 13 or 14 ASCII digits and nothing else (no blanks).
bool IsGtinShape(TextView code);

// A GTIN shape whose last digit is the GS1 check digit (mod 10, weights 3 and
// 1 alternating from the rightmost data digit).
bool IsValidGtin(TextView code);

// The GS1 prefix of a GTIN shape: the first three digits of its 13-digit form
// (a GTIN-12 with a zero in front, a GTIN-14 without its indicator digit); a
// GTIN-8 gives its own first three digits, and so does one padded with zeros
// to 12, 13 or 14 digits ("000014044731" gives 140). -1 for anything else.
int Gs1Prefix(TextView code);

// The exact placeholder that NF-e 4.00 requires for a product without GTIN.
inline constexpr std::u16string_view kSemGtin = u"SEM GTIN";

// Whether a code as written matches the schema's pattern for cEAN and
// cEANTrib: empty, 8, 12, 13 or 14 ASCII digits, or, in a 4.00 document (or a
// later one, judged by the 4.00 layout), exactly "SEM GTIN". The schema keeps
// every blank, so a blank around the code is no match.
bool MatchesGtinPattern(TextView code, bool versao4);

// One finding of the authorisation rules for an item.
struct GtinFinding {
    // The rejection code (611, 612, 882...); 0 for a warning that the
    // authorisation may or may not reject.
    int codigo = 0;
    std::string mensagem;
    // The field that the finding is about: true for cEANTrib.
    bool tributavel = false;
    // What is wrong, in plain Portuguese (see gtin_reasons.h).
    std::string motivo;
};

// Every finding for one item, in this order: cEAN's, cEANTrib's, then the
// pairing (885 or 886), then the service rule (887). Each code is judged as
// written between its tags. A code that does not match the schema's pattern
// (see MatchesGtinPattern) gets 225, whose message says what is wrong, as
// that field's only finding: no GTIN rule judges it, nor pairs it. `versao4`
// selects the 4.00 layout (true for 4.00 and later, false for 3.10 and
// earlier, whose pattern has no "SEM GTIN"): the placeholder, no empty code,
// the pairing, and for a service item, one with an ISSQN group, both fields
// "SEM GTIN". A GS1 prefix for special use gives a warning (codigo 0).
std::vector<GtinFinding> CheckGtinRules(TextView cEAN, TextView cEANTrib, bool versao4,
                                        const PrefixTable& prefixes, bool servico = false);

}  // namespace quorbel
