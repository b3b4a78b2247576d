/*
 * Makes a list row from a product's code, name and barcode, narrowed to the ANSI code page and cut
 * to the column sizes. It also holds the decision of which products are listed.
 */
#include "run/product_row.h"

#include "validation/product_rules.h"

namespace quorbel::run {

namespace {

ByteString NarrowCut(TextView text, int size) {
    ByteString bytes = Narrow(text);
    // The cut is made after narrowing, so it counts bytes: a 150-character name keeps its first
    // 120.
    if (bytes.size() > static_cast<std::size_t>(size)) bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

}  // namespace

ProductRow MakeProductRow(TextView cProd, TextView xProd, TextView cEAN) {
    ProductRow row;
    if (!cProd.empty()) {
        row.number = ProductCodeNumber(cProd);
        // "00123" gives the number 123 and the id "123". "A1" gives no number and the id "A1".
        row.id = row.number ? std::to_string(*row.number) : Narrow(cProd);
    }
    row.nome = NarrowCut(xProd, kNomeSize);
    row.barras = NarrowCut(cEAN, kBarrasSize);
    return row;
}

bool ListsProduct(const TProd& prod) { return IsInvalidBarcode(prod.cEAN); }

}  // namespace quorbel::run
