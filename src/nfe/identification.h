// The document's identification (ide) and its parties: issuer, issuing tax
// office, recipient, pick-up and delivery places, authorised downloaders.
#pragma once

#include <cstdint>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel {

// A referenced paper invoice, model 1 or 1A (refNF).
class TRefNF : public TModel<TRefNF> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, cUF);
    QUORBEL_MEMBER(Text, AAMM);
    QUORBEL_MEMBER(Text, CNPJ);
    QUORBEL_MEMBER(std::int32_t, modelo);
    QUORBEL_MEMBER(std::int32_t, serie);
    QUORBEL_MEMBER(std::int32_t, nNF);
    QUORBEL_MEMBERS_END;
};

// A referenced rural producer's invoice (refNFP). Its model is kept as the
// decimal text of the number written.
class TRefNFP : public TModel<TRefNFP> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, cUF);
    QUORBEL_MEMBER(Text, AAMM);
    QUORBEL_MEMBER(Text, CNPJCPF);
    QUORBEL_MEMBER(Text, IE);
    QUORBEL_MEMBER(Text, modelo);
    QUORBEL_MEMBER(std::int32_t, serie);
    QUORBEL_MEMBER(std::int32_t, nNF);
    QUORBEL_MEMBERS_END;
};

// A referenced fiscal coupon (refECF).
class TRefECF : public TModel<TRefECF> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TECFModRef, modelo);
    QUORBEL_MEMBER(Text, nECF);
    QUORBEL_MEMBER(Text, nCOO);
    QUORBEL_MEMBERS_END;
};

// One referenced document (NFref): an NF-e or CT-e by access key, or one of
// the three records.
class TNFrefCollectionItem : public TModel<TNFrefCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, refNFe);
    QUORBEL_MEMBER(Text, refCTe);
    QUORBEL_MEMBER(TRefNF, RefNF);
    QUORBEL_MEMBER(TRefNFP, RefNFP);
    QUORBEL_MEMBER(TRefECF, RefECF);
    QUORBEL_MEMBERS_END;
};

class TNFrefCollection : public TModelCollection<TNFrefCollection, TNFrefCollectionItem> {};

// The ide group. The document collection sets model, type, payment, issuing
// program, environment, issue mode and print format when it creates a
// document; reading replaces each one the file carries. Before layout 3.00
// the dates hold no time and hSaiEnt holds the exit time.
class TIde : public TModel<TIde> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, cUF);
    QUORBEL_MEMBER(std::int32_t, cNF);
    QUORBEL_MEMBER(Text, natOp);
    QUORBEL_MEMBER(TIndicadorPagamento, indPag);
    QUORBEL_MEMBER(std::int32_t, modelo);
    QUORBEL_MEMBER(std::int32_t, serie);
    QUORBEL_MEMBER(std::int32_t, nNF);
    QUORBEL_DATE_MEMBER(dEmi);
    QUORBEL_DATE_MEMBER(dSaiEnt);
    QUORBEL_DATE_MEMBER(hSaiEnt);
    QUORBEL_MEMBER(TTipoNFe, tpNF);
    QUORBEL_MEMBER(TDestinoOperacao, idDest);
    QUORBEL_MEMBER(std::int32_t, cMunFG);
    QUORBEL_MEMBER(TNFrefCollection, NFref);
    QUORBEL_MEMBER(TTipoImpressao, tpImp);
    QUORBEL_MEMBER(TTipoEmissao, tpEmis);
    QUORBEL_MEMBER(std::int32_t, cDV);
    QUORBEL_MEMBER(TTipoAmbiente, tpAmb);
    QUORBEL_MEMBER(TFinalidadeNFe, finNFe);
    QUORBEL_MEMBER(TConsumidorFinal, indFinal);
    QUORBEL_MEMBER(TPresencaComprador, indPres);
    QUORBEL_MEMBER(TProcessoEmissao, procEmi);
    QUORBEL_MEMBER(Text, verProc);
    QUORBEL_DATE_MEMBER(dhCont);
    QUORBEL_MEMBER(Text, xJust);
    QUORBEL_MEMBERS_END;
};

// The members of an address (enderEmit, enderDest). The postal code is a
// number, so a leading zero is not kept.
template <class Self>
class TEndereco : public TModel<Self> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, xLgr);
    QUORBEL_MEMBER(Text, nro);
    QUORBEL_MEMBER(Text, xCpl);
    QUORBEL_MEMBER(Text, xBairro);
    QUORBEL_MEMBER(std::int32_t, cMun);
    QUORBEL_MEMBER(Text, xMun);
    QUORBEL_MEMBER(Text, UF);
    QUORBEL_MEMBER(std::int32_t, CEP);
    QUORBEL_MEMBER(std::int32_t, cPais);
    QUORBEL_MEMBER(Text, xPais);
    QUORBEL_MEMBER(Text, fone);
    QUORBEL_MEMBERS_END;
};

// The issuer's address (enderEmit). The document starts it in Brazil.
class TenderEmit : public TEndereco<TenderEmit> {};

// The issuer (emit).
class TEmit : public TModel<TEmit> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, CNPJCPF);
    QUORBEL_MEMBER(Text, xNome);
    QUORBEL_MEMBER(Text, xFant);
    QUORBEL_MEMBER(TenderEmit, EnderEmit);
    QUORBEL_MEMBER(Text, IE);
    QUORBEL_MEMBER(Text, IEST);
    QUORBEL_MEMBER(Text, IM);
    QUORBEL_MEMBER(Text, CNAE);
    QUORBEL_MEMBER(TCRT, CRT, TCRT::crtRegimeNormal);
    QUORBEL_MEMBERS_END;
};

// The issuing tax office of a loose invoice (avulsa).
class TAvulsa : public TModel<TAvulsa> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, CNPJ);
    QUORBEL_MEMBER(Text, xOrgao);
    QUORBEL_MEMBER(Text, matr);
    QUORBEL_MEMBER(Text, xAgente);
    QUORBEL_MEMBER(Text, fone);
    QUORBEL_MEMBER(Text, UF);
    QUORBEL_MEMBER(Text, nDAR);
    QUORBEL_DATE_MEMBER(dEmi);
    QUORBEL_MEMBER(Currency, vDAR);
    QUORBEL_MEMBER(Text, repEmi);
    QUORBEL_DATE_MEMBER(dPag);
    QUORBEL_MEMBERS_END;
};

// The recipient's address (enderDest). The document starts it in Brazil.
class TenderDest : public TEndereco<TenderDest> {};

// The recipient (dest).
class TDest : public TModel<TDest> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, CNPJCPF);
    QUORBEL_MEMBER(Text, idEstrangeiro);
    QUORBEL_MEMBER(Text, xNome);
    QUORBEL_MEMBER(TenderDest, EnderDest);
    QUORBEL_MEMBER(TindIEDest, indIEDest);
    QUORBEL_MEMBER(Text, IE);
    QUORBEL_MEMBER(Text, ISUF);
    QUORBEL_MEMBER(Text, IM);
    QUORBEL_MEMBER(Text, Email);
    QUORBEL_MEMBERS_END;
};

// The members of a pick-up or delivery place: who and where.
template <class Self>
class TLocal : public TModel<Self> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, CNPJCPF);
    QUORBEL_MEMBER(Text, xLgr);
    QUORBEL_MEMBER(Text, nro);
    QUORBEL_MEMBER(Text, xCpl);
    QUORBEL_MEMBER(Text, xBairro);
    QUORBEL_MEMBER(std::int32_t, cMun);
    QUORBEL_MEMBER(Text, xMun);
    QUORBEL_MEMBER(Text, UF);
    QUORBEL_MEMBERS_END;
};

// The pick-up place (retirada).
class TRetirada : public TLocal<TRetirada> {};

// The delivery place (entrega).
class TEntrega : public TLocal<TEntrega> {};

// One person authorised to obtain the document's XML (autXML).
class TautXMLCollectionItem : public TModel<TautXMLCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, CNPJCPF);
    QUORBEL_MEMBERS_END;
};

class TautXMLCollection : public TModelCollection<TautXMLCollection, TautXMLCollectionItem> {};

}  // namespace quorbel
