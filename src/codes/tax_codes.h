// Codes of the item tax groups (ICMS, IPI, PIS, COFINS, ISSQN) and of the
// ISSQN totals, with their conversions from the NF-e code strings. A table's
// first row is its fallback for unlisted codes; several tables are not in
// ordinal order on purpose.
#pragma once

#include "codes/code_table.h"

namespace quorbel {

// ICMS/orig: origin of the goods.
QUORBEL_ENUM(TOrigemMercadoria, oeNacional, oeEstrangeiraImportacaoDireta,
             oeEstrangeiraAdquiridaBrasil, oeNacionalConteudoImportacaoSuperior40,
             oeNacionalProcessosBasicos, oeNacionalConteudoImportacaoInferiorIgual40,
             oeEstrangeiraImportacaoDiretaSemSimilar, oeEstrangeiraAdquiridaBrasilSemSimilar,
             oeNacionalConteudoImportacaoSuperior70);
QUORBEL_CODES(StrToOrig, TOrigemMercadoria, {"0", oeNacional}, {"1", oeEstrangeiraImportacaoDireta},
              {"2", oeEstrangeiraAdquiridaBrasil}, {"3", oeNacionalConteudoImportacaoSuperior40},
              {"4", oeNacionalProcessosBasicos}, {"5", oeNacionalConteudoImportacaoInferiorIgual40},
              {"6", oeEstrangeiraImportacaoDiretaSemSimilar},
              {"7", oeEstrangeiraAdquiridaBrasilSemSimilar},
              {"8", oeNacionalConteudoImportacaoSuperior70});

// ICMS/CST (normal regime). "45" has no row and falls back to cst00; the
// sharing and earlier-withheld forms are derived by the reader from cst10,
// cst90 and cst41, and the remaining uncoded values are never read.
QUORBEL_ENUM(TCSTIcms, cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70,
             cst80, cst81, cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF,
             cstICMSSN, cstRep60);
QUORBEL_UNCODED(TCSTIcms, cst45, cstPart10, cstPart90, cstRep41, cstVazio, cstRep60);
QUORBEL_CODES(StrToCSTICMS, TCSTIcms, {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30},
              {"40", cst40}, {"41", cst41}, {"50", cst50}, {"51", cst51}, {"60", cst60},
              {"70", cst70}, {"80", cst80}, {"81", cst81}, {"90", cst90}, {"91", cstICMSOutraUF},
              {"SN", cstICMSSN});

// ICMS/CSOSN (simplified regime), read as an integer: an absent tag arrives
// as "0", which is unlisted and gives csosnVazio like the empty code does.
QUORBEL_ENUM(TCSOSNIcms, csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203,
             csosn300, csosn400, csosn500, csosn900);
QUORBEL_CODES(StrToCSOSNIcms, TCSOSNIcms, {"", csosnVazio}, {"101", csosn101}, {"102", csosn102},
              {"103", csosn103}, {"201", csosn201}, {"202", csosn202}, {"203", csosn203},
              {"300", csosn300}, {"400", csosn400}, {"500", csosn500}, {"900", csosn900});

// ICMS/modBC.
QUORBEL_ENUM(TDeterminacaoBaseIcms, dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado,
             dbiValorOperacao);
QUORBEL_CODES(StrTomodBC, TDeterminacaoBaseIcms, {"0", dbiMargemValorAgregado}, {"1", dbiPauta},
              {"2", dbiPrecoTabelado}, {"3", dbiValorOperacao});

// ICMS/modBCST.
QUORBEL_ENUM(TDeterminacaoBaseIcmsST, dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva,
             dbisListaNeutra, dbisMargemValorAgregado, dbisPauta);
QUORBEL_CODES(StrTomodBCST, TDeterminacaoBaseIcmsST, {"0", dbisPrecoTabelado},
              {"1", dbisListaNegativa}, {"2", dbisListaPositiva}, {"3", dbisListaNeutra},
              {"4", dbisMargemValorAgregado}, {"5", dbisPauta});

// ICMS/motDesICMS: the codes jump from "12" to "16"; 13 to 15 fall back to mdiTaxi.
QUORBEL_ENUM(TMotivoDesoneracaoICMS, mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario,
             mdiFrotistaLocadora, mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa,
             mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor,
             mdiOrgaoFomento, mdiOlimpiadaRio2016);
QUORBEL_CODES(StrTomotDesICMS, TMotivoDesoneracaoICMS, {"1", mdiTaxi}, {"2", mdiDeficienteFisico},
              {"3", mdiProdutorAgropecuario}, {"4", mdiFrotistaLocadora},
              {"5", mdiDiplomaticoConsular}, {"6", mdiAmazoniaLivreComercio}, {"7", mdiSuframa},
              {"8", mdiVendaOrgaosPublicos}, {"9", mdiOutros}, {"10", mdiDeficienteCondutor},
              {"11", mdiDeficienteNaoCondutor}, {"12", mdiOrgaoFomento},
              {"16", mdiOlimpiadaRio2016});

// IPITrib/CST and IPINT/CST. The ordinals put 00, 49, 50 and 99 first, and
// the rows follow the ordinals.
QUORBEL_ENUM(TCstIpi, ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52,
             ipi53, ipi54, ipi55);
QUORBEL_CODES(StrToCSTIPI, TCstIpi, {"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99},
              {"01", ipi01}, {"02", ipi02}, {"03", ipi03}, {"04", ipi04}, {"05", ipi05},
              {"51", ipi51}, {"52", ipi52}, {"53", ipi53}, {"54", ipi54}, {"55", ipi55});

// PIS/CST: two digits, the leading zero kept.
QUORBEL_ENUM(TCstPis, pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50,
             pis51, pis52, pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65,
             pis66, pis67, pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99);
QUORBEL_CODES(StrToCSTPIS, TCstPis, {"01", pis01}, {"02", pis02}, {"03", pis03}, {"04", pis04},
              {"05", pis05}, {"06", pis06}, {"07", pis07}, {"08", pis08}, {"09", pis09},
              {"49", pis49}, {"50", pis50}, {"51", pis51}, {"52", pis52}, {"53", pis53},
              {"54", pis54}, {"55", pis55}, {"56", pis56}, {"60", pis60}, {"61", pis61},
              {"62", pis62}, {"63", pis63}, {"64", pis64}, {"65", pis65}, {"66", pis66},
              {"67", pis67}, {"70", pis70}, {"71", pis71}, {"72", pis72}, {"73", pis73},
              {"74", pis74}, {"75", pis75}, {"98", pis98}, {"99", pis99});

// COFINS/CST: the same codes as PIS.
QUORBEL_ENUM(TCstCofins, cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49,
             cof50, cof51, cof52, cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64,
             cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99);
QUORBEL_CODES(StrToCSTCOFINS, TCstCofins, {"01", cof01}, {"02", cof02}, {"03", cof03},
              {"04", cof04}, {"05", cof05}, {"06", cof06}, {"07", cof07}, {"08", cof08},
              {"09", cof09}, {"49", cof49}, {"50", cof50}, {"51", cof51}, {"52", cof52},
              {"53", cof53}, {"54", cof54}, {"55", cof55}, {"56", cof56}, {"60", cof60},
              {"61", cof61}, {"62", cof62}, {"63", cof63}, {"64", cof64}, {"65", cof65},
              {"66", cof66}, {"67", cof67}, {"70", cof70}, {"71", cof71}, {"72", cof72},
              {"73", cof73}, {"74", cof74}, {"75", cof75}, {"98", cof98}, {"99", cof99});

// ISSQN/cSitTrib (layouts before 3.10): an absent tag (empty code) is a listed code.
QUORBEL_ENUM(TISSQNcSitTrib, ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA,
             ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA);
QUORBEL_CODES(StrToISSQNcSitTrib, TISSQNcSitTrib, {"", ISSQNcSitTribVazio},
              {"N", ISSQNcSitTribNORMAL}, {"R", ISSQNcSitTribRETIDA},
              {"S", ISSQNcSitTribSUBSTITUTA}, {"I", ISSQNcSitTribISENTA});

// ISSQN/indISS.
QUORBEL_ENUM(TindISS, iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade,
             iiExigSuspDecisaoJudicial, iiExigSuspProcessoAdm);
QUORBEL_CODES(StrToindISS, TindISS, {"1", iiExigivel}, {"2", iiNaoIncidencia}, {"3", iiIsencao},
              {"4", iiExportacao}, {"5", iiImunidade}, {"6", iiExigSuspDecisaoJudicial},
              {"7", iiExigSuspProcessoAdm});

// ISSQN/indIncentivo.
QUORBEL_ENUM(TindIncentivo, iiSim, iiNao);
QUORBEL_CODES(StrToindIncentivo, TindIncentivo, {"1", iiSim}, {"2", iiNao});

// ISSQNtot/cRegTrib: "0" comes first and means none, the last ordinal, which
// is therefore also the fallback.
QUORBEL_ENUM(TRegTribISSQN, RTISSMicroempresaMunicipal, RTISSEstimativa,
             RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI, RTISSMEEPP, RTISSNenhum);
QUORBEL_CODES(StrToRegTribISSQN, TRegTribISSQN, {"0", RTISSNenhum},
              {"1", RTISSMicroempresaMunicipal}, {"2", RTISSEstimativa},
              {"3", RTISSSociedadeProfissionais}, {"4", RTISSCooperativa}, {"5", RTISSMEI},
              {"6", RTISSMEEPP});

// ISSQN/indISSRet: whether the ISS is withheld. No code table: the item's
// ISSQN reading does not take the tag, so the member stays iirSim.
QUORBEL_ENUM(TindISSRet, iirSim, iirNao);

}  // namespace quorbel
