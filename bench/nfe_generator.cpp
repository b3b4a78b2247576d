/*
 * Builds the synthetic NF-e files as one in-memory string. GenerateNFeFile calls Document once per
 * requested document, and Document appends that document's groups in file order, calling Item for
 * each det and, when everyGroup is set, the helpers that add the optional groups. Every helper
 * only appends to the string it is given, so the order of calls is the order of the output.
 * Nothing is random: the item number picks descriptions, GTINs, ICMS variants and prices by modulo
 * over the tables, and the document number makes the access key, so one shape always yields the
 * same bytes.
 */
#include "nfe_generator.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace quorbel::bench {
namespace {

// Default namespace written on both nfeProc and NFe, so in an envelope both elements declare the
// same one.
constexpr std::string_view kNamespace = "http://www.portalfiscal.inf.br/nfe";

// Descriptions with the accents real catalogues carry, so the UTF-8 path works.
constexpr std::array<std::string_view, 8> kDescriptions = {
    "CAFÉ TORRADO E MOÍDO 500G", "AÇÚCAR CRISTAL 1KG",       "FEIJÃO CARIOCA TIPO 1 1KG",
    "ÓLEO DE SOJA 900ML",        "PÃO DE QUEIJO CONG. 400G", "LEITE LONGA VIDA INTEGRAL 1L",
    "SABÃO EM PÓ 800G",          "MACARRÃO ESPAGUETE 500G",
};

// A mix of what cEAN holds in the field: valid codes, a wrong check digit,
// "SEM GTIN", other GTIN lengths and empty.
constexpr std::array<std::string_view, 7> kGtins = {
    "7891000315507", "7896005800027", "7891000100104", "SEM GTIN", "78912345", "", "17891000315504",
};

// Decimal text of value, left-padded with zeros to width; a wider value is printed whole, not cut.
// For example, Digits(7, 9) gives 000000007 and Digits(123, 2) gives 123.
std::string Digits(std::uint64_t value, int width) {
    char text[32];
    // The star takes the field width from the argument list; the 32-byte buffer fits a full 64-bit
    // value and its terminator at the widths used here, which are at most 9.
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(value));
    return text;
}

// The key is a fixed 25-digit prefix, then the number in 9 digits, a literal 1, an 8-digit code
// equal to 10000000 plus the number, and one check digit. For numbers up to 89999999 that is 44
// digits; for number 1 the code part is 10000001.
std::string AccessKey(int number) {
    std::string base =
        "35"
        "2401"
        "12345678000195"
        "55"
        "001" +
        Digits(static_cast<std::uint64_t>(number), 9) + "1" +
        Digits(static_cast<std::uint64_t>(10000000 + number), 8);
    // Modulo-11 check digit: digits are weighted 2, 3 and so on up to 9 starting from the
    // rightmost, then the weight restarts at 2, so the ninth digit from the right gets 2 again.
    int sum = 0;
    int weight = 2;
    for (auto it = base.rbegin(); it != base.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // Remainders 0 and 1 give check digit 0, and any other remainder r gives 11 - r. For example,
    // a sum of 203 leaves 203 % 11 = 5, which gives digit 6.
    const int remainder = sum % 11;
    return base + static_cast<char>('0' + (remainder < 2 ? 0 : 11 - remainder));
}

// Every product sub-group, some of them repeated.
void ProductSubgroups(std::string& s, int n) {
    // The item number goes into the DI, exporter, order and batch values so repeated groups differ
    // from item to item. For example, item 7 writes nDI values DI7-1 and DI7-2.
    const std::string k = std::to_string(n);
    // Two NVE entries, so a simple field repeats directly inside prod.
    s += "          <NVE>AA0001</NVE>\n          <NVE>AB0002</NVE>\n";
    s += "          <CEST>0300700</CEST>\n";
    // Two DI groups, each holding two adi, for four adi per item. d is a single digit, so the day
    // in dDI stays two characters.
    for (int d = 1; d <= 2; ++d) {
        s += "          <DI>\n            <nDI>DI" + k + "-" + std::to_string(d) +
             "</nDI>\n            <dDI>2024-01-0" + std::to_string(d) +
             "</dDI>\n            <xLocDesemb>SANTOS</xLocDesemb>\n"
             "            <UFDesemb>SP</UFDesemb>\n            <dDesemb>2024-01-10</dDesemb>\n"
             "            <tpViaTransp>1</tpViaTransp>\n            <vAFRMM>12.34</vAFRMM>\n"
             "            <tpIntermedio>1</tpIntermedio>\n            <cExportador>EXP" +
             k + "</cExportador>\n";
        // nAdicao and nSeqAdic restart at 1 inside each DI, so the pair is unique only within its
        // parent DI.
        for (int a = 1; a <= 2; ++a)
            s += "            <adi>\n              <nAdicao>" + std::to_string(a) +
                 "</nAdicao>\n              <nSeqAdic>" + std::to_string(a) +
                 "</nSeqAdic>\n              <cFabricante>FAB</cFabricante>\n"
                 "              <vDescDI>1.00</vDescDI>\n            </adi>\n";
        s += "          </DI>\n";
    }
    // This chNFe is 44 copies of one digit, the length of an access key, and is not built by
    // AccessKey.
    s += "          <detExport>\n            <nDraw>20240001</nDraw>\n            <exportInd>\n"
         "              <nRE>240000000001</nRE>\n              <chNFe>" +
         std::string(44, '3') +
         "</chNFe>\n              <qExport>1.0000</qExport>\n            </exportInd>\n"
         "          </detExport>\n";
    s += "          <xPed>PED-" + k + "</xPed>\n          <nItemPed>" + k + "</nItemPed>\n";
    s += "          <nFCI>B01F70AF-10BF-4B1F-848C-65FF57F616FE</nFCI>\n";
    // Two batches per item; nLote joins the item number and the batch index, so item 12 gives L121
    // and L122.
    for (int r = 1; r <= 2; ++r)
        s += "          <rastro>\n            <nLote>L" + k + std::to_string(r) +
             "</nLote>\n            <qLote>10.000</qLote>\n            <dFab>2023-12-01</dFab>\n"
             "            <dVal>2025-12-01</dVal>\n          </rastro>\n";
    // With everyGroup set, the vehicle, medicine, weapon and fuel groups are all written in every
    // item, one after another, so each of their readers runs once per item.
    s += "          <veicProd>\n            <tpOp>1</tpOp>\n            <chassi>9BWZZZ377VT004251"
         "</chassi>\n            <cCor>01</cCor>\n            <xCor>BRANCO</xCor>\n"
         "            <pot>75</pot>\n            <cilin>1000</cilin>\n            "
         "<pesoL>900</pesoL>\n"
         "            <pesoB>1000</pesoB>\n            <nSerie>123</nSerie>\n"
         "            <tpComb>16</tpComb>\n            <nMotor>MOT123</nMotor>\n"
         "            <CMT>1.5</CMT>\n            <dist>2.5</dist>\n            "
         "<anoMod>2024</anoMod>\n"
         "            <anoFab>2023</anoFab>\n            <tpPint>S</tpPint>\n            "
         "<tpVeic>6</tpVeic>\n"
         "            <espVeic>1</espVeic>\n            <VIN>N</VIN>\n            "
         "<condVeic>1</condVeic>\n"
         "            <cMod>123456</cMod>\n            <cCorDENATRAN>01</cCorDENATRAN>\n"
         "            <lota>5</lota>\n            <tpRest>0</tpRest>\n          </veicProd>\n";
    s += "          <med>\n            <cProdANVISA>1234567890123</cProdANVISA>\n"
         "            <vPMC>10.50</vPMC>\n          </med>\n";
    s += "          <arma>\n            <tpArma>0</tpArma>\n            <nSerie>A1</nSerie>\n"
         "            <nCano>C1</nCano>\n            <descr>PISTOLA</descr>\n          </arma>\n";
    // comb nests two further groups, CIDE and encerrante, so the fuel reader descends one level
    // below comb.
    s += "          <comb>\n            <cProdANP>320102001</cProdANP>\n            "
         "<descANP>GASOLINA C"
         "</descANP>\n            <pGLP>0.0000</pGLP>\n            <CODIF>123</CODIF>\n"
         "            <qTemp>1.0000</qTemp>\n            <UFCons>SP</UFCons>\n"
         "            <CIDE>\n              <qBCProd>1.0000</qBCProd>\n"
         "              <vAliqProd>0.1000</vAliqProd>\n              <vCIDE>0.10</vCIDE>\n"
         "            </CIDE>\n            <encerrante>\n              <nBico>1</nBico>\n"
         "              <nBomba>2</nBomba>\n              <nTanque>3</nTanque>\n"
         "              <vEncIni>100.000</vEncIni>\n              <vEncFin>101.000</vEncFin>\n"
         "            </encerrante>\n          </comb>\n";
}

// The ICMS variants, one per item in turn, then every other tax.
constexpr std::array<std::string_view, 8> kIcmsVariants = {
    "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS>"
    "<vICMS>1.80</vICMS></ICMS00>",
    "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS>"
    "<vICMS>1.80</vICMS><modBCST>4</modBCST><pMVAST>40.00</pMVAST><vBCST>14.00</vBCST>"
    "<pICMSST>18.00</pICMSST><vICMSST>0.72</vICMSST></ICMS10>",
    "<ICMS20><orig>1</orig><CST>20</CST><modBC>3</modBC><pRedBC>33.33</pRedBC><vBC>6.67</vBC>"
    "<pICMS>18.00</pICMS><vICMS>1.20</vICMS><vICMSDeson>0.60</vICMSDeson><motDesICMS>9"
    "</motDesICMS></ICMS20>",
    "<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>1.00</vICMSDeson><motDesICMS>7</motDesICMS>"
    "</ICMS40>",
    "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet><pST>18.00</pST>"
    "<vICMSSTRet>1.80</vICMSSTRet></ICMS60>",
    "<ICMSPart><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>12.00</pICMS>"
    "<vICMS>1.20</vICMS><modBCST>4</modBCST><vBCST>14.00</vBCST><pICMSST>18.00</pICMSST>"
    "<vICMSST>0.72</vICMSST><pBCOp>50.00</pBCOp><UFST>RJ</UFST></ICMSPart>",
    "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.80</vICMSSTRet>"
    "<vBCSTDest>10.00</vBCSTDest><vICMSSTDest>1.20</vICMSSTDest></ICMSST>",
    "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.50</pCredSN><vCredICMSSN>0.25"
    "</vCredICMSSN></ICMSSN101>",
};

// Writes the ICMS variant chosen by n modulo the eight variants, then IPI, II, PIS, PISST, COFINS,
// COFINSST and ICMSUFDest, each on a single line. value, the item's price, is reused as every
// base. Item 1 gets ICMS10 and item 8 wraps to ICMS00, so documents with fewer than eight items
// miss some variants.
void EveryTax(std::string& s, int n, const std::string& value) {
    s += "          <ICMS>" +
         std::string(kIcmsVariants[static_cast<std::size_t>(n) % kIcmsVariants.size()]) +
         "</ICMS>\n";
    s += "          <IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>" + value +
         "</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib></IPI>\n";
    s += "          <II><vBC>" + value +
         "</vBC><vDespAdu>1.00</vDespAdu><vII>0.60</vII><vIOF>0.10</vIOF></II>\n";
    s += "          <PIS><PISAliq><CST>01</CST><vBC>" + value +
         "</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq></PIS>\n";
    s += "          <PISST><vBC>" + value + "</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISST>\n";
    s += "          <COFINS><COFINSAliq><CST>01</CST><vBC>" + value +
         "</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></COFINSAliq></COFINS>\n";
    s += "          <COFINSST><vBC>" + value +
         "</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></COFINSST>\n";
    s += "          <ICMSUFDest><vBCUFDest>" + value +
         "</vBCUFDest><vBCFCPUFDest>10.00</vBCFCPUFDest><pFCPUFDest>2.00</pFCPUFDest>"
         "<pICMSUFDest>18.00</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
         "<pICMSInterPart>100.00</pICMSInterPart><vFCPUFDest>0.20</vFCPUFDest>"
         "<vICMSUFDest>0.60</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>\n";
}

// Appends one det for item n; n is both the nItem attribute and the index for every table choice.
// value runs from 3.00 to 99.99: n = 1 gives 4.01, n = 97 gives 3.97 and n = 100 gives 6.00.
void Item(std::string& s, int n, bool everyGroup) {
    const auto i = static_cast<std::size_t>(n);
    // GTIN index is n % 7, so item 5 and every seventh item after it (12, 19, and so on) take the
    // empty entry.
    const std::string_view gtin = kGtins[i % kGtins.size()];
    const std::string value =
        std::to_string(3 + n % 97) + "." + Digits(static_cast<std::uint64_t>(n % 100), 2);
    s += "      <det nItem=\"" + std::to_string(n) + "\">\n";
    s += "        <prod>\n";
    s += "          <cProd>" + Digits(static_cast<std::uint64_t>(n), 6) + "</cProd>\n";
    // An empty GTIN becomes a self-closing element; cEANTrib below follows the same rule with the
    // same GTIN.
    s += gtin.empty() ? std::string("          <cEAN/>\n")
                      : "          <cEAN>" + std::string(gtin) + "</cEAN>\n";
    // Descriptions cycle by n % 8; with the 7-entry GTIN table, the same description and GTIN pair
    // comes back every 56 items.
    s += "          <xProd>" + std::string(kDescriptions[i % kDescriptions.size()]) + "</xProd>\n";
    s += "          <NCM>09012100</NCM>\n          <CFOP>5102</CFOP>\n          <uCom>UN</uCom>\n";
    s += "          <qCom>1.0000</qCom>\n          <vUnCom>" + value + "</vUnCom>\n";
    s += "          <vProd>" + value + "</vProd>\n";
    s += gtin.empty() ? std::string("          <cEANTrib/>\n")
                      : "          <cEANTrib>" + std::string(gtin) + "</cEANTrib>\n";
    s += "          <uTrib>UN</uTrib>\n          <qTrib>1.0000</qTrib>\n";
    s += "          <vUnTrib>" + value + "</vUnTrib>\n          <indTot>1</indTot>\n";
    // The sub-groups go after indTot, inside prod, before it closes.
    if (everyGroup) ProductSubgroups(s, n);
    s += "        </prod>\n";
    s += "        <imposto>\n          <vTotTrib>1.23</vTotTrib>\n";
    // The full path closes imposto itself, adds impostoDevol and infAdProd, and returns early. The
    // plain path below writes only ICMS00, PIS and COFINS, one tag per line.
    if (everyGroup) {
        EveryTax(s, n, value);
        s += "        </imposto>\n";
        s += "        <impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>0.50</vIPIDevol></IPI>"
             "</impostoDevol>\n        <infAdProd>Item " +
             std::to_string(n) + "</infAdProd>\n";
        s += "      </det>\n";
        return;
    }
    s += "          <ICMS>\n            <ICMS00>\n              <orig>0</orig>\n              "
         "<CST>00</CST>\n";
    s += "              <modBC>3</modBC>\n              <vBC>" + value + "</vBC>\n";
    s += "              <pICMS>18.00</pICMS>\n              <vICMS>1.80</vICMS>\n";
    s += "            </ICMS00>\n          </ICMS>\n";
    s +=
        "          <PIS>\n            <PISAliq>\n              <CST>01</CST>\n              <vBC>" +
        value +
        "</vBC>\n              <pPIS>1.65</pPIS>\n              <vPIS>0.17</vPIS>\n            "
        "</PISAliq>\n          </PIS>\n";
    s += "          <COFINS>\n            <COFINSAliq>\n              <CST>01</CST>\n              "
         "<vBC>" +
         value +
         "</vBC>\n              <pCOFINS>7.60</pCOFINS>\n              <vCOFINS>0.76</vCOFINS>\n"
         "            </COFINSAliq>\n          </COFINS>\n";
    s += "        </imposto>\n      </det>\n";
}

// The document-level groups that a plain sale leaves out.
void ReferencedDocuments(std::string& s) {
    // Four NFref entries, one of each reference kind; the refNFe value is 44 copies of one digit.
    s += "        <NFref><refNFe>" + std::string(44, '3') +
         "</refNFe></NFref>\n"
         "        <NFref><refNF><cUF>35</cUF><AAMM>2312</AAMM><CNPJ>12345678000195</CNPJ>"
         "<mod>01</mod><serie>1</serie><nNF>77</nNF></refNF></NFref>\n"
         "        <NFref><refNFP><cUF>35</cUF><AAMM>2312</AAMM><CPF>12345678909</CPF>"
         "<IE>ISENTO</IE><mod>04</mod><serie>0</serie><nNF>12</nNF></refNFP></NFref>\n"
         "        "
         "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref>\n";
}

// Document appends this group between emit and dest.
void OtherParties(std::string& s) {
    s += "      <avulsa><CNPJ>00394460000141</CNPJ><xOrgao>SEFAZ</xOrgao><matr>123</matr>"
         "<xAgente>AGENTE</xAgente><fone>1133330000</fone><UF>SP</UF><nDAR>99</nDAR>"
         "<dEmi>2024-01-15</dEmi><vDAR>10.00</vDAR><repEmi>REP</repEmi><dPag>2024-01-15</dPag>"
         "</avulsa>\n";
}

// retirada and entrega get the same address body, built around the tag name in the loop. Two
// autXML follow, one with a CNPJ and one with a CPF.
void PlacesAndDownloaders(std::string& s) {
    for (const char* place : {"retirada", "entrega"})
        s += std::string("      <") + place +
             "><CNPJ>12345678000195</CNPJ><xLgr>RUA B</xLgr><nro>2</nro><xCpl>GALPAO</xCpl>"
             "<xBairro>DISTRITO</xBairro><cMun>3550308</cMun><xMun>SÃO PAULO</xMun><UF>SP</UF></" +
             place + ">\n";
    s += "      <autXML><CNPJ>11222333000181</CNPJ></autXML>\n"
         "      <autXML><CPF>12345678909</CPF></autXML>\n";
}

// Replaces the minimal transp and pag with full ones and puts cobr between them. It writes a
// carrier, retention, vehicle, trailer and a volume with two lacres, then two dup instalments,
// then two detPag (the first with card data) and a change amount.
void FullTransportBillingPayment(std::string& s) {
    s += "      <transp>\n        <modFrete>0</modFrete>\n"
         "        <transporta><CNPJ>11222333000181</CNPJ><xNome>TRANSPORTES ÁGIL</xNome>"
         "<IE>123456789</IE><xEnder>RODOVIA 1 KM 2</xEnder><xMun>CAMPINAS</xMun><UF>SP</UF>"
         "</transporta>\n"
         "        <retTransp><vServ>100.00</vServ><vBCRet>100.00</vBCRet><pICMSRet>12.00</pICMSRet>"
         "<vICMSRet>12.00</vICMSRet><CFOP>5352</CFOP><cMunFG>3509502</cMunFG></retTransp>\n"
         "        <veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>12345678</RNTC></veicTransp>\n"
         "        <reboque><placa>XYZ9A87</placa><UF>SP</UF></reboque>\n"
         "        <vol><qVol>2</qVol><esp>CAIXA</esp><marca>MARCA</marca><nVol>1</nVol>"
         "<pesoL>10.000</pesoL><pesoB>11.000</pesoB><lacres><nLacre>L1</nLacre></lacres>"
         "<lacres><nLacre>L2</nLacre></lacres></vol>\n"
         "      </transp>\n";
    s += "      <cobr>\n        <fat><nFat>FAT-1</nFat><vOrig>100.00</vOrig><vDesc>0.00</vDesc>"
         "<vLiq>100.00</vLiq></fat>\n"
         "        <dup><nDup>001</nDup><dVenc>2024-02-15</dVenc><vDup>50.00</vDup></dup>\n"
         "        <dup><nDup>002</nDup><dVenc>2024-03-15</dVenc><vDup>50.00</vDup></dup>\n"
         "      </cobr>\n";
    s += "      <pag>\n        <detPag><indPag>0</indPag><tPag>03</tPag><vPag>100.00</vPag>"
         "<card><tpIntegra>1</tpIntegra><CNPJ>01027058000191</CNPJ><tBand>01</tBand>"
         "<cAut>123456</cAut></card></detPag>\n"
         "        <detPag><tPag>01</tPag><vPag>10.00</vPag></detPag>\n"
         "        <vTroco>10.00</vTroco>\n      </pag>\n";
}

void ClosingGroups(std::string& s) {
    // infCpl carries an escaped ampersand, so the text contains an entity reference. obsCont and
    // obsFisco carry their field name as an xCampo attribute.
    s += "      <infAdic>\n        <infAdFisco>Regime especial 1/2024</infAdFisco>\n"
         "        <infCpl>Entrega &amp; montagem</infCpl>\n"
         "        <obsCont xCampo=\"Pedido\"><xTexto>PED-1</xTexto></obsCont>\n"
         "        <obsFisco xCampo=\"Lei\"><xTexto>Art. 4</xTexto></obsFisco>\n"
         "        <procRef><nProc>0001234-56.2024</nProc><indProc>0</indProc></procRef>\n"
         "      </infAdic>\n";
    s += "      <exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>SANTOS</xLocExporta>"
         "<xLocDespacho>RECINTO</xLocDespacho></exporta>\n";
    s += "      <compra><xNEmp>2024NE1</xNEmp><xPed>PC-1</xPed><xCont>CT-1</xCont></compra>\n";
    s += "      <cana><safra>2023/2024</safra><ref>01/2024</ref>";
    // Three daily entries of 10 each; their sum matches the qTotMes of 30 written right after
    // them.
    for (int d = 1; d <= 3; ++d)
        s += "<forDia dia=\"" + std::to_string(d) + "\"><qtde>10.0000000000</qtde></forDia>";
    s += "<qTotMes>30.0000000000</qTotMes><qTotAnt>100.0000000000</qTotAnt>"
         "<qTotGer>130.0000000000</qTotGer><deduc><xDed>FRETE</xDed><vDed>5.00</vDed></deduc>"
         "<vFor>300.00</vFor><vTotDed>5.00</vTotDed><vLiqFor>295.00</vLiqFor></cana>\n";
}

// Writes one complete document with its own XML declaration; number becomes nNF and seeds the
// access key. With envelope set, NFe sits inside nfeProc and a protNFe follows it; otherwise the
// document has no nfeProc tags at all.
void Document(std::string& s, int number, const NFeFileShape& shape) {
    const std::string key = AccessKey(number);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (shape.envelope)
        s += "<nfeProc versao=\"4.00\" xmlns=\"" + std::string(kNamespace) + "\">\n";
    s += "  <NFe xmlns=\"" + std::string(kNamespace) + "\">\n";
    s += "    <infNFe Id=\"NFe" + key + "\" versao=\"4.00\">\n";
    // cNF is the 8 digits at offset 35 of the key (10000000 plus number) and cDV is its last
    // digit, so ide agrees with the Id attribute above.
    s += "      <ide>\n        <cUF>35</cUF>\n        <cNF>" + key.substr(35, 8) +
         "</cNF>\n        <natOp>VENDA DE MERCADORIA</natOp>\n        <mod>55</mod>\n"
         "        <serie>1</serie>\n        <nNF>" +
         std::to_string(number) +
         "</nNF>\n        <dhEmi>2024-01-15T10:00:00-03:00</dhEmi>\n        <tpNF>1</tpNF>\n"
         "        <idDest>1</idDest>\n        <cMunFG>3550308</cMunFG>\n        <tpImp>1</tpImp>\n"
         "        <tpEmis>1</tpEmis>\n        <cDV>" +
         key.substr(43) +
         "</cDV>\n        <tpAmb>2</tpAmb>\n        <finNFe>1</finNFe>\n        "
         "<indFinal>1</indFinal>\n"
         "        <indPres>1</indPres>\n        <procEmi>0</procEmi>\n        <verProc>Caixa "
         "2.1</verProc>\n";
    // The NFref entries go at the end of ide, just before it closes.
    if (shape.everyGroup) ReferencedDocuments(s);
    s += "      </ide>\n";
    s += "      <emit>\n        <CNPJ>12345678000195</CNPJ>\n        <xNome>MERCADO SÃO JOSÉ "
         "LTDA</xNome>\n"
         "        <enderEmit>\n          <xLgr>RUA DAS FLORES</xLgr>\n          <nro>100</nro>\n"
         "          <xBairro>CENTRO</xBairro>\n          <cMun>3550308</cMun>\n          <xMun>SÃO "
         "PAULO</xMun>\n"
         "          <UF>SP</UF>\n          <CEP>01001000</CEP>\n          <cPais>1058</cPais>\n"
         "          <xPais>BRASIL</xPais>\n        </enderEmit>\n        <IE>123456789110</IE>\n"
         "        <CRT>3</CRT>\n      </emit>\n";
    if (shape.everyGroup) OtherParties(s);
    s += "      <dest>\n        <CPF>12345678909</CPF>\n        <xNome>JOÃO DA CONCEIÇÃO</xNome>\n";
    if (shape.everyGroup)
        s += "        <enderDest><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro>"
             "<cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF><CEP>20010000</CEP>"
             "<cPais>1058</cPais><xPais>BRASIL</xPais><fone>2133330000</fone></enderDest>\n";
    s += "        <indIEDest>9</indIEDest>\n      </dest>\n";
    if (shape.everyGroup) PlacesAndDownloaders(s);
    // Items are numbered from 1, matching the nItem values and the table indices in Item.
    for (int n = 1; n <= shape.items; ++n) Item(s, n, shape.everyGroup);
    // The ICMSTot values are fixed zeros and are not summed from the items.
    s += "      <total>\n        <ICMSTot>\n          <vBC>0.00</vBC>\n          "
         "<vICMS>0.00</vICMS>\n"
         "          <vICMSDeson>0.00</vICMSDeson>\n          <vFCP>0.00</vFCP>\n          "
         "<vBCST>0.00</vBCST>\n"
         "          <vST>0.00</vST>\n          <vFCPST>0.00</vFCPST>\n          "
         "<vFCPSTRet>0.00</vFCPSTRet>\n"
         "          <vProd>0.00</vProd>\n          <vFrete>0.00</vFrete>\n          "
         "<vSeg>0.00</vSeg>\n"
         "          <vDesc>0.00</vDesc>\n          <vII>0.00</vII>\n          <vIPI>0.00</vIPI>\n"
         "          <vIPIDevol>0.00</vIPIDevol>\n          <vPIS>0.00</vPIS>\n          "
         "<vCOFINS>0.00</vCOFINS>\n"
         "          <vOutro>0.00</vOutro>\n          <vNF>0.00</vNF>\n        </ICMSTot>\n";
    if (shape.everyGroup)
        s += "        <ISSQNtot><vServ>10.00</vServ><vBC>10.00</vBC><vISS>0.50</vISS>"
             "<dCompet>2024-01-15</dCompet><cRegTrib>6</cRegTrib></ISSQNtot>\n"
             "        <retTrib><vRetPIS>0.10</vRetPIS><vRetCOFINS>0.30</vRetCOFINS>"
             "<vRetCSLL>0.10</vRetCSLL><vBCIRRF>10.00</vBCIRRF><vIRRF>0.15</vIRRF>"
             "<vBCRetPrev>10.00</vBCRetPrev><vRetPrev>1.10</vRetPrev></retTrib>\n";
    s += "      </total>\n";
    // everyGroup swaps the minimal transp, pag and infAdic in the else branch for the full groups,
    // followed by exporta, compra and cana.
    if (shape.everyGroup) {
        FullTransportBillingPayment(s);
        ClosingGroups(s);
    } else {
        s += "      <transp>\n        <modFrete>9</modFrete>\n      </transp>\n";
        s += "      <pag>\n        <detPag>\n          <tPag>01</tPag>\n          "
             "<vPag>0.00</vPag>\n"
             "        </detPag>\n      </pag>\n";
        s +=
            "      <infAdic>\n        <infCpl>Documento emitido por ME ou EPP optante pelo Simples "
            "Nacional.</infCpl>\n"
            "      </infAdic>\n";
    }
    s += "    </infNFe>\n";
    // infNFeSupl sits between the closing infNFe and Signature; its qrCode is a CDATA section
    // carrying the key and the pipe characters raw.
    if (shape.everyGroup)
        s += "    <infNFeSupl><qrCode><![CDATA[https://www.nfce.fazenda.sp.gov.br/qrcode?p=" + key +
             "|2|2|1|ABC]]></qrCode><urlChave>https://www.nfce.fazenda.sp.gov.br/consulta"
             "</urlChave></infNFeSupl>\n";
    // The signature is a fixed block whose Reference URI points at this document's Id; its digest
    // and signature values do not depend on the content.
    s += "    <Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\n      <SignedInfo>\n"
         "        <CanonicalizationMethod "
         "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\n"
         "        <SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>\n"
         "        <Reference URI=\"#NFe" +
         key +
         "\">\n          <Transforms>\n"
         "            <Transform "
         "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>\n"
         "            <Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\n"
         "          </Transforms>\n"
         "          <DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>\n"
         "          <DigestValue>HhHWT5lAiGXV4+hqb00ZUOM4i78=</DigestValue>\n        </Reference>\n"
         "      </SignedInfo>\n      <SignatureValue>c2lnbmF0dXJl</SignatureValue>\n"
         "      <KeyInfo>\n        <X509Data>\n          "
         "<X509Certificate>Y2VydGlmaWNhZG8=</X509Certificate>\n"
         "        </X509Data>\n      </KeyInfo>\n    </Signature>\n";
    s += "  </NFe>\n";
    // protNFe repeats the key in chNFe and builds nProt from a fixed prefix followed by the number
    // in 8 digits.
    if (shape.envelope) {
        s +=
            "  <protNFe versao=\"4.00\">\n    <infProt>\n      <tpAmb>2</tpAmb>\n"
            "      <verAplic>SP_NFE_PL009_V4</verAplic>\n      <chNFe>" +
            key +
            "</chNFe>\n      <dhRecbto>2024-01-15T10:00:05-03:00</dhRecbto>\n      <nProt>1352400" +
            Digits(static_cast<std::uint64_t>(number), 8) +
            "</nProt>\n      <digVal>HhHWT5lAiGXV4+hqb00ZUOM4i78=</digVal>\n      "
            "<cStat>100</cStat>\n"
            "      <xMotivo>Autorizado o uso da NF-e</xMotivo>\n    </infProt>\n  </protNFe>\n";
        s += "</nfeProc>\n";
    }
}

}  // namespace

// Documents are numbered from 1, so each one gets a distinct key and nNF. The reserve is an
// estimate of 6000 bytes per document plus 1300 per item; for example, 100 documents of 5 items
// reserve 1,250,000 bytes. A larger output still grows the string, so the estimate only affects
// how often it reallocates.
std::string GenerateNFeFile(const NFeFileShape& shape) {
    std::string s;
    s.reserve(static_cast<std::size_t>(shape.documents) *
              (6000 + 1300 * static_cast<std::size_t>(shape.items)));
    for (int d = 1; d <= shape.documents; ++d) Document(s, d, shape);
    return s;
}

}  // namespace quorbel::bench
