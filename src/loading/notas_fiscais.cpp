#include "loading/notas_fiscais.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "core/ascii.h"
#include "core/errors.h"
#include "core/file_path.h"
#include "core/strconv.h"
#include "loading/componente_nfe.h"
#include "loading/document_checks.h"
#include "loading/file_kinds.h"
#include "loading/xml_decoding.h"
#include "loading/xml_wellformed.h"
#include "reader/field_values.h"

namespace quorbel {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Cuts the working byte string into one piece per document. A piece runs
// from where the previous one left off (blanks and controls skipped; the
// first piece starts at the very first byte, declaration and all) through
// the document's "</NFe>", or through the closing tag of its "nfeProc" or
// "procNFe" envelope when that tag comes before the next document begins.
// The tags are those the well-formedness pass found: exact, case-sensitive
// occurrences wherever they stand, as a search of the bytes finds them.
class DocumentCutter {
public:
    DocumentCutter(std::string_view text, const XmlLandmarks& landmarks)
        : m_text(text), m_landmarks(landmarks) {}

    // The next document's piece; false when no "</NFe>" is left.
    bool Next(std::string_view& piece) {
        const std::size_t n = m_landmarks.Next(Landmark::NFeEnd, m_start);
        if (n == npos) return false;
        const std::size_t afterNFe = n + 6;
        std::size_t end = afterNFe;
        const std::size_t envelope = std::min(m_landmarks.Next(Landmark::NfeProcEnd, afterNFe),
                                              m_landmarks.Next(Landmark::ProcNFeEnd, afterNFe));
        if (envelope != npos) {
            // The next document begins at its NFe or at its own envelope.
            const std::size_t nextDocument =
                std::min({m_landmarks.Next(Landmark::NFeStart, afterNFe),
                          m_landmarks.Next(Landmark::NfeProcStart, afterNFe),
                          m_landmarks.Next(Landmark::ProcNFeStart, afterNFe)});
            // Both envelope closing tags are ten bytes long.
            if (envelope < nextDocument) end = envelope + 10;
        }
        piece = m_text.substr(m_start, end - m_start);
        m_start = end;
        while (m_start < m_text.size() && static_cast<unsigned char>(m_text[m_start]) <= ' ')
            ++m_start;
        return true;
    }

    // Where the next piece would start: the rest of the text after the last
    // piece, blanks and controls skipped.
    std::size_t Rest() const { return m_start; }
    // Whether the last piece given was the last one: Next will give no other.
    bool AtEnd() const { return m_landmarks.Next(Landmark::NFeEnd, m_start) == npos; }

private:
    std::string_view m_text;
    const XmlLandmarks& m_landmarks;
    std::size_t m_start = 0;
};

// A failure to open or read a file, in the user's words where it is a
// common one: a missing file is not an unreadable one.
Text FileErrorMessage(std::string_view action, const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR) return T("arquivo não encontrado: ") + FromUtf8(path);
    const char* reason = nullptr;
    if (error == EACCES || error == EPERM) reason = "sem permissão de leitura";
    const Text why = reason ? T(reason) : FromUtf8(std::generic_category().message(error));
    return T(action) + FromUtf8(path) + u" (" + why + u")";
}

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Why a path is not a regular file that can be read whole, links followed;
// nullptr when it is one, or when opening it will say what is wrong. A FIFO
// would block the read forever and a device such as /dev/zero never end.
const char* NotARegularFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) {
        if (error == std::errc::too_many_symbolic_link_levels) return "link em ciclo";
        std::error_code linkError;
        if (fs::is_symlink(fs::symlink_status(path, linkError)))
            return "link quebrado: o destino não existe";
        return nullptr;
    }
    switch (status.type()) {
        case fs::file_type::regular:
            return nullptr;
        case fs::file_type::directory:
            return "é uma pasta, não um arquivo";
        case fs::file_type::fifo:
            return "é um FIFO (pipe), não um arquivo comum";
        case fs::file_type::character:
        case fs::file_type::block:
            return "é um dispositivo, não um arquivo comum";
        case fs::file_type::socket:
            return "é um socket, não um arquivo comum";
        default:
            return "não é um arquivo comum";
    }
}

// Opens a file named in UTF-8 for reading bytes. Windows' narrow fopen reads
// the name in the system's code page, so there the name goes as UTF-16.
std::FILE* OpenForReading(const std::filesystem::path& path) {
#if defined(_WIN32)
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// A file's bytes, in a buffer that the read writes without its being
// zero-filled first.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// The file's bytes, whole.
FileBytes ReadWholeFile(const std::string& path) {
    const std::filesystem::path name = PathFromUtf8(path);
    if (const char* reason = NotARegularFile(name))
        throw EFileError(T("Não foi possível abrir o arquivo: ") + FromUtf8(path) + u" (" +
                         T(reason) + u")");
    std::unique_ptr<std::FILE, CloseFile> file(OpenForReading(name));
    if (!file)
        throw EFileError(FileErrorMessage("Não foi possível abrir o arquivo: ", path, errno));
    // Read straight into a buffer of the file's size when it has one; the
    // loop then picks up anything beyond it, and reads what has no size.
    FileBytes bytes;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(name, sizeError);
    if (!sizeError && size > 0) {
        bytes.data.reset(new char[static_cast<std::size_t>(size)]);
        bytes.size = std::fread(bytes.data.get(), 1, static_cast<std::size_t>(size), file.get());
    }
    ByteString beyond;
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) beyond.append(chunk, got);
    if (std::ferror(file.get()))
        throw EFileError(FileErrorMessage("Não foi possível ler o arquivo: ", path, errno));
    if (!beyond.empty()) {
        // The file grew while it was read, or told no size.
        std::unique_ptr<char[]> whole(new char[bytes.size + beyond.size()]);
        std::copy_n(bytes.data.get(), bytes.size, whole.get());
        std::copy(beyond.begin(), beyond.end(), whole.get() + bytes.size);
        bytes.data = std::move(whole);
        bytes.size += beyond.size();
    }
    return bytes;
}

// Where the byte first stands at or after `from`; npos when nowhere.
std::size_t FindByte(std::string_view bytes, char byte, std::size_t from = 0) {
    if (from >= bytes.size()) return npos;
    const void* at = std::memchr(bytes.data() + from, byte, bytes.size() - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - bytes.data()) : npos;
}

// Where `needle` first stands, found through its last byte, which is
// expected to be rare: memchr passes over the stretches without it. Where it
// turns out to stand more than once in 64 bytes, Find goes on instead.
std::size_t FindByRareLast(std::string_view bytes, std::string_view needle) {
    const std::size_t before = needle.size() - 1;
    std::size_t misses = 0;
    for (std::size_t at = FindByte(bytes, needle.back(), before); at != npos;
         at = FindByte(bytes, needle.back(), at + 1)) {
        if (bytes.compare(at - before, before, needle.substr(0, before)) == 0) return at - before;
        if (++misses > 64 && misses * 64 > at) return Find(bytes, needle, at - before + 1);
    }
    return npos;
}

Text Number(std::size_t n) { return IntToText(static_cast<long long>(n)); }

// The places of the "<" of the text that lie in [begin, end), from `begin`,
// out of those of the whole text. The last piece takes the whole text's
// list, cut down in place: only earlier pieces copy theirs.
std::vector<std::uint32_t> PieceTagStarts(std::vector<std::uint32_t>& all, std::size_t begin,
                                          std::size_t end, bool last) {
    const auto first = std::lower_bound(all.begin(), all.end(), begin);
    const auto stop = std::lower_bound(first, all.end(), end);
    const auto base = static_cast<std::uint32_t>(begin);
    const auto fromBase = [base](std::uint32_t at) { return at - base; };
    if (!last) {
        std::vector<std::uint32_t> piece(static_cast<std::size_t>(stop - first));
        std::transform(first, stop, piece.begin(), fromBase);
        return piece;
    }
    const auto kept = std::transform(first, stop, all.begin(), fromBase);
    all.erase(kept, all.end());
    return std::move(all);
}

ENFeException IncompleteDocument(std::size_t ordinal, std::string_view text, std::size_t start,
                                 const char* what) {
    return ENFeException(T("documento ") + Number(ordinal) +
                         T(" do arquivo incompleto (começa na linha ") +
                         Number(LineAt(text, start)) + T("): ") + T(what));
}

// Refuses bytes that are plainly no XML text the reader can read, saying
// what they are.
void RefuseOtherFormats(std::string_view bytes) {
    if (Text why = NotAnXmlText(bytes); !why.empty()) throw ENFeException(std::move(why));
}

// Refuses a text that is not well-formed XML, naming the fault and where it
// lies in the file. `removed` is the declaration the decoding took out of the
// file's first line, whose columns it shifted.
// The text's landmarks come with it.
void RefuseMalformed(std::string_view text, RemovedDeclaration removed, XmlLandmarks& landmarks) {
    const std::optional<XmlFault> fault = FindXmlFault(text, landmarks);
    if (!fault) return;
    std::size_t column = fault->column;
    if (removed.length > 0 && fault->offset >= removed.at &&
        fault->line == LineAt(text, removed.at))
        column += removed.length;
    throw ENFeException(T("XML malformado na linha ") + Number(fault->line) + T(", coluna ") +
                        Number(column) + T(": ") + fault->reason);
}

}  // namespace

NotaFiscal::NotaFiscal(TNotasFiscais& collection) : m_reader(m_nfe) {
    const TConfiguracoesNFe& settings = collection.Configuracoes();
    TIde& ide = m_nfe.Ide;
    ide.modelo = StrToInt(ModeloDFToStr(settings.Geral.ModeloDF));
    m_nfe.infNFe.SetVersao(VersaoDFToDbl(settings.Geral.VersaoDF));
    ide.tpNF = TTipoNFe::tnSaida;
    ide.indPag = TIndicadorPagamento::ipVista;
    ide.verProc = u"Quorbel";
    ide.tpAmb = settings.WebServices.Ambiente;
    ide.tpEmis = settings.Geral.FormaEmissao;
    if (const TDANFE* danfe = collection.ComponenteNFe().DANFE()) ide.tpImp = danfe->TipoDANFE;
    m_nfe.Emit.EnderEmit.xPais = u"BRASIL";
    m_nfe.Emit.EnderEmit.cPais = 1058;
    m_nfe.Emit.EnderEmit.nro = u"SEM NUMERO";
    m_nfe.Dest.EnderDest.xPais = u"BRASIL";
    m_nfe.Dest.EnderDest.cPais = 1058;
}

NotaFiscal::~NotaFiscal() = default;

const Text NotaFiscal::kNoText;

const Text& NotaFiscal::XMLOriginal() const {
    if (m_source) {
        m_xmlOriginal = m_encodePiece ? WidenedUtf8(m_piece) : ConverteXMLtoUTF8(m_piece);
        m_source.reset();
    }
    return m_xmlOriginal;
}

void NotaFiscal::StoreXMLOriginal(Text utf8) {
    m_source.reset();
    m_xmlOriginal = std::move(utf8);
    m_assinado = XmlEstaAssinado(m_xmlOriginal);
}

void NotaFiscal::SetXMLOriginal(TextView AValue) { StoreXMLOriginal(ConverteXMLtoUTF8(AValue)); }

void NotaFiscal::Read(std::string_view bytes, bool isUtf8,
                      std::optional<std::vector<std::uint32_t>> tagStarts) {
    // Tags are searched in the text as written: its character entities are
    // decoded value by value as the reader takes them out, so an escaped
    // "&lt;cEAN&gt;" inside a description never becomes a tag.
    // The places of the bytes' "<" are the text's when each byte is widened
    // to one character.
    TextRange text = tagStarts && !isUtf8
                         ? WholeText(DecodeToString(bytes, isUtf8), std::move(*tagStarts))
                         : WholeText(DecodeToString(bytes, isUtf8));
    const ReadWholeCheck check(*text.text);
    m_reader.Leitor().SetTextAsWritten(true);
    m_reader.Leitor().SetArquivo(std::move(text));
    // Bytes widened hold only characters of the code page, each where its
    // byte stands: the bytes are searched instead of the text, at half the
    // size. "=" is seldom written outside attributes.
    if (!isUtf8) {
        m_reader.SetTextHoldsInAnsi();
        m_reader.SetTextLandmarks(FindByte(bytes, '\r'), FindByRareLast(bytes, "Reference URI="));
    }
    // The reader reports failures by raising; its result adds nothing.
    m_reader.LerXml();
    check.Verify(static_cast<std::size_t>(m_nfe.Det.Count()));
}

bool NotaFiscal::LerXML(TextView AXML) {
    SetXMLOriginal(AXML);
    Read(Narrow(AXML), XmlEhUTF8(AXML));
    return true;
}

void NotaFiscal::ReadPiece(std::shared_ptr<const void> source, std::string_view piece,
                           bool alreadyDecoded, bool holdsSignature,
                           std::optional<std::vector<std::uint32_t>> tagStarts) {
    const bool declaresUtf8 = XmlEhUTF8(piece);
    m_source = std::move(source);
    m_piece = piece;
    // A later document of a UTF-8 file keeps its own UTF-8 declaration while
    // its characters are decoded already: encode them, so its stored copy is
    // UTF-8 like every other document's, and read them as they are.
    m_encodePiece = alreadyDecoded && declaresUtf8;
    // XmlEstaAssinado of the UTF-8 copy: that copy holds the piece's ASCII
    // characters in the same runs and turns every other byte into characters
    // that are not ASCII, and its declaration holds no "<signature", so the
    // piece's own answer is the same.
    m_assinado = holdsSignature;
    m_pieceIsUtf8 = declaresUtf8 && !alreadyDecoded;
    Read(piece, m_pieceIsUtf8, std::move(tagStarts));
}

TNotasFiscais::TNotasFiscais(TComponent* AOwner)
    : m_component(dynamic_cast<TComponenteNFe*>(AOwner)), m_configuracoes(nullptr) {
    if (m_component == nullptr) throw ENFeException(u"AOwner deve ser do tipo TComponenteNFe");
    m_configuracoes = &m_component->Configuracoes();
}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal& TNotasFiscais::Add() { return m_items.Add(*this); }

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe) {
    const auto file = std::make_shared<FileBytes>(ReadWholeFile(CaminhoArquivo));
    const int first = Count();
    const bool result = LoadBuffer(file, file->data.get(), file->size, AGerarNFe);
    if (result) {
        const Text name = FromUtf8(CaminhoArquivo);
        for (int i = first; i < Count(); ++i) Items(i).SetNomeArq(name);
    }
    return result;
}

std::size_t TNotasFiscais::VisitFile(const std::string& CaminhoArquivo,
                                     const std::function<void(NotaFiscal&)>& visit) {
    Clear();
    const auto file = std::make_shared<FileBytes>(ReadWholeFile(CaminhoArquivo));
    return VisitBuffer(file, file->data.get(), file->size, FromUtf8(CaminhoArquivo), visit);
}

std::size_t TNotasFiscais::VisitBytes(ByteString bytes, const Text& nome,
                                      const std::function<void(NotaFiscal&)>& visit) {
    const auto owner = std::make_shared<ByteString>(std::move(bytes));
    return VisitBuffer(owner, owner->data(), owner->size(), nome, visit);
}

std::size_t TNotasFiscais::VisitBuffer(std::shared_ptr<const void> owner, char* bytes,
                                       std::size_t size, const Text& nome,
                                       const std::function<void(NotaFiscal&)>& visit) {
    Clear();
    std::size_t visited = 0;
    const std::function<void(NotaFiscal&)> counting = [&](NotaFiscal& document) {
        document.SetNomeArq(nome);
        visit(document);
        ++visited;
    };
    m_visit = &counting;
    struct Reset {
        const std::function<void(NotaFiscal&)>*& visit;
        ~Reset() { visit = nullptr; }
    } reset{m_visit};
    LoadBuffer(std::move(owner), bytes, size, false);
    return visited;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
    AStream.clear();
    AStream.seekg(0, std::ios::end);
    const std::streamoff size = AStream.tellg();
    ByteString bytes;
    if (size >= 0) {
        AStream.seekg(0, std::ios::beg);
        bytes = ReadStrFromStream(AStream, static_cast<std::int64_t>(size));
    } else {
        // A stream that cannot seek is read from where it stands to its end.
        AStream.clear();
        bytes.assign(std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>());
    }
    return LoadFromBytes(std::move(bytes), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(TextView AXMLString, bool AGerarNFe) {
    return LoadFromBytes(Narrow(AXMLString), AGerarNFe);
}

bool TNotasFiscais::LoadFromBytes(ByteString bytes, bool AGerarNFe) {
    const auto owner = std::make_shared<ByteString>(std::move(bytes));
    return LoadBuffer(owner, owner->data(), owner->size(), AGerarNFe);
}

bool TNotasFiscais::LoadBuffer(std::shared_ptr<const void> owner, char* bytes, std::size_t size,
                               bool AGerarNFe) {
    std::string_view text(bytes, size);
    RefuseOtherFormats(text);
    const bool decoded = IsUtf8File(text);
    const RemovedDeclaration removed = decoded ? DeclarationRemovedBy(text) : RemovedDeclaration{};
    if (decoded) text = std::string_view(bytes, DecodeUtf8File(bytes, size));
    XmlLandmarks landmarks;
    RefuseMalformed(text, removed, landmarks);
    return LoadDocuments(std::move(owner), text, landmarks, decoded, AGerarNFe);
}

bool TNotasFiscais::LoadDocuments(std::shared_ptr<const void> owner, std::string_view all,
                                  XmlLandmarks& landmarks, bool decoded, bool AGerarNFe) {
    // Regenerating a document from its model needs an NF-e writer, which
    // this engine does not have: AGerarNFe is accepted and has no effect.
    static_cast<void>(AGerarNFe);

    DocumentCutter cutter(all, landmarks);
    // The start of a document's identity group, "<infNFe" but not
    // "<infNFeSupl", at or after `from`; npos when none.
    const auto documentStart = [&](std::size_t from) {
        return landmarks.Next(Landmark::DocumentStart, from);
    };
    std::string_view piece;
    std::size_t ordinal = 0;
    while (cutter.Next(piece)) {
        ++ordinal;
        const auto pieceStart = static_cast<std::size_t>(piece.data() - all.data());
        const std::size_t pieceEnd = pieceStart + piece.size();
        // A document whose "</NFe>" is missing runs on into the next one, whose
        // items would then be lost in it.
        const std::size_t start = documentStart(pieceStart);
        const std::size_t second = start < pieceEnd ? documentStart(start + 1) : npos;
        if (second < pieceEnd)
            throw IncompleteDocument(ordinal, all, start,
                                     "falta o </NFe> antes do documento seguinte");
        NotaFiscal& document = Add();
        try {
            // XmlEstaAssinado of the piece: a "<signature" in any letter
            // case that lies whole inside it.
            constexpr std::size_t kSignature = 10;
            const std::size_t signature = landmarks.Next(Landmark::Signature, pieceStart);
            const bool holdsSignature = signature != npos && signature + kSignature <= pieceEnd;
            // The well-formedness pass met every "<" of the text: the piece's
            // index starts from those in it.
            std::optional<std::vector<std::uint32_t>> tagStarts;
            if (landmarks.tagStartsKept) {
                const bool last = cutter.AtEnd();
                tagStarts = PieceTagStarts(landmarks.tagStarts, pieceStart, pieceEnd, last);
                if (last) landmarks.tagStartsKept = false;
            }
            document.ReadPiece(owner, piece, decoded, holdsSignature, std::move(tagStarts));
        } catch (Exception& error) {
            // In a file of several documents, say which one failed.
            if (ordinal > 1 || documentStart(pieceEnd) != npos) {
                Text which = T("documento ") + Number(ordinal) + T(" do arquivo");
                const Text& id = document.NFe().infNFe.ID;
                if (!OnlyNumber(id).empty()) which += T(" (Id ") + id + T(")");
                error.SetMessage(which + T(": ") + error.Message());
            }
            throw;
        }
        if (m_visit) {
            (*m_visit)(document);
            m_items.Clear();
        }
    }
    // No document at all: say what the file holds instead when it is plain.
    if (ordinal == 0)
        if (Text kind = OtherDocumentKind(all); !kind.empty()) throw ENFeException(std::move(kind));
    // An interrupted download: the last document begins and never ends.
    // Blanks or comments after the last document are fine.
    const std::size_t cut = documentStart(cutter.Rest());
    if (cut != npos)
        throw IncompleteDocument(ordinal + 1, all, cut,
                                 "o arquivo termina sem o </NFe> deste documento");
    return Count() > 0 || (m_visit && ordinal > 0);
}

}  // namespace quorbel
