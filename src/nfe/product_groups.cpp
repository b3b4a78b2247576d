/*
 * Turns a vehicle's numeric fuel code into its spelled-out description, or hands back the stored
 * text unchanged when no table entry matches.
 */
#include "nfe/product_groups.h"

#include <array>

#include "core/strconv.h"

namespace quorbel {

Text TveicProd::CombDescricao() const {
    // The vehicle register's fuel codes, 1 to 18.
    static constexpr std::array<TextView, 18> kFuels = {
        u"01 - ALCOOL",
        u"02 - GASOLINA",
        u"03 - DIESEL",
        u"04 - GASOGENIO",
        u"05 - GAS METANO",
        u"06 - ELETRICO/FONTE INTERNA",
        u"07 - ELETRICO/FONTE EXTERNA",
        u"08 - GASOL/GAS NATURAL COMBUSTIVEL",
        u"09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
        u"10 - DIESEL/GAS NATURAL COMBUSTIVEL",
        u"11 - VIDE/CAMPO/OBSERVACAO",
        u"12 - ALCOOL/GAS NATURAL VEICULAR",
        u"13 - GASOLINA/GAS NATURAL VEICULAR",
        u"14 - DIESEL/GAS NATURAL VEICULAR",
        u"15 - GAS NATURAL VEICULAR",
        u"16 - ALCOOL/GASOLINA",
        u"17 - GASOLINA/ALCOOL/GAS NATURAL",
        u"18 - GASOLINA/ELETRICO",
    };
    // Text that does not parse as a decimal becomes 0, so the range check below rejects it along
    // with real zeros.
    const std::int32_t code = TryStrToIntDecimal(tpComb).value_or(0);
    if (code < 1 || code > static_cast<std::int32_t>(kFuels.size())) return tpComb;
    // Codes start at 1, so code 2 (from "02") reads index 1, "02 - GASOLINA".
    return Text(kFuels[static_cast<std::size_t>(code - 1)]);
}

}  // namespace quorbel
