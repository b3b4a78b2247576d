// The document's identification (ide) and its parties: issuer, issuing tax
// office, recipient, pick-up and delivery places, authorised downloaders.
#pragma once

#include <cstdint>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel {

// The ide group. The document collection sets model, type, payment, issuing
// program, environment, issue mode and print format when it creates a
// document; reading replaces each one the file carries.
class TIde : public TModel<TIde> {
public:
    TIndicadorPagamento indPag{};
    std::int32_t modelo = 0;
    TTipoNFe tpNF{};
    TTipoImpressao tpImp{};
    TTipoEmissao tpEmis{};
    TTipoAmbiente tpAmb{};
    Text verProc;

    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("indPag", s.indPag...);
        v("modelo", s.modelo...);
        v("tpNF", s.tpNF...);
        v("tpImp", s.tpImp...);
        v("tpEmis", s.tpEmis...);
        v("tpAmb", s.tpAmb...);
        v("verProc", s.verProc...);
    }
};

// The issuer's address (enderEmit). The document starts it in Brazil.
class TenderEmit : public TModel<TenderEmit> {
public:
    Text nro;
    std::int32_t cPais = 0;
    Text xPais;

    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("nro", s.nro...);
        v("cPais", s.cPais...);
        v("xPais", s.xPais...);
    }
};

// The issuer (emit).
class TEmit : public TModel<TEmit> {
public:
    TenderEmit EnderEmit;

    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("EnderEmit", s.EnderEmit...);
    }
};

// The issuing tax office of a loose invoice (avulsa).
class TAvulsa : public TModel<TAvulsa> {};

// The recipient's address (enderDest). The document starts it in Brazil.
class TenderDest : public TModel<TenderDest> {
public:
    std::int32_t cPais = 0;
    Text xPais;

    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("cPais", s.cPais...);
        v("xPais", s.xPais...);
    }
};

// The recipient (dest).
class TDest : public TModel<TDest> {
public:
    TenderDest EnderDest;
    TindIEDest indIEDest{};

    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("EnderDest", s.EnderDest...);
        v("indIEDest", s.indIEDest...);
    }
};

// The pick-up place (retirada).
class TRetirada : public TModel<TRetirada> {};

// The delivery place (entrega).
class TEntrega : public TModel<TEntrega> {};

// One person authorised to obtain the document's XML (autXML).
class TautXMLCollectionItem : public TModel<TautXMLCollectionItem> {};

class TautXMLCollection : public TModelCollection<TautXMLCollection, TautXMLCollectionItem> {};

}  // namespace quorbel
