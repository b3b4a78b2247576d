// Fills a TNFe from the text of one document through the tag reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/errors.h"
#include "core/text.h"
#include "nfe/nfe.h"
#include "nfe/written_ranges.h"
#include "reader/leitor.h"

namespace quorbel {

class TNFeR {
public:
    // Reads into AOwner, which must outlive the reader.
    explicit TNFeR(TNFe& AOwner);

    // The tag reader; the caller puts the document's text into its Arquivo.
    TLeitor& Leitor() { return m_leitor; }
    TNFe& NFe() { return *m_nfe; }
    // Where the last LerXml found the fields judged as written.
    const WrittenRanges& Written() const { return m_written; }

    // Reads every group of the document in Leitor().Arquivo() into NFe(), in
    // a fixed order (ide ... items ... protNFe); true when done. Raises
    // "Não encontrei o atributo: Id" when the infNFe identity holds no digit,
    // "Não encontrei o atributo: versao" when its version is not a number,
    // and lets every error of the tag reader through (malformed item numbers,
    // dates, hexadecimal references). What was read before an error stays.
    // The groups after the items are read from the text as it comes back
    // through Windows-1252: a character the code page lacks arrives as "?".
    bool LerXml();
    // Tells the next LerXml that the text it reads holds only characters
    // Windows-1252 has, as a text widened from bytes does: it then does not
    // search the text for others.
    void SetTextHoldsInAnsi() { m_textHoldsInAnsi = true; }
    // Tells the next LerXml where the first "\r" and the first
    // "Reference URI=" stand in the text it reads (TextView::npos: nowhere),
    // as a search of the bytes it was widened from finds them: it then does
    // not search the text for them.
    void SetTextLandmarks(std::size_t firstCr, std::size_t firstReference) {
        m_landmarks = TextLandmarks{firstCr, firstReference};
    }

private:
    void ReadPrologue();
    // "Não encontrei o atributo: NAME" with where the infNFe tag stands.
    Exception MissingAttribute(TextView name) const;

    // Identification and parties.
    void ReadIde();
    void ReadEmit();
    void ReadAvulsa();
    void ReadDest();
    void ReadRetirada();
    void ReadEntrega();
    void ReadAutXML();

    // Every item, with its product, product sub-groups and taxes.
    // Whether the text was replaced by its 8-bit copy. `firstCr` as told by
    // SetTextLandmarks, if it was.
    bool ReadDet(bool holdsInAnsi, std::optional<std::size_t> firstCr);
    // Gives the item's own prod group, as a piece of the item's text; empty
    // when the item has none.
    TextView ReadItem(int index, std::int32_t number);
    void ReadProd(TProd& Prod);
    void ReadProdSubgroups(TProd& Prod);
    void ReadImposto(TDetCollectionItem& Item);

    // Totals, transport, billing and payment.
    void ReadTotal();
    void ReadTransp();
    void ReadCobr();
    void ReadPag();

    // Additional information, export, purchase, sugar cane.
    void ReadInfAdic();
    void ReadExporta();
    void ReadCompra();
    void ReadCana();

    // Signature, supplementary data, authorization protocol.
    // `firstReference` as told by SetTextLandmarks, if it was.
    void ReadSignature(std::optional<std::size_t> firstReference);
    void ReadInfNFeSupl();
    void ReadProtNFe();

    TLeitor m_leitor;
    TNFe* m_nfe;
    // The document's quote character, taken from how its versao attribute is
    // written; items are found by their start tag rebuilt with it.
    char16_t m_aspas = u'"';
    // The item start tag rebuilt, in a buffer kept from item to item.
    Text m_itemTag;
    bool m_textHoldsInAnsi = false;
    struct TextLandmarks {
        std::size_t firstCr;
        std::size_t firstReference;
    };
    std::optional<TextLandmarks> m_landmarks;
    WrittenRanges m_written;
};

}  // namespace quorbel
