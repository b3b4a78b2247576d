// Codes shared by the fiscal document kinds, with their conversions from the
// NF-e code strings. A table's first row is its fallback for unlisted codes.
#pragma once

#include "codes/code_table.h"

namespace quorbel {

// ide/indPag.
QUORBEL_ENUM(TIndicadorPagamento, ipVista, ipPrazo, ipOutras);
QUORBEL_CODES(StrToIndpag, TIndicadorPagamento, {"0", ipVista}, {"1", ipPrazo}, {"2", ipOutras});

// ide/idDest.
QUORBEL_ENUM(TDestinoOperacao, doInterna, doInterestadual, doExterior);
QUORBEL_CODES(StrToDestinoOperacao, TDestinoOperacao, {"1", doInterna}, {"2", doInterestadual},
              {"3", doExterior});

// ide/tpImp (DANFE layout).
QUORBEL_ENUM(TTipoImpressao, tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe,
             tiMsgEletronica);
QUORBEL_CODES(StrToTpImp, TTipoImpressao, {"0", tiSemGeracao}, {"1", tiRetrato}, {"2", tiPaisagem},
              {"3", tiSimplificado}, {"4", tiNFCe}, {"5", tiMsgEletronica});

// ide/tpEmis: normal issue or one of the contingency modes.
QUORBEL_ENUM(TTipoEmissao, teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS,
             teSVCSP, teOffLine);
QUORBEL_CODES(StrToTpEmis, TTipoEmissao, {"1", teNormal}, {"2", teContingencia}, {"3", teSCAN},
              {"4", teDPEC}, {"5", teFSDA}, {"6", teSVCAN}, {"7", teSVCRS}, {"8", teSVCSP},
              {"9", teOffLine});

// ide/tpAmb and protNFe/tpAmb.
QUORBEL_ENUM(TTipoAmbiente, taProducao, taHomologacao);
QUORBEL_CODES(StrToTpAmb, TTipoAmbiente, {"1", taProducao}, {"2", taHomologacao});

// ide/indFinal.
QUORBEL_ENUM(TConsumidorFinal, cfNao, cfConsumidorFinal);
QUORBEL_CODES(StrToConsumidorFinal, TConsumidorFinal, {"0", cfNao}, {"1", cfConsumidorFinal});

// ide/indPres: "9" closes the table.
QUORBEL_ENUM(TPresencaComprador, pcNao, pcPresencial, pcInternet, pcTeleatendimento,
             pcEntregaDomicilio, pcPresencialForaEstabelecimento, pcOutros);
QUORBEL_CODES(StrToPresencaComprador, TPresencaComprador, {"0", pcNao}, {"1", pcPresencial},
              {"2", pcInternet}, {"3", pcTeleatendimento}, {"4", pcEntregaDomicilio},
              {"5", pcPresencialForaEstabelecimento}, {"9", pcOutros});

// ide/procEmi.
QUORBEL_ENUM(TProcessoEmissao, peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte,
             peContribuinteAplicativoFisco);
QUORBEL_CODES(StrToprocEmi, TProcessoEmissao, {"0", peAplicativoContribuinte}, {"1", peAvulsaFisco},
              {"2", peAvulsaContribuinte}, {"3", peContribuinteAplicativoFisco});

// refECF/mod: an absent tag (empty code) is a listed code.
QUORBEL_ENUM(TECFModRef, ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D);
QUORBEL_CODES(StrToECFModRef, TECFModRef, {"", ECFModRefVazio}, {"2B", ECFModRef2B},
              {"2C", ECFModRef2C}, {"2D", ECFModRef2D});

// emit/CRT: empty and "3" both mean the normal regime, which is also the
// fallback although it is not ordinal 0.
QUORBEL_ENUM(TCRT, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal);
QUORBEL_CODES(StrToCRT, TCRT, {"", crtRegimeNormal}, {"1", crtSimplesNacional},
              {"2", crtSimplesExcessoReceita}, {"3", crtRegimeNormal});

// dest/indIEDest: "9" closes the table.
QUORBEL_ENUM(TindIEDest, inContribuinte, inIsento, inNaoContribuinte);
QUORBEL_CODES(StrToindIEDest, TindIEDest, {"1", inContribuinte}, {"2", inIsento},
              {"9", inNaoContribuinte});

// prod/indTot, read as a number: "0" comes first, so the fallback is ordinal 1.
QUORBEL_ENUM(TIndicadorTotal, itSomaTotalNFe, itNaoSomaTotalNFe);
QUORBEL_CODES(StrToindTot, TIndicadorTotal, {"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe});

// DI/tpViaTransp, read as an integer (absent arrives as "0", which is unlisted).
QUORBEL_ENUM(TTipoViaTransp, tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria,
             tvRodoviaria, tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry);
QUORBEL_CODES(StrToTipoViaTransp, TTipoViaTransp, {"1", tvMaritima}, {"2", tvFluvial},
              {"3", tvLacustre}, {"4", tvAerea}, {"5", tvPostal}, {"6", tvFerroviaria},
              {"7", tvRodoviaria}, {"8", tvConduto}, {"9", tvMeiosProprios},
              {"10", tvEntradaSaidaFicta}, {"11", tvCourier}, {"12", tvHandcarry});

// DI/tpIntermedio, read as an integer.
QUORBEL_ENUM(TTipoIntermedio, tiContaPropria, tiContaOrdem, tiEncomenda);
QUORBEL_CODES(StrToTipoIntermedio, TTipoIntermedio, {"1", tiContaPropria}, {"2", tiContaOrdem},
              {"3", tiEncomenda});

// transp/modFrete: "9" closes the table.
QUORBEL_ENUM(TModalidadeFrete, mfContaEmitente, mfContaDestinatario, mfContaTerceiros,
             mfProprioRemetente, mfProprioDestinatario, mfSemFrete);
QUORBEL_CODES(StrTomodFrete, TModalidadeFrete, {"0", mfContaEmitente}, {"1", mfContaDestinatario},
              {"2", mfContaTerceiros}, {"3", mfProprioRemetente}, {"4", mfProprioDestinatario},
              {"9", mfSemFrete});

// detPag/tPag (pag/tPag before layout 4.00): two digits, the leading zero kept.
QUORBEL_ENUM(TFormaPagamento, fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja,
             fpValeAlimentacao, fpValeRefeicao, fpValePresente, fpValeCombustivel,
             fpDuplicataMercantil, fpBoletoBancario, fpSemPagamento, fpOutro);
QUORBEL_CODES(StrToFormaPagamento, TFormaPagamento, {"01", fpDinheiro}, {"02", fpCheque},
              {"03", fpCartaoCredito}, {"04", fpCartaoDebito}, {"05", fpCreditoLoja},
              {"10", fpValeAlimentacao}, {"11", fpValeRefeicao}, {"12", fpValePresente},
              {"13", fpValeCombustivel}, {"14", fpDuplicataMercantil}, {"15", fpBoletoBancario},
              {"90", fpSemPagamento}, {"99", fpOutro});

// card/tpIntegra: an absent tag (empty code) is a listed code.
QUORBEL_ENUM(TtpIntegra, tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado);
QUORBEL_CODES(StrTotpIntegra, TtpIntegra, {"", tiNaoInformado}, {"1", tiPagIntegrado},
              {"2", tiPagNaoIntegrado});

// card/tBand: two digits, the leading zero kept.
QUORBEL_ENUM(TBandeiraCartao, bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub,
             bcElo, bcHipercard, bcAura, bcCabal, bcOutros);
QUORBEL_CODES(StrToBandeiraCartao, TBandeiraCartao, {"01", bcVisa}, {"02", bcMasterCard},
              {"03", bcAmericanExpress}, {"04", bcSorocred}, {"05", bcDinersClub}, {"06", bcElo},
              {"07", bcHipercard}, {"08", bcAura}, {"09", bcCabal}, {"99", bcOutros});

// procRef/indProc: "9" closes the table.
QUORBEL_ENUM(TIndicadorProcesso, ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB,
             ipOutros);
QUORBEL_CODES(StrToindProc, TIndicadorProcesso, {"0", ipSEFAZ}, {"1", ipJusticaFederal},
              {"2", ipJusticaEstadual}, {"3", ipSecexRFB}, {"9", ipOutros});

}  // namespace quorbel
