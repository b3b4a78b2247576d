/*
 * Converts a document model to its code through the model's code table, and a layout version to
 * its number through a switch.
 */
#include "codes/nfe_codes.h"

namespace quorbel {

Text ModeloDFToStr(TModeloDF AModelo) {
    return EnumeradoToStr(AModelo, CodeTable<TModeloDF>::rows);
}

double VersaoDFToDbl(TVersaoDF AVersao) {
    switch (AVersao) {
        case TVersaoDF::ve200:
            return 2.00;
        case TVersaoDF::ve300:
            return 3.00;
        case TVersaoDF::ve310:
            return 3.10;
        case TVersaoDF::ve400:
            return 4.00;
    }
    // A value cast from outside the enumeration.
    return 0;
}

}  // namespace quorbel
