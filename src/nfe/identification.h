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
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TIndicadorPagamento, indPag);
    QUORBEL_MEMBER(std::int32_t, modelo);
    QUORBEL_MEMBER(TTipoNFe, tpNF);
    QUORBEL_MEMBER(TTipoImpressao, tpImp);
    QUORBEL_MEMBER(TTipoEmissao, tpEmis);
    QUORBEL_MEMBER(TTipoAmbiente, tpAmb);
    QUORBEL_MEMBER(Text, verProc);
    QUORBEL_MEMBERS_END;
};

// The issuer's address (enderEmit). The document starts it in Brazil.
class TenderEmit : public TModel<TenderEmit> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nro);
    QUORBEL_MEMBER(std::int32_t, cPais);
    QUORBEL_MEMBER(Text, xPais);
    QUORBEL_MEMBERS_END;
};

// The issuer (emit).
class TEmit : public TModel<TEmit> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TenderEmit, EnderEmit);
    QUORBEL_MEMBERS_END;
};

// The issuing tax office of a loose invoice (avulsa).
class TAvulsa : public TModel<TAvulsa> {};

// The recipient's address (enderDest). The document starts it in Brazil.
class TenderDest : public TModel<TenderDest> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, cPais);
    QUORBEL_MEMBER(Text, xPais);
    QUORBEL_MEMBERS_END;
};

// The recipient (dest).
class TDest : public TModel<TDest> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TenderDest, EnderDest);
    QUORBEL_MEMBER(TindIEDest, indIEDest);
    QUORBEL_MEMBERS_END;
};

// The pick-up place (retirada).
class TRetirada : public TModel<TRetirada> {};

// The delivery place (entrega).
class TEntrega : public TModel<TEntrega> {};

// One person authorised to obtain the document's XML (autXML).
class TautXMLCollectionItem : public TModel<TautXMLCollectionItem> {};

class TautXMLCollection : public TModelCollection<TautXMLCollection, TautXMLCollectionItem> {};

}  // namespace quorbel
