// The collection of loaded NF-e documents and the cutting of a file into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/collection.h"
#include "core/text.h"
#include "nfe/nfe.h"
#include "nfe/nfe_reader.h"

namespace quorbel {

class TComponent;
class TComponenteNFe;
class TConfiguracoesNFe;
class TNotasFiscais;
struct XmlLandmarks;

// One loaded document: its model, the reader that fills it, and its text.
class NotaFiscal {
public:
    // Seeds the model with the identification defaults of the collection's
    // settings; the reader replaces each one the document carries.
    explicit NotaFiscal(TNotasFiscais& collection);
    ~NotaFiscal();

    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& NFe() { return m_nfe; }
    const TNFe& NFe() const { return m_nfe; }

    // Reads one document's text into NFe: a text that declares UTF-8 in its
    // first 50 characters is UTF-8-decoded, entities are decoded. A reader
    // error propagates and leaves NFe partly filled; otherwise true.
    bool LerXML(TextView AXML);
    // Assigning the document's text reads it, as LerXML.
    void SetXML(TextView AXML) { LerXML(AXML); }

    // The document's text in UTF-8, one character per byte, behind a UTF-8
    // declaration (its own when it declared UTF-8 already).
    const Text& XMLOriginal() const;
    // Stores the UTF-8 form of AValue; XMLAssinado follows when it is signed.
    void SetXMLOriginal(TextView AValue);
    // The document's text in the load's own bytes, read in place: UTF-8 when
    // `utf8` is set, Windows-1252 otherwise. No bytes for a document given
    // its text (LerXML), nor once XMLOriginal is made: that then holds it.
    struct LoadedText {
        std::string_view bytes;
        bool utf8 = false;
    };
    LoadedText Loaded() const {
        return m_source ? LoadedText{m_piece, m_pieceIsUtf8} : LoadedText{};
    }

    // Where the reading found the fields judged as written.
    const WrittenRanges& Written() const { return m_reader.Written(); }

    // XMLOriginal when it holds a signature element, else empty.
    const Text& XMLAssinado() const { return m_assinado ? XMLOriginal() : kNoText; }

    // Path of the file the document was loaded from; empty for a text or stream.
    const Text& NomeArq() const { return m_nomeArq; }

private:
    friend class TNotasFiscais;

    void SetNomeArq(Text ANomeArq) { m_nomeArq = std::move(ANomeArq); }

    // A piece the collection cut from the bytes of a load, `source` (the text
    // it stands for is those bytes widened); when the collection decoded the
    // file already, it is never decoded again, whatever declaration the piece
    // still carries.
    // `holdsSignature` is XmlEstaAssinado of the piece, which the collection
    // knows already. `tagStarts`, when given, are the places of every "<" of
    // the piece, for its tag index, used when its bytes are widened one
    // character each.
    void ReadPiece(std::shared_ptr<const void> source, std::string_view piece, bool alreadyDecoded,
                   bool holdsSignature, std::optional<std::vector<std::uint32_t>> tagStarts);
    void StoreXMLOriginal(Text utf8);
    void Read(std::string_view bytes, bool isUtf8,
              std::optional<std::vector<std::uint32_t>> tagStarts = std::nullopt);

    TNFe m_nfe;
    TNFeR m_reader;
    static const Text kNoText;

    // A loaded document makes XMLOriginal from its piece when first asked:
    // the check never reads it, and the load's bytes, shared by its
    // documents, take half the room of the copy. A document is used by one
    // thread at a time, so the const accessor may fill it in.
    mutable Text m_xmlOriginal;
    mutable std::shared_ptr<const void> m_source;
    std::string_view m_piece;
    // The piece is UTF-8 encoded as it stands, rather than given to
    // ConverteXMLtoUTF8.
    bool m_encodePiece = false;
    // The piece is read as UTF-8; otherwise its bytes are Windows-1252.
    bool m_pieceIsUtf8 = false;
    // XMLAssinado is XMLOriginal or empty: a flag rather than a second copy.
    bool m_assinado = false;
    Text m_nomeArq;
};

// The invoice component's documents, in the order they were loaded. Loads
// append; a document is added before its text is read, so after a reading
// error the documents read so far and the failing one stay.
class TNotasFiscais {
public:
    // Raises ENFeException "AOwner deve ser do tipo TComponenteNFe" for any
    // other owner, null included.
    explicit TNotasFiscais(TComponent* AOwner);
    ~TNotasFiscais();

    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    TComponenteNFe& ComponenteNFe() const { return *m_component; }
    TConfiguracoesNFe& Configuracoes() const { return *m_configuracoes; }

    // A new document with the settings' defaults, at the end.
    NotaFiscal& Add();
    int Count() const { return m_items.Count(); }
    // 0-based; raises the list index error outside 0..Count-1.
    NotaFiscal& Items(int Index) const { return m_items.Items(Index); }
    void Clear() { m_items.Clear(); }

    // Every document of the file, appended; they get NomeArq when the load
    // succeeds. Raises EFileError naming the file when it cannot be read.
    // True when the collection holds any document afterwards.
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
    // The file's documents one at a time, for a caller that needs each once:
    // the collection is cleared, then every document is read, handed to
    // `visit` (NomeArq set) and freed before the next one is read, so one
    // model lives at a time whatever their number. Raises as LoadFromFile;
    // the document that failed then stays in the collection, alone. Gives
    // the number of documents visited.
    std::size_t VisitFile(const std::string& CaminhoArquivo,
                          const std::function<void(NotaFiscal&)>& visit);
    // VisitFile for bytes read elsewhere (standard input, a file a browser
    // hands over), the documents named `nome`.
    std::size_t VisitBytes(ByteString bytes, const Text& nome,
                           const std::function<void(NotaFiscal&)>& visit);
    // The same for a whole stream, read from its start; no NomeArq.
    bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
    // The same for a file's bytes widened one character per byte. A file in
    // UTF-8 (mark, declaration or valid bytes) is decoded once here; its
    // documents are not decoded again. A text that neither closes nor begins
    // a document ("</NFe>", "<infNFe ") adds nothing and raises nothing.
    // Raises ENFeException, naming the document, when the last one begins
    // and never ends or one runs into the next without its "</NFe>"; for a
    // file in UTF-16; and for a document whose items or barcodes are written
    // so the reader would skip them. An error while reading a document of a
    // file of several names it (its position, and its Id when read).
    bool LoadFromString(TextView AXMLString, bool AGerarNFe = false);

private:
    // LoadFromString of the widened bytes, without widening them.
    bool LoadFromBytes(ByteString bytes, bool AGerarNFe);
    // The same for the `size` bytes at `bytes`, which `owner` keeps alive;
    // the decoding writes over them.
    bool LoadBuffer(std::shared_ptr<const void> owner, char* bytes, std::size_t size,
                    bool AGerarNFe);
    // VisitBytes for such bytes.
    std::size_t VisitBuffer(std::shared_ptr<const void> owner, char* bytes, std::size_t size,
                            const Text& nome, const std::function<void(NotaFiscal&)>& visit);
    // Cuts the working bytes, `text`, which `owner` keeps alive, into
    // documents and reads each one.
    // The text's tag starts go to its documents: the last document takes
    // them from `landmarks`.
    bool LoadDocuments(std::shared_ptr<const void> owner, std::string_view text,
                       XmlLandmarks& landmarks, bool decoded, bool AGerarNFe);

    TComponenteNFe* m_component;
    TConfiguracoesNFe* m_configuracoes;
    TOwnedCollection<NotaFiscal> m_items;
    // Set during VisitFile.
    const std::function<void(NotaFiscal&)>* m_visit = nullptr;
};

}  // namespace quorbel
