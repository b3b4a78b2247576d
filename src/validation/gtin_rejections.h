// The rejections that the GTIN rules of the NF-e authorisation give, one row
// each: the findings take their messages from this list, and --help, the
// README and the manual page show it (a test holds the two documents to it).
#pragma once

#include <stdexcept>
#include <string_view>

namespace quorbel {

struct GtinRejection {
    int codigo = 0;
    // The field or fields the rejection is about.
    std::string_view campo;
    // The authorisation's own words; a 225 finding adds what is wrong.
    std::string_view mensagem;
    // When it is given, in a sentence.
    std::string_view quando;
};

// In the order an item's findings come: the rules of one field, then those of
// the pair.
inline constexpr GtinRejection kGtinRejections[] = {
    {225, "cEAN, cEANTrib", "Rejeição: Falha no Schema XML",
     "o código não segue o padrão do leiaute, que aceita 8, 12, 13 ou 14 dígitos, o campo "
     "vazio e, a partir do 4.00, \"SEM GTIN\" exato: letras ou outros caracteres, brancos "
     "(espaço, tabulação, quebra de linha), espaços especiais (U+00A0, U+3000, U+200B, "
     "U+FEFF), outro número de dígitos, \"SEM GTIN\" escrito de outra forma ou num leiaute "
     "anterior ao 4.00; as demais regras não julgam esse campo"},
    {611, "cEAN", "GTIN (cEAN) inválido", "dígito verificador errado"},
    {612, "cEANTrib", "GTIN da unidade tributável (cEANTrib) inválido",
     "dígito verificador errado"},
    {882, "cEAN", "GTIN (cEAN) com prefixo inválido",
     "prefixo GS1 fora da tabela publicada (carregada no programa)"},
    {884, "cEANTrib", "GTIN da unidade tributável (cEANTrib) com prefixo inválido",
     "prefixo GS1 fora da tabela publicada"},
    {883, "cEAN", "GTIN (cEAN) sem informação",
     "campo vazio num documento 4.00 (o produto sem GTIN traz \"SEM GTIN\")"},
    {888, "cEANTrib", "GTIN da unidade tributável (cEANTrib) sem informação",
     "campo vazio num documento 4.00"},
    {885, "cEAN, cEANTrib", "GTIN informado, mas não informado o GTIN da unidade tributável",
     "cEAN com GTIN e cEANTrib vazio ou \"SEM GTIN\" (documento 4.00)"},
    {886, "cEAN, cEANTrib", "GTIN da unidade tributável informado, mas não informado o GTIN",
     "cEANTrib com GTIN e cEAN vazio ou \"SEM GTIN\" (documento 4.00)"},
    {887, "cEAN, cEANTrib", "Item de Serviço e informado GTIN diferente de SEM GTIN",
     "item de serviço (com grupo ISSQN) cujo cEAN ou cEANTrib não é \"SEM GTIN\" (documento "
     "4.00)"},
};

// The row of a code; at compile time, a code with no row does not build.
constexpr const GtinRejection& GtinRejectionOf(int codigo) {
    for (const GtinRejection& row : kGtinRejections)
        if (row.codigo == codigo) return row;
    throw std::invalid_argument("no such GTIN rejection");
}

namespace gtin_rejections_detail {
constexpr bool CodesAreUnique() {
    for (const GtinRejection& a : kGtinRejections) {
        int seen = 0;
        for (const GtinRejection& b : kGtinRejections) seen += a.codigo == b.codigo;
        if (seen != 1) return false;
    }
    return true;
}
}  // namespace gtin_rejections_detail
static_assert(gtin_rejections_detail::CodesAreUnique(), "a rejection code has two rows");

}  // namespace quorbel
