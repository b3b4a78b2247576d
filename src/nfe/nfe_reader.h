// Fills a TNFe from the text of one document through the tag reader.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "nfe/nfe.h"
#include "reader/leitor.h"

namespace quorbel {

class TNFeR {
public:
    // Reads into AOwner, which must outlive the reader.
    explicit TNFeR(TNFe& AOwner);

    // The tag reader; the caller puts the document's text into its Arquivo.
    TLeitor& Leitor() { return m_leitor; }
    TNFe& NFe() { return *m_nfe; }

    // Reads every group of the document in Leitor().Arquivo() into NFe(), in
    // a fixed order (ide ... items ... protNFe); true when done. Raises
    // "Não encontrei o atributo: Id" when the infNFe identity holds no digit,
    // "Não encontrei o atributo: versao" when its version is not a number,
    // and lets every error of the tag reader through (malformed item numbers,
    // dates, hexadecimal references). What was read before an error stays.
    // The groups after the items are read from the text as it comes back
    // through Windows-1252: a character the code page lacks arrives as "?".
    bool LerXml();

private:
    void LerPrologo();

    // Identification and parties.
    void LerIde();
    void LerEmit();
    void LerAvulsa();
    void LerDest();
    void LerRetirada();
    void LerEntrega();
    void LerAutXML();

    // Every item, with its product, product sub-groups and taxes.
    void LerDet();
    void LerItem(int Index, std::int32_t nItemAttribute);
    void LerProd(TProd& Prod);
    void LerProdSubgrupos(TProd& Prod);
    void LerImposto(TDetCollectionItem& Item);

    // Totals, transport, billing and payment.
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void LerPag();

    // Additional information, export, purchase, sugar cane.
    void LerInfAdic();
    void LerExporta();
    void LerCompra();
    void LerCana();

    // Signature, supplementary data, authorization protocol.
    void LerSignature();
    void LerInfNFeSupl();
    void LerProtNFe();

    TLeitor m_leitor;
    TNFe* m_nfe;
    // The document's quote character, taken from how its versao attribute is
    // written; items are found by their start tag rebuilt with it.
    char16_t m_aspas = u'"';
};

}  // namespace quorbel
