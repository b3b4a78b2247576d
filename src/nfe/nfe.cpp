/*
 * Formats the version attribute, sets the defaults a new document starts with, and loads a
 * document from 8-bit text by handing its widened text to a TNFeR.
 */
#include "nfe/nfe.h"

#include <string>

#include "core/strconv.h"
#include "nfe/nfe_reader.h"

namespace quorbel {

Text TInfNFe::VersaoStr() const {
    const std::string number = FormatTwoDecimals(Versao());
    return u"versao=\"" + Text(number.begin(), number.end()) + u"\"";
}

TNFe::TNFe() {
    infNFe.SetVersao(0);
    Emit.EnderEmit.xPais = u"BRASIL";
    Dest.EnderDest.xPais = u"BRASIL";
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.cPais = 1058;
}

void TNFe::SetXMLString(const ByteString& AValue) {
    TNFeR reader(*this);
    reader.Leitor().SetArquivo(Widen(AValue));
    // The text was widened from bytes, so the reader skips searching it for characters outside
    // Windows-1252.
    reader.SetTextHoldsInAnsi();
    reader.LerXml();
}

}  // namespace quorbel
