#include "loading/notas_fiscais.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "core/errors.h"
#include "core/strconv.h"
#include "loading/componente_nfe.h"
#include "loading/xml_decoding.h"

namespace quorbel {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Occurrences of one tag met while walking a text forward: each search
// starts where the walk stands, and a hit ahead of it is reused, so a whole
// walk scans the text once per tag however many documents it holds.
class BuscaAdiante {
public:
    BuscaAdiante(std::string_view texto, std::string_view tag) : m_texto(texto), m_tag(tag) {}

    // First occurrence starting at or after `de`; npos when none is left.
    std::size_t Proxima(std::size_t de) {
        if (m_achado != npos && m_achado >= de) return m_achado;
        if (m_esgotada) return npos;
        m_achado = m_texto.find(m_tag, de);
        m_esgotada = m_achado == npos;
        return m_achado;
    }

private:
    std::string_view m_texto;
    std::string_view m_tag;
    std::size_t m_achado = npos;
    bool m_esgotada = false;
};

// Cuts the working byte string into one piece per document. A piece runs
// from where the previous one left off (blanks and controls skipped; the
// first piece starts at the very first byte, declaration and all) through
// the document's "</NFe>", or through the closing tag of its "nfeProc" or
// "procNFe" envelope when that tag comes before the next document begins.
// Searches are exact and case-sensitive; offsets stand in for re-trimming and
// copying the rest after every document.
class CorteDocumentos {
public:
    explicit CorteDocumentos(std::string_view texto)
        : m_texto(texto),
          m_fimNFe(texto, "</NFe>"),
          m_fimNfeProc(texto, "</nfeProc>"),
          m_fimProcNFe(texto, "</procNFe>"),
          m_inicioNFe(texto, "<NFe"),
          m_inicioNfeProc(texto, "<nfeProc"),
          m_inicioProcNFe(texto, "<procNFe") {}

    // The next document's piece; false when no "</NFe>" is left.
    bool Proxima(std::string_view& APeca) {
        const std::size_t n = m_fimNFe.Proxima(m_inicio);
        if (n == npos) return false;
        const std::size_t depoisNFe = n + 6;
        std::size_t fim = depoisNFe;
        const std::size_t envelope =
            std::min(m_fimNfeProc.Proxima(depoisNFe), m_fimProcNFe.Proxima(depoisNFe));
        if (envelope != npos) {
            // The next document begins at its NFe or at its own envelope.
            const std::size_t seguinte =
                std::min({m_inicioNFe.Proxima(depoisNFe), m_inicioNfeProc.Proxima(depoisNFe),
                          m_inicioProcNFe.Proxima(depoisNFe)});
            // Both envelope closing tags are ten bytes long.
            if (envelope < seguinte) fim = envelope + 10;
        }
        APeca = m_texto.substr(m_inicio, fim - m_inicio);
        m_inicio = fim;
        while (m_inicio < m_texto.size() && static_cast<unsigned char>(m_texto[m_inicio]) <= ' ')
            ++m_inicio;
        return true;
    }

private:
    std::string_view m_texto;
    std::size_t m_inicio = 0;
    BuscaAdiante m_fimNFe;
    BuscaAdiante m_fimNfeProc;
    BuscaAdiante m_fimProcNFe;
    BuscaAdiante m_inicioNFe;
    BuscaAdiante m_inicioNfeProc;
    BuscaAdiante m_inicioProcNFe;
};

Text ErroDeArquivo(std::string_view acao, const std::string& caminho, int erro) {
    return T(acao) + FromUtf8(caminho) + u" (" + FromUtf8(std::generic_category().message(erro)) +
           u")";
}

struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file's bytes, whole.
ByteString LerArquivo(const std::string& caminho) {
    std::unique_ptr<std::FILE, FechaArquivo> arquivo(std::fopen(caminho.c_str(), "rb"));
    if (!arquivo)
        throw EFileError(ErroDeArquivo("Não foi possível abrir o arquivo: ", caminho, errno));
    ByteString bytes;
    char bloco[1 << 16];
    std::size_t lidos;
    while ((lidos = std::fread(bloco, 1, sizeof bloco, arquivo.get())) > 0)
        bytes.append(bloco, lidos);
    if (std::ferror(arquivo.get()))
        throw EFileError(ErroDeArquivo("Não foi possível ler o arquivo: ", caminho, errno));
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------- NotaFiscal

NotaFiscal::NotaFiscal(TNotasFiscais& AColecao) : m_leitor(m_nfe) {
    const TConfiguracoesNFe& configuracoes = AColecao.Configuracoes();
    TIde& ide = m_nfe.Ide;
    ide.modelo = StrToInt(ModeloDFToStr(configuracoes.Geral.ModeloDF));
    m_nfe.infNFe.SetVersao(VersaoDFToDbl(configuracoes.Geral.VersaoDF));
    ide.tpNF = TTipoNFe::tnSaida;
    ide.indPag = TIndicadorPagamento::ipVista;
    ide.verProc = u"Quorbel";
    ide.tpAmb = configuracoes.WebServices.Ambiente;
    ide.tpEmis = configuracoes.Geral.FormaEmissao;
    if (const TDANFE* danfe = AColecao.ComponenteNFe().DANFE()) ide.tpImp = danfe->TipoDANFE;
    m_nfe.Emit.EnderEmit.xPais = u"BRASIL";
    m_nfe.Emit.EnderEmit.cPais = 1058;
    m_nfe.Emit.EnderEmit.nro = u"SEM NUMERO";
    m_nfe.Dest.EnderDest.xPais = u"BRASIL";
    m_nfe.Dest.EnderDest.cPais = 1058;
}

NotaFiscal::~NotaFiscal() = default;

void NotaFiscal::ArmazenarXMLOriginal(Text AUTF8) {
    m_xmlOriginal = std::move(AUTF8);
    if (XmlEstaAssinado(m_xmlOriginal))
        m_xmlAssinado = m_xmlOriginal;
    else
        m_xmlAssinado.clear();
}

void NotaFiscal::SetXMLOriginal(TextView AValue) {
    ArmazenarXMLOriginal(ConverteXMLtoUTF8(AValue));
}

void NotaFiscal::Ler(std::string_view ABytes, bool AIsUTF8) {
    m_leitor.Leitor().SetArquivo(ParseText(ABytes, true, AIsUTF8));
    // The reader reports failures by raising; its result adds nothing.
    m_leitor.LerXml();
}

bool NotaFiscal::LerXML(TextView AXML) {
    SetXMLOriginal(AXML);
    Ler(Narrow(AXML), XmlEhUTF8(AXML));
    return true;
}

void NotaFiscal::LerPeca(TextView AXML, std::string_view ABytes, bool ADecodificado) {
    const bool declaraUTF8 = XmlEhUTF8(AXML);
    // A later document of a UTF-8 file keeps its own UTF-8 declaration while
    // its characters are decoded already: encode them, so its stored copy is
    // UTF-8 like every other document's, and read them as they are.
    if (ADecodificado && declaraUTF8)
        ArmazenarXMLOriginal(AnsiToNativeString(NativeStringToUTF8(AXML)));
    else
        SetXMLOriginal(AXML);
    Ler(ABytes, declaraUTF8 && !ADecodificado);
}

// ------------------------------------------------------------- TNotasFiscais

TNotasFiscais::TNotasFiscais(TComponent* AOwner)
    : m_componente(dynamic_cast<TComponenteNFe*>(AOwner)), m_configuracoes(nullptr) {
    if (m_componente == nullptr) throw ENFeException(u"AOwner deve ser do tipo TComponenteNFe");
    m_configuracoes = &m_componente->Configuracoes();
}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal& TNotasFiscais::Add() { return m_itens.Add(*this); }

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe) {
    const ByteString bytes = LerArquivo(CaminhoArquivo);
    const int primeiro = Count();
    const bool result = LoadFromString(Widen(bytes), AGerarNFe);
    if (result) {
        const Text nome = FromUtf8(CaminhoArquivo);
        for (int i = primeiro; i < Count(); ++i) Items(i).SetNomeArq(nome);
    }
    return result;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
    AStream.clear();
    AStream.seekg(0, std::ios::end);
    const std::streamoff tamanho = AStream.tellg();
    ByteString bytes;
    if (tamanho >= 0) {
        AStream.seekg(0, std::ios::beg);
        bytes = ReadStrFromStream(AStream, static_cast<std::int64_t>(tamanho));
    } else {
        // A stream that cannot seek is read from where it stands to its end.
        AStream.clear();
        bytes.assign(std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>());
    }
    return LoadFromString(Widen(bytes), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(TextView AXMLString, bool AGerarNFe) {
    // Regenerating a document from its model needs an NF-e writer, which
    // this engine does not have: AGerarNFe is accepted and has no effect.
    static_cast<void>(AGerarNFe);

    const bool decodificado = ArquivoEhUTF8(AXMLString);
    const ByteString texto =
        decodificado ? Narrow(ConverteArquivoParaNativeString(AXMLString)) : Narrow(AXMLString);

    CorteDocumentos corte(texto);
    std::string_view peca;
    while (corte.Proxima(peca)) Add().LerPeca(Widen(peca), peca, decodificado);
    return Count() > 0;
}

}  // namespace quorbel
