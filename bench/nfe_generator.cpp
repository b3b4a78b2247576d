#include "nfe_generator.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace quorbel::bench {
namespace {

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

std::string Digits(std::uint64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(value));
    return text;
}

std::string AccessKey(int number) {
    std::string base =
        "35"
        "2401"
        "12345678000195"
        "55"
        "001" +
        Digits(static_cast<std::uint64_t>(number), 9) + "1" +
        Digits(static_cast<std::uint64_t>(10000000 + number), 8);
    int sum = 0;
    int weight = 2;
    for (auto it = base.rbegin(); it != base.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    return base + static_cast<char>('0' + (remainder < 2 ? 0 : 11 - remainder));
}

void Item(std::string& s, int n) {
    const auto i = static_cast<std::size_t>(n);
    const std::string_view gtin = kGtins[i % kGtins.size()];
    const std::string value =
        std::to_string(3 + n % 97) + "." + Digits(static_cast<std::uint64_t>(n % 100), 2);
    s += "      <det nItem=\"" + std::to_string(n) + "\">\n";
    s += "        <prod>\n";
    s += "          <cProd>" + Digits(static_cast<std::uint64_t>(n), 6) + "</cProd>\n";
    s += gtin.empty() ? std::string("          <cEAN/>\n")
                      : "          <cEAN>" + std::string(gtin) + "</cEAN>\n";
    s += "          <xProd>" + std::string(kDescriptions[i % kDescriptions.size()]) + "</xProd>\n";
    s += "          <NCM>09012100</NCM>\n          <CFOP>5102</CFOP>\n          <uCom>UN</uCom>\n";
    s += "          <qCom>1.0000</qCom>\n          <vUnCom>" + value + "</vUnCom>\n";
    s += "          <vProd>" + value + "</vProd>\n";
    s += gtin.empty() ? std::string("          <cEANTrib/>\n")
                      : "          <cEANTrib>" + std::string(gtin) + "</cEANTrib>\n";
    s += "          <uTrib>UN</uTrib>\n          <qTrib>1.0000</qTrib>\n";
    s += "          <vUnTrib>" + value + "</vUnTrib>\n          <indTot>1</indTot>\n";
    s += "        </prod>\n";
    s += "        <imposto>\n          <vTotTrib>1.23</vTotTrib>\n";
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

void Document(std::string& s, int number, const NFeFileShape& shape) {
    const std::string key = AccessKey(number);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (shape.envelope)
        s += "<nfeProc versao=\"4.00\" xmlns=\"" + std::string(kNamespace) + "\">\n";
    s += "  <NFe xmlns=\"" + std::string(kNamespace) + "\">\n";
    s += "    <infNFe Id=\"NFe" + key + "\" versao=\"4.00\">\n";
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
         "2.1</verProc>\n"
         "      </ide>\n";
    s += "      <emit>\n        <CNPJ>12345678000195</CNPJ>\n        <xNome>MERCADO SÃO JOSÉ "
         "LTDA</xNome>\n"
         "        <enderEmit>\n          <xLgr>RUA DAS FLORES</xLgr>\n          <nro>100</nro>\n"
         "          <xBairro>CENTRO</xBairro>\n          <cMun>3550308</cMun>\n          <xMun>SÃO "
         "PAULO</xMun>\n"
         "          <UF>SP</UF>\n          <CEP>01001000</CEP>\n          <cPais>1058</cPais>\n"
         "          <xPais>BRASIL</xPais>\n        </enderEmit>\n        <IE>123456789110</IE>\n"
         "        <CRT>3</CRT>\n      </emit>\n";
    s += "      <dest>\n        <CPF>12345678909</CPF>\n        <xNome>JOÃO DA CONCEIÇÃO</xNome>\n"
         "        <indIEDest>9</indIEDest>\n      </dest>\n";
    for (int n = 1; n <= shape.items; ++n) Item(s, n);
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
         "          <vOutro>0.00</vOutro>\n          <vNF>0.00</vNF>\n        </ICMSTot>\n      "
         "</total>\n";
    s += "      <transp>\n        <modFrete>9</modFrete>\n      </transp>\n";
    s += "      <pag>\n        <detPag>\n          <tPag>01</tPag>\n          <vPag>0.00</vPag>\n"
         "        </detPag>\n      </pag>\n";
    s += "      <infAdic>\n        <infCpl>Documento emitido por ME ou EPP optante pelo Simples "
         "Nacional.</infCpl>\n"
         "      </infAdic>\n";
    s += "    </infNFe>\n";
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

std::string GenerateNFeFile(const NFeFileShape& shape) {
    std::string s;
    s.reserve(static_cast<std::size_t>(shape.documents) *
              (6000 + 1300 * static_cast<std::size_t>(shape.items)));
    for (int d = 1; d <= shape.documents; ++d) Document(s, d, shape);
    return s;
}

}  // namespace quorbel::bench
