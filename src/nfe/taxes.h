// The taxes of one item (imposto).
#pragma once

#include <cstdint>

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

// IPI, taxed (IPITrib) or not (IPINT).
class TIPI : public TModel<TIPI> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, clEnq);
    QUORBEL_MEMBER(Text, CNPJProd);
    QUORBEL_MEMBER(Text, cSelo);
    QUORBEL_MEMBER(std::int32_t, qSelo);
    QUORBEL_MEMBER(Text, cEnq);
    QUORBEL_MEMBER(TCstIpi, CST);
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, qUnid);
    QUORBEL_MEMBER(Currency, vUnid);
    QUORBEL_MEMBER(Currency, pIPI);
    QUORBEL_MEMBER(Currency, vIPI);
    QUORBEL_MEMBERS_END;
};

// Import tax (II).
class TII : public TModel<TII> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBc);
    QUORBEL_MEMBER(Currency, vDespAdu);
    QUORBEL_MEMBER(Currency, vII);
    QUORBEL_MEMBER(Currency, vIOF);
    QUORBEL_MEMBERS_END;
};

// PIS, whatever its variant (PISAliq, PISQtde, PISNT, PISOutr).
class TPIS : public TModel<TPIS> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TCstPis, CST);
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, pPIS);
    QUORBEL_MEMBER(Currency, vPIS);
    QUORBEL_MEMBER(Currency, qBCProd);
    QUORBEL_MEMBER(Currency, vAliqProd);
    QUORBEL_MEMBERS_END;
};

// PIS by tax substitution (PISST).
class TPISST : public TModel<TPISST> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBc);
    QUORBEL_MEMBER(Currency, pPis);
    QUORBEL_MEMBER(Currency, qBCProd);
    QUORBEL_MEMBER(Currency, vAliqProd);
    QUORBEL_MEMBER(Currency, vPIS);
    QUORBEL_MEMBERS_END;
};

// COFINS, whatever its variant. vBCProd is never read.
class TCOFINS : public TModel<TCOFINS> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TCstCofins, CST);
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, pCOFINS);
    QUORBEL_MEMBER(Currency, vCOFINS);
    QUORBEL_MEMBER(Currency, vBCProd);
    QUORBEL_MEMBER(Currency, vAliqProd);
    QUORBEL_MEMBER(Currency, qBCProd);
    QUORBEL_MEMBERS_END;
};

// COFINS by tax substitution (COFINSST).
class TCOFINSST : public TModel<TCOFINSST> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, pCOFINS);
    QUORBEL_MEMBER(Currency, qBCProd);
    QUORBEL_MEMBER(Currency, vAliqProd);
    QUORBEL_MEMBER(Currency, vCOFINS);
    QUORBEL_MEMBERS_END;
};

// Municipal service tax (ISSQN). indISSRet is never read and stays iirSim.
class TISSQN : public TModel<TISSQN> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBC);
    QUORBEL_MEMBER(Currency, vAliq);
    QUORBEL_MEMBER(Currency, vISSQN);
    QUORBEL_MEMBER(std::int32_t, cMunFG);
    QUORBEL_MEMBER(Text, cListServ);
    QUORBEL_MEMBER(TISSQNcSitTrib, cSitTrib);
    QUORBEL_MEMBER(Currency, vDeducao);
    QUORBEL_MEMBER(Currency, vOutro);
    QUORBEL_MEMBER(Currency, vDescIncond);
    QUORBEL_MEMBER(Currency, vDescCond);
    QUORBEL_MEMBER(TindISSRet, indISSRet);
    QUORBEL_MEMBER(Currency, vISSRet);
    QUORBEL_MEMBER(TindISS, indISS);
    QUORBEL_MEMBER(Text, cServico);
    QUORBEL_MEMBER(std::int32_t, cMun);
    QUORBEL_MEMBER(std::int32_t, cPais);
    QUORBEL_MEMBER(Text, nProcesso);
    QUORBEL_MEMBER(TindIncentivo, indIncentivo);
    QUORBEL_MEMBERS_END;
};

// ICMS, IPI, II, PIS, COFINS and their substitution forms, ISSQN and the
// ICMS sharing with the destination state.
class TImposto : public TModel<TImposto> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vTotTrib);
    QUORBEL_MEMBER(TICMS, ICMS);
    QUORBEL_MEMBER(TIPI, IPI);
    QUORBEL_MEMBER(TII, II);
    QUORBEL_MEMBER(TPIS, PIS);
    QUORBEL_MEMBER(TPISST, PISST);
    QUORBEL_MEMBER(TCOFINS, COFINS);
    QUORBEL_MEMBER(TCOFINSST, COFINSST);
    QUORBEL_MEMBER(TISSQN, ISSQN);
    QUORBEL_MEMBER(TICMSUFDest, ICMSUFDest);
    QUORBEL_MEMBERS_END;
};

// Whether the item's imposto held an ISSQN group, which makes it a service
// item. The reading leaves an absent group as created, and a group that the
// layout accepts always differs from that (its cMunFG and cListServ are
// required).
inline bool HasISSQN(const TImposto& Imposto) { return !SameMembers(Imposto.ISSQN, TISSQN{}); }

}  // namespace quorbel
