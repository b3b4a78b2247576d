// A product as the windows list it, and which products they list.
#pragma once

#include <cstdint>
#include <optional>

#include "core/text.h"
#include "nfe/items.h"
#include "report/row.h"

namespace quorbel::run {

// Sizes of the list's text columns, in characters of the ANSI code page.
inline constexpr int kNomeSize = 120;
inline constexpr int kBarrasSize = 30;

// One row of the list: texts narrowed to the ANSI code page ("?" for what it
// cannot hold), nome and barras cut to their sizes.
struct ProductRow {
    // The product code when it reads as a decimal 32-bit whole number
    // (00123 holds 123); nothing for an empty code or any other text.
    std::optional<std::int32_t> number;
    // The id column's text: the number in decimal, the code's own text, or
    // nothing for an empty code.
    ByteString id;
    ByteString nome;
    ByteString barras;
    // What the row stands for: the file, the invoice, the item and the
    // reason, as quorbel-check reports it; a file that could not be read in a
    // folder run is a row of kind Erro.
    report::Row finding;

    friend bool operator==(const ProductRow&, const ProductRow&) = default;
};

// The row of a product, as every front shows it.
ProductRow MakeProductRow(TextView cProd, TextView xProd, TextView cEAN);

// The item decision: a product is listed when its barcode is filled and is
// not a valid EAN-13.
bool ListsProduct(const TProd& prod);

}  // namespace quorbel::run
