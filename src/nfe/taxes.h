// The taxes of one item (imposto).
#pragma once

#include "codes/tax_codes.h"
#include "core/currency.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel {

// ICMS, one record for every variant (ICMS00 ... ICMS90, ICMSPart, ICMSST,
// ICMSSN101 ... ICMSSN900): the members a variant lacks stay empty, and
// CST/CSOSN tell the variants apart.
class TICMS : public TModel<TICMS> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TOrigemMercadoria, orig);
    QUORBEL_MEMBER(TCSTIcms, CST);
    QUORBEL_MEMBER(TCSOSNIcms, CSOSN);
    QUORBEL_MEMBER(TDeterminacaoBaseIcms, modBC);
    QUORBEL_MEMBER(Currency, pRedBC);
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, pICMS);
    QUORBEL_MEMBER(Currency, vICMS);
    QUORBEL_MEMBER(TDeterminacaoBaseIcmsST, modBCST);
    QUORBEL_MEMBER(Currency, pMVAST);
    QUORBEL_MEMBER(Currency, pRedBCST);
    QUORBEL_MEMBER(Currency, vBCST);
    QUORBEL_MEMBER(Currency, pICMSST);
    QUORBEL_MEMBER(Currency, vICMSST);
    QUORBEL_MEMBER(Text, UFST);
    QUORBEL_MEMBER(Currency, pBCOp);
    QUORBEL_MEMBER(Currency, vBCSTRet);
    QUORBEL_MEMBER(Currency, vICMSSTRet);
    QUORBEL_MEMBER(TMotivoDesoneracaoICMS, motDesICMS);
    QUORBEL_MEMBER(Currency, pCredSN);
    QUORBEL_MEMBER(Currency, vCredICMSSN);
    QUORBEL_MEMBER(Currency, vBCSTDest);
    QUORBEL_MEMBER(Currency, vICMSSTDest);
    QUORBEL_MEMBER(Currency, vICMSDeson);
    QUORBEL_MEMBER(Currency, vICMSOp);
    QUORBEL_MEMBER(Currency, pDif);
    QUORBEL_MEMBER(Currency, vICMSDif);
    QUORBEL_MEMBER(Currency, vBCFCP);
    QUORBEL_MEMBER(Currency, pFCP);
    QUORBEL_MEMBER(Currency, vFCP);
    QUORBEL_MEMBER(Currency, vBCFCPST);
    QUORBEL_MEMBER(Currency, pFCPST);
    QUORBEL_MEMBER(Currency, vFCPST);
    QUORBEL_MEMBER(Currency, vBCFCPSTRet);
    QUORBEL_MEMBER(Currency, pFCPSTRet);
    QUORBEL_MEMBER(Currency, vFCPSTRet);
    QUORBEL_MEMBER(Currency, pST);
    QUORBEL_MEMBERS_END;
};

// ICMS sharing with the destination state, in sales to final consumers in
// another state (ICMSUFDest).
class TICMSUFDest : public TModel<TICMSUFDest> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBCUFDest);
    QUORBEL_MEMBER(Currency, vBCFCPUFDest);
    QUORBEL_MEMBER(Currency, pFCPUFDest);
    QUORBEL_MEMBER(Currency, pICMSUFDest);
    QUORBEL_MEMBER(Currency, pICMSInter);
    QUORBEL_MEMBER(Currency, pICMSInterPart);
    QUORBEL_MEMBER(Currency, vFCPUFDest);
    QUORBEL_MEMBER(Currency, vICMSUFDest);
    QUORBEL_MEMBER(Currency, vICMSUFRemet);
    QUORBEL_MEMBERS_END;
};

// ICMS, IPI, II, PIS, COFINS and their substitution forms, ISSQN and the
// ICMS sharing with the destination state.
class TImposto : public TModel<TImposto> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vTotTrib);
    QUORBEL_MEMBER(TICMS, ICMS);
    QUORBEL_MEMBER(TICMSUFDest, ICMSUFDest);
    QUORBEL_MEMBERS_END;
};

}  // namespace quorbel
