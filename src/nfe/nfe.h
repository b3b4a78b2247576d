// One NF-e document in memory: the root of the model and its infNFe identity.
#pragma once

#include "core/text.h"
#include "nfe/additional_info.h"
#include "nfe/identification.h"
#include "nfe/items.h"
#include "nfe/model.h"
#include "nfe/signature_protocol.h"
#include "nfe/totals.h"

namespace quorbel {

// The infNFe identity: the Id attribute as read and the layout version.
class TInfNFe : public TModel<TInfNFe> {
public:
    // "NFe" and the 44-digit access key in a valid document; not checked.
    Text ID;

    // The layout version; a stored value of 0 or less reads as 2.
    double Versao() const { return m_versao <= 0 ? 2.0 : m_versao; }
    // Stores the value unchanged.
    void SetVersao(double value) { m_versao = value; }

    // The attribute text versao="3.10": two decimals, "." as separator; the
    // text for 2.00 while the stored value is 0 or less.
    Text VersaoStr() const;

    // Copies ID and the version as read, so a stored 0 or less arrives as 2.
    void Assign(const TInfNFe& Source) {
        ID = Source.ID;
        m_versao = Source.Versao();
    }

    // Versao is the stored value, before the property's reading.
    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("ID", s.ID...);
        v("Versao", s.m_versao...);
    }

private:
    double m_versao = 0;
};

// The document. Its twenty groups live as long as it does; reading fills them
// in place and clears and refills their collections, never replaces them.
class TNFe : public TModel<TNFe> {
public:
    // Version 0 (read as 2), both addresses in Brazil (1058, "BRASIL").
    TNFe();

    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TInfNFe, infNFe);
    QUORBEL_MEMBER(TIde, Ide);
    QUORBEL_MEMBER(TEmit, Emit);
    QUORBEL_MEMBER(TAvulsa, Avulsa);
    QUORBEL_MEMBER(TDest, Dest);
    QUORBEL_MEMBER(TRetirada, Retirada);
    QUORBEL_MEMBER(TEntrega, Entrega);
    QUORBEL_MEMBER(TautXMLCollection, autXML);
    QUORBEL_MEMBER(TDetCollection, Det);
    QUORBEL_MEMBER(TTotal, Total);
    QUORBEL_MEMBER(TCobr, Cobr);
    QUORBEL_MEMBER(TpagCollection, pag);
    QUORBEL_MEMBER(TTransp, Transp);
    QUORBEL_MEMBER(TInfAdic, InfAdic);
    QUORBEL_MEMBER(TExporta, exporta);
    QUORBEL_MEMBER(TCompra, compra);
    QUORBEL_MEMBER(TCana, cana);
    QUORBEL_MEMBER(TinfNFeSupl, infNFeSupl);
    QUORBEL_MEMBER(TSignature, signature);
    QUORBEL_MEMBER(TProcNFe, procNFe);

    // Reads one document given as 8-bit text (Windows-1252) into this model;
    // raises whatever the reading raises.
    void SetXMLString(const ByteString& AValue);
    QUORBEL_MEMBERS_END;
};

}  // namespace quorbel
