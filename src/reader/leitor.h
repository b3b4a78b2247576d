// The tag reader: groups, fields and attributes taken out of NF-e XML text by
// plain searches for tag names. No tree is built and nothing is validated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "core/currency.h"
#include "core/datetime.h"
#include "core/text.h"
#include "reader/tag_key.h"
#include "reader/tag_positions.h"

namespace quorbel {

// Field types of rCampo. The order is fixed: rCampo refuses every type after
// tcDatHorCFe.
enum class TTipoCampo : std::uint8_t {
    tcStr,
    tcInt,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe10,
    tcHor,
    tcDe6,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBoolStr,
    tcStrOrig,
    tcNumStr
};

// The tagged field value: text, integer, real or date, with the conversions
// the model needs. A conversion the reading never makes (a date to text, a
// text to a number other than Integer, ...) raises EConvertError.
class FieldValue {
public:
    // The enumerator Text is scoped, yet GCC's -Wshadow still flags it
    // against the Text alias.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum class Kind : std::uint8_t { Text, Integer, Real, Date };
#pragma GCC diagnostic pop

    static FieldValue FromText(Text value);
    // A text value copied straight from the text it lies in: made once, in
    // place, with no text in between.
    static FieldValue FromTextView(TextView value);
    static FieldValue FromInteger(std::int32_t value);
    static FieldValue FromReal(double value);
    static FieldValue FromDate(TDateTime value);

    Kind GetKind() const { return m_kind; }
    // Integer: decimal digits; real: shortest form ("1" for 1.0), "." separator.
    Text AsString() const&;
    // The same, handed over from a value that is going away, as
    // std::optional's value() does: good until the end of the full
    // expression, so `member = rCampo(...).AsString()` moves the one text
    // rCampo made into the member.
    Text&& AsString() &&;
    // Text: a decimal integer, anything else (the empty text too) raises.
    std::int32_t AsInteger() const;
    // Integer, real or date as a double.
    double AsDouble() const;
    // Integer, real or date as days since 1899-12-30.
    TDateTime AsDateTime() const;
    // Integer, or real rounded to four decimals (ties to even).
    Currency AsCurrency() const;

private:
    explicit FieldValue(Kind kind) : m_kind(kind) {}
    FieldValue(Kind kind, TextView text) : m_kind(kind), m_text(text) {}

    Kind m_kind;
    // Only for Kind::Text, but as AsString() && leaves it.
    Text m_text;
    std::int32_t m_integer = 0;
    double m_real = 0;
};

// Where the last skipping over a level's repeated groups stopped, so that
// extracting occurrence n + 1 after occurrence n resumes there instead of
// skipping n groups from the start again.
class RepeatedGroupCursor {
public:
    // The offset into level nivel - 1 after `skips` groups closed by the end
    // tag named endName, as far as a remembered walk over the same level text
    // gets (at most `skips`; `done` tells how many); 0 when nothing applies.
    std::size_t Resume(int nivel, TextView endName, int skips, int& done) const;
    // Records that `skips` groups end before `offset` in level nivel - 1.
    void Remember(int nivel, TextView endName, int skips, std::size_t offset);
    // The text of level k changed: what was remembered over it no longer holds.
    void LevelChanged(int k);

private:
    int m_nivel = -1;
    Text m_endName;
    int m_skips = 0;
    std::size_t m_offset = 0;
};

class TLeitor {
public:
    // Empty text, empty group, ten empty levels.
    TLeitor();

    // The text being read, normally one whole document.
    const Text& Arquivo() const;
    void SetArquivo(Text value);
    // Arquivo as a piece of the text it lies in, and Arquivo set to such a
    // piece: an item read as a piece of its document is searched through the
    // document's tag index, and the whole document comes back without being
    // made or indexed again.
    const TextRange& ArquivoRange() const { return m_arquivo; }
    void SetArquivo(TextRange piece);

    // Whether Arquivo is the text as written, its character entities not yet
    // decoded: each value is then decoded as it is taken out (the table of
    // DecodeCharacterEntities, before a field's own escapes are reverted), so
    // escaped markup inside a value never reads as a tag. Off at creation:
    // Arquivo is then taken as decoded already.
    void SetTextAsWritten(bool asWritten) { m_asWritten = asWritten; }

    // The text that rCampo, rCampoCNPJCPF and rAtributo search.
    const Text& Grupo() const;
    void SetGrupo(TextView value);

    // Level k (0..9): 0 is the text as of the last rExtrai, k the last group
    // found at level k. Other k raise "List index out of bounds (k)".
    const Text& Nivel(int k) const;

    // Lines of the file (UTF-8 or UTF-16 by byte-order mark, else
    // Windows-1252), each followed by CR LF. Always true; a file that cannot
    // be opened raises EFileError.
    bool CarregarArquivo(const std::string& CaminhoArquivo);

    // The rest of the stream as one text: UTF-8 after a UTF-8 byte-order mark
    // (the mark dropped), else Windows-1252. Always true.
    bool CarregarArquivo(std::istream& Stream);

    // The item-th group named TagInicio (closed by TagFim, by default the same
    // name) inside level nivel - 1; empty when absent. A found group becomes
    // Grupo and level nivel; a missing one empties Grupo and keeps the level.
    // Levels outside 1..9 raise "List index out of bounds (%d)".
    // The result is Grupo's text, good until the reader next changes.
    TextView rExtrai(int nivel, TextView TagInicio, TextView TagFim = {}, int item = 1);
    // The same for a group name of the reader's code (u"ICMS"_tag).
    TextView rExtrai(int nivel, const TagKey& TagInicio, TextView TagFim = {}, int item = 1);

    // The trimmed content of the first TAG field (case-insensitive name, plain
    // start tag only) of Grupo, converted by Tipo. A field after the first
    // TAGparada is not read. Absent fields give empty text or integer 0;
    // malformed dates and times raise EConvertError; tcBoolStr and later
    // types always raise "Tag <TAG> com conteúdo inválido. " + content.
    FieldValue rCampo(TTipoCampo Tipo, TextView TAG, TextView TAGparada = {});
    // The same for a name of the reader's code (u"vBC"_tag).
    FieldValue rCampo(TTipoCampo Tipo, const TagKey& TAG, TextView TAGparada = {});
    // rCampo(Tipo, TAG).AsString(), .AsCurrency() and .AsInteger(), the
    // value made straight from the field's text.
    // Most fields a group is asked for are absent from it: those are answered
    // here, without a call. The name is looked up once for both.
    Text FieldText(TTipoCampo Tipo, const TagKey& TAG) {
        if (Tipo != TTipoCampo::tcStr && Tipo != TTipoCampo::tcEsp) return ReadFieldText(Tipo, TAG);
        const TagPositions::Name& name = m_grupoRange.TagName(TAG, true);
        if (GroupLacks(name)) return {};
        return KeyedText(Tipo == TTipoCampo::tcEsp, name);
    }
    Currency FieldAmount(TTipoCampo Tipo, const TagKey& TAG) {
        using enum TTipoCampo;
        if (Tipo != tcDe2 && Tipo != tcDe3 && Tipo != tcDe4 && Tipo != tcDe6 && Tipo != tcDe10)
            return ReadFieldAmount(Tipo, TAG);
        const TagPositions::Name& name = m_grupoRange.TagName(TAG, true);
        if (GroupLacks(name)) return {};
        return KeyedAmount(name);
    }
    // rCampo(Tipo, TAG).AsDouble() for the decimal types.
    double FieldReal(TTipoCampo Tipo, const TagKey& TAG) {
        using enum TTipoCampo;
        if (Tipo != tcDe2 && Tipo != tcDe3 && Tipo != tcDe4 && Tipo != tcDe6 && Tipo != tcDe10)
            return rCampo(Tipo, TAG).AsDouble();
        const TagPositions::Name& name = m_grupoRange.TagName(TAG, true);
        if (GroupLacks(name)) return 0;
        return KeyedReal(name);
    }
    std::int32_t FieldInteger(TTipoCampo Tipo, const TagKey& TAG) {
        if (Tipo != TTipoCampo::tcInt) return ReadFieldInteger(Tipo, TAG);
        const TagPositions::Name& name = m_grupoRange.TagName(TAG, true);
        if (GroupLacks(name)) return 0;
        return KeyedInteger(name);
    }

    // The CNPJ of Grupo, or its CPF when the CNPJ is absent or blank.
    Text rCampoCNPJCPF(TextView TAGparada = {});

    // Text value of the first Atributo (plain, case-sensitive text such as
    // "Id=") in Grupo, the first one after Tag when Tag occurs after it;
    // single or double quotes; empty when absent or unquoted.
    FieldValue rAtributo(TextView Atributo, TextView Tag = {});
    // The value rAtributo reads for the Atributo that stands at the 1-based
    // place `inicio` of Grupo; empty when `inicio` is 0.
    FieldValue AttributeAt(TextView Atributo, std::size_t inicio) const;

    // 1-based position of the last (possibly overlapping) occurrence; 0 when
    // absent or when SubStr is empty.
    static std::size_t PosLast(TextView SubStr, TextView S);

private:
    // rExtrai of start tag S and end tag F, S looked up by `key` when given.
    TextView Extract(int nivel, TextView S, TextView F, const TagKey* key, int item);
    // The trimmed text of Grupo's field `tag` (looked up as `name`) as rCampo
    // takes it, its character entities decoded into `decoded` if need be;
    // empty when absent or after the stop tag.
    TextView FieldContent(TextView tag, const TagPositions::Name& name, TextView TAGparada,
                          Text& decoded) const;
    // The trimmed text of Grupo's field `name` as written, read with no stop
    // tag; empty when absent.
    TextView WrittenContent(const TagPositions::Name& name) const;
    // Whether Grupo is known to lack the field: its name is nowhere in the
    // text, or the group's walk did not meet it.
    bool GroupLacks(const TagPositions::Name& name) const {
        return name.AbsentFromText() || m_grupoRange.WalkedWithout(name);
    }
    // rCampo(tcStr or, asIs, tcEsp, name).AsString(), and the amount and the
    // integer of the field, for a name of the reader's code.
    Text KeyedText(bool asIs, const TagPositions::Name& name) const;
    Currency KeyedAmount(const TagPositions::Name& name) const;
    double KeyedReal(const TagPositions::Name& name) const;
    std::int32_t KeyedInteger(const TagPositions::Name& name) const;
    // Field types other than those the three above read.
    Text ReadFieldText(TTipoCampo Tipo, const TagKey& TAG);
    Currency ReadFieldAmount(TTipoCampo Tipo, const TagKey& TAG);
    std::int32_t ReadFieldInteger(TTipoCampo Tipo, const TagKey& TAG);
    // rCampo of `tag`, looked up in Grupo's text as `name`.
    FieldValue ReadField(TTipoCampo Tipo, TextView tag, const TagPositions::Name& name,
                         TextView TAGparada);
    // 1-based position in Grupo of the first "<name>", or "</name>" for an
    // end tag, the name (looked up in Grupo's text, letter case ignored)
    // matched without regard to ASCII letter case; 0 when absent.
    std::size_t TagPos(const TagPositions::Name& name, bool endTag) const;
    // A text of its own, or a piece of Arquivo when it is one, so that
    // Arquivo's index serves it.
    TextRange RangeOf(TextView value) const;

    // Arquivo, and every level and the group, as pieces of the text they were
    // cut from: each is searched through the index of that text, made once,
    // instead of being indexed again.
    TextRange m_arquivo;
    std::array<TextRange, 10> m_nivel;
    TextRange m_grupoRange;
    // Arquivo, Grupo and the levels as texts of their own, made when asked
    // for: the reading itself only searches them in place.
    class PieceText {
    public:
        const Text& Of(const TextRange& piece) const;
        void Forget() { m_made = false; }

    private:
        mutable Text m_text;
        mutable bool m_made = false;
    };
    PieceText m_arquivoText;
    PieceText m_grupoText;
    std::array<PieceText, 10> m_nivelText;
    RepeatedGroupCursor m_skips;
    bool m_asWritten = false;
};

}  // namespace quorbel
