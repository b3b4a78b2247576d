// What follows the items: document totals, transport, billing and payment.
#pragma once

#include <cstdint>

#include "codes/shared_codes.h"
#include "codes/tax_codes.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel {

// The totals of the ICMS-taxed operation (ICMSTot).
class TICMSTot : public TModel<TICMSTot> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, vICMS);
    QUORBEL_MEMBER(Currency, vICMSDeson);
    QUORBEL_MEMBER(Currency, vFCPUFDest);
    QUORBEL_MEMBER(Currency, vICMSUFDest);
    QUORBEL_MEMBER(Currency, vICMSUFRemet);
    QUORBEL_MEMBER(Currency, vFCP);
    QUORBEL_MEMBER(Currency, vBCST);
    QUORBEL_MEMBER(Currency, vST);
    QUORBEL_MEMBER(Currency, vFCPST);
    QUORBEL_MEMBER(Currency, vFCPSTRet);
    QUORBEL_MEMBER(Currency, vProd);
    QUORBEL_MEMBER(Currency, vFrete);
    QUORBEL_MEMBER(Currency, vSeg);
    QUORBEL_MEMBER(Currency, vDesc);
    QUORBEL_MEMBER(Currency, vII);
    QUORBEL_MEMBER(Currency, vIPI);
    QUORBEL_MEMBER(Currency, vIPIDevol);
    QUORBEL_MEMBER(Currency, vPIS);
    QUORBEL_MEMBER(Currency, vCOFINS);
    QUORBEL_MEMBER(Currency, vOutro);
    QUORBEL_MEMBER(Currency, vNF);
    QUORBEL_MEMBER(Currency, vTotTrib);
    QUORBEL_MEMBERS_END;
};

// The totals of services under the municipal service tax (ISSQNtot). The
// members from dCompet on exist in layouts 3.10 and later only.
class TISSQNtot : public TModel<TISSQNtot> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vServ);
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, vISS);
    QUORBEL_MEMBER(Currency, vPIS);
    QUORBEL_MEMBER(Currency, vCOFINS);
    QUORBEL_DATE_MEMBER(dCompet);
    QUORBEL_MEMBER(Currency, vDeducao);
    QUORBEL_MEMBER(Currency, vOutro);
    QUORBEL_MEMBER(Currency, vDescIncond);
    QUORBEL_MEMBER(Currency, vDescCond);
    QUORBEL_MEMBER(Currency, vISSRet);
    QUORBEL_MEMBER(TRegTribISSQN, cRegTrib, TRegTribISSQN::RTISSMicroempresaMunicipal);
    QUORBEL_MEMBERS_END;
};

// Withheld federal taxes (retTrib).
class TretTrib : public TModel<TretTrib> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vRetPIS);
    QUORBEL_MEMBER(Currency, vRetCOFINS);
    QUORBEL_MEMBER(Currency, vRetCSLL);
    QUORBEL_MEMBER(Currency, vBCIRRF);
    QUORBEL_MEMBER(Currency, vIRRF);
    QUORBEL_MEMBER(Currency, vBCRetPrev);
    QUORBEL_MEMBER(Currency, vRetPrev);
    QUORBEL_MEMBERS_END;
};

// The total group: ICMS totals, service-tax totals, withheld taxes.
class TTotal : public TModel<TTotal> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TICMSTot, ICMSTot);
    QUORBEL_MEMBER(TISSQNtot, ISSQNtot);
    QUORBEL_MEMBER(TretTrib, retTrib);
    QUORBEL_MEMBERS_END;
};

// The carrier (transporta). CNPJCPF holds its CNPJ, or its CPF when it gives
// no CNPJ.
class TTransporta : public TModel<TTransporta> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, CNPJCPF);
    QUORBEL_MEMBER(Text, xNome);
    QUORBEL_MEMBER(Text, IE);
    QUORBEL_MEMBER(Text, xEnder);
    QUORBEL_MEMBER(Text, xMun);
    QUORBEL_MEMBER(Text, UF);
    QUORBEL_MEMBERS_END;
};

// ICMS withheld on the transport service (retTransp); cMunFG is the
// municipality of the taxable event.
class TretTransp : public TModel<TretTransp> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vServ);
    QUORBEL_MEMBER(Currency, vBCRet);
    QUORBEL_MEMBER(Currency, pICMSRet);
    QUORBEL_MEMBER(Currency, vICMSRet);
    QUORBEL_MEMBER(Text, CFOP);
    QUORBEL_MEMBER(std::int32_t, cMunFG);
    QUORBEL_MEMBERS_END;
};

// The towing vehicle (veicTransp).
class TveicTransp : public TModel<TveicTransp> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, placa);
    QUORBEL_MEMBER(Text, UF);
    QUORBEL_MEMBER(Text, RNTC);
    QUORBEL_MEMBERS_END;
};

// One trailer (reboque).
class TreboqueCollectionItem : public TModel<TreboqueCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, placa);
    QUORBEL_MEMBER(Text, UF);
    QUORBEL_MEMBER(Text, RNTC);
    QUORBEL_MEMBERS_END;
};
class TreboqueCollection : public TModelCollection<TreboqueCollection, TreboqueCollectionItem> {};

// One seal of a volume (lacres).
class TLacresCollectionItem : public TModel<TLacresCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nLacre);
    QUORBEL_MEMBERS_END;
};
class TLacresCollection : public TModelCollection<TLacresCollection, TLacresCollectionItem> {};

// One kind of volume carried (vol), with its seals.
class TVolCollectionItem : public TModel<TVolCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, qVol);
    QUORBEL_MEMBER(Text, esp);
    QUORBEL_MEMBER(Text, marca);
    QUORBEL_MEMBER(Text, nVol);
    QUORBEL_MEMBER(Currency, pesoL);
    QUORBEL_MEMBER(Currency, pesoB);
    QUORBEL_MEMBER(TLacresCollection, Lacres);
    QUORBEL_MEMBERS_END;
};
class TVolCollection : public TModelCollection<TVolCollection, TVolCollectionItem> {};

// The transp group: freight mode, carrier, vehicles, volumes.
class TTransp : public TModel<TTransp> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TModalidadeFrete, modFrete, TModalidadeFrete::mfContaEmitente);
    QUORBEL_MEMBER(TTransporta, Transporta);
    QUORBEL_MEMBER(TretTransp, retTransp);
    QUORBEL_MEMBER(TveicTransp, veicTransp);
    QUORBEL_MEMBER(TVolCollection, Vol);
    QUORBEL_MEMBER(TreboqueCollection, Reboque);
    QUORBEL_MEMBER(Text, vagao);
    QUORBEL_MEMBER(Text, balsa);
    QUORBEL_MEMBERS_END;
};

// The invoice being billed (fat): gross value, discount, net value.
class TFat : public TModel<TFat> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nFat);
    QUORBEL_MEMBER(Currency, vOrig);
    QUORBEL_MEMBER(Currency, vDesc);
    QUORBEL_MEMBER(Currency, vLiq);
    QUORBEL_MEMBERS_END;
};

// One instalment (dup).
class TDupCollectionItem : public TModel<TDupCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nDup);
    QUORBEL_DATE_MEMBER(dVenc);
    QUORBEL_MEMBER(Currency, vDup);
    QUORBEL_MEMBERS_END;
};
class TDupCollection : public TModelCollection<TDupCollection, TDupCollectionItem> {};

// The cobr group: the invoice and its instalments.
class TCobr : public TModel<TCobr> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TFat, Fat);
    QUORBEL_MEMBER(TDupCollection, Dup);
    QUORBEL_MEMBERS_END;
};

// One payment (pag before layout 4.00, detPag from 4.00 on). Without a card
// group, tpIntegra and tBand keep their starting values.
class TpagCollectionItem : public TModel<TpagCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TFormaPagamento, tPag);
    QUORBEL_MEMBER(Currency, vPag);
    QUORBEL_MEMBER(TtpIntegra, tpIntegra, TtpIntegra::tiNaoInformado);
    QUORBEL_MEMBER(Text, CNPJ);
    QUORBEL_MEMBER(TBandeiraCartao, tBand, TBandeiraCartao::bcVisa);
    QUORBEL_MEMBER(Text, cAut);
    QUORBEL_MEMBERS_END;
};

// The document's payments, with the change given (vTroco, layout 4.00).
class TpagCollection : public TModelCollection<TpagCollection, TpagCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vTroco);
    QUORBEL_MEMBERS_END;
};

}  // namespace quorbel
