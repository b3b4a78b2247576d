// Codes of the NF-e alone, with their conversions, and the document model and
// layout version that a new document is created with.
#pragma once

#include "codes/code_table.h"
#include "codes/shared_codes.h"

namespace quorbel {

// ide/tpNF: entry or exit.
QUORBEL_ENUM(TTipoNFe, tnEntrada, tnSaida);
QUORBEL_CODES(StrToTpNF, TTipoNFe, {"0", tnEntrada}, {"1", tnSaida});

// ide/finNFe.
QUORBEL_ENUM(TFinalidadeNFe, fnNormal, fnComplementar, fnAjuste, fnDevolucao);
QUORBEL_CODES(StrToFinNFe, TFinalidadeNFe, {"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste},
              {"4", fnDevolucao});

// Document model: NF-e (55) or NFC-e (65).
QUORBEL_ENUM(TModeloDF, moNFe, moNFCe);
QUORBEL_CODE_TABLE(TModeloDF, {"55", moNFe}, {"65", moNFCe});

// Layout version of the document.
QUORBEL_ENUM(TVersaoDF, ve200, ve300, ve310, ve400);

// veicProd/tpOp: "0" is the last row and gives toOutros.
QUORBEL_ENUM(TTipoOperacao, toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros);
QUORBEL_CODES(StrTotpOP, TTipoOperacao, {"1", toVendaConcessionaria}, {"2", toFaturamentoDireto},
              {"3", toVendaDireta}, {"0", toOutros});

// veicProd/condVeic.
QUORBEL_ENUM(TCondicaoVeiculo, cvAcabado, cvInacabado, cvSemiAcabado);
QUORBEL_CODES(StrTocondVeic, TCondicaoVeiculo, {"1", cvAcabado}, {"2", cvInacabado},
              {"3", cvSemiAcabado});

// arma/tpArma.
QUORBEL_ENUM(TTipoArma, taUsoPermitido, taUsoRestrito);
QUORBEL_CODES(StrTotpArma, TTipoArma, {"0", taUsoPermitido}, {"1", taUsoRestrito});

// prod/indEscala: the empty row is last, so an unlisted code gives
// ieRelevante while an absent tag gives ieNenhum.
QUORBEL_ENUM(TIndEscala, ieRelevante, ieNaoRelevante, ieNenhum);
QUORBEL_CODES(StrToIndEscala, TIndEscala, {"S", ieRelevante}, {"N", ieNaoRelevante},
              {"", ieNenhum});

// "55" or "65"; empty for a value outside the enumeration.
Text ModeloDFToStr(TModeloDF AModelo);

// 2.00, 3.00, 3.10 or 4.00; 0 for a value outside the enumeration.
double VersaoDFToDbl(TVersaoDF AVersao);

}  // namespace quorbel
