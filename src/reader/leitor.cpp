#include "reader/leitor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <utility>

#include "core/ascii.h"
#include "core/errors.h"
#include "core/file_path.h"
#include "core/strconv.h"
#include "reader/character_entities.h"
#include "reader/field_values.h"

namespace quorbel {
namespace {

constexpr std::size_t npos = TextView::npos;

// Equal texts, compared a block at a time.
bool SameText(TextView a, TextView b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// Fills `target` with `value` in the buffer it has, unless that buffer is far
// larger: a level or group asked for may be most of a document, and a reader
// lives as long as its document.
void Store(Text& target, TextView value) {
    if (target.capacity() > 4 * value.size() + 4096)
        Text(value).swap(target);
    else
        target.assign(value);
}

// A value between tags, or of an attribute, of a text searched as written:
// its character entities decoded into `buffer`. Without entities, or when
// the text was decoded whole before, the value as it stands.
TextView LoadedValue(TextView written, Text& buffer, bool asWritten) {
    if (!asWritten || FindChar(written, u'&') == npos) return written;
    buffer = DecodeCharacterEntities(Text(written));
    return buffer;
}

// Copy(s, from, count) with a 1-based start: past the end gives empty text.
TextView Piece(TextView s, std::size_t from, std::size_t count) {
    if (from == 0 || from > s.size()) return {};
    return s.substr(from - 1, count);
}

int PieceValue(TextView content, std::size_t from, std::size_t count) {
    return StrToIntDecimal(Piece(content, from, count));
}

// Each piece is parsed before the date is built, the year first, so the
// first bad piece is the one reported.
TDateTime DateOf(TextView content, std::size_t yearAt, std::size_t monthAt, std::size_t dayAt) {
    const int year = PieceValue(content, yearAt, 4);
    const int month = PieceValue(content, monthAt, 2);
    const int day = PieceValue(content, dayAt, 2);
    return EncodeDate(year, month, day);
}

TDateTime TimeOf(TextView content, std::size_t hourAt, std::size_t minuteAt, std::size_t secondAt) {
    const int hour = PieceValue(content, hourAt, 2);
    const int minute = PieceValue(content, minuteAt, 2);
    const int second = PieceValue(content, secondAt, 2);
    return EncodeTime(hour, minute, second, 0);
}

// ReverterFiltroTextoXML of a value as a field value; a value without escapes
// (most are) is copied once, straight into place.
FieldValue RevertedText(TextView value) {
    if (const auto plain = RevertedWithoutEscapes(value)) return FieldValue::FromTextView(*plain);
    return FieldValue::FromText(ReverterFiltroTextoXML(value));
}

const char16_t* KindName(FieldValue::Kind kind) {
    switch (kind) {
        case FieldValue::Kind::Text:
            return u"UnicodeString";
        case FieldValue::Kind::Integer:
            return u"Integer";
        case FieldValue::Kind::Real:
            return u"Double";
        case FieldValue::Kind::Date:
            return u"Date";
    }
    return u"";
}

EConvertError CastError(FieldValue::Kind from, const char16_t* to) {
    return EConvertError(Text(u"Could not convert variant of type (") + KindName(from) +
                         u") into type (" + to + u")");
}

// Text of a file whose encoding is told by its byte-order mark.
Text DecodeWithByteOrderMark(std::string_view bytes) {
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) return FromUtf8(bytes.substr(3));
    const bool little = starts("\xFF\xFE");
    if (little || starts("\xFE\xFF")) {
        Text out;
        out.reserve(bytes.size() / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto b0 = static_cast<unsigned char>(bytes[i]);
            const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
            out += static_cast<char16_t>(little ? (b1 << 8) | b0 : (b0 << 8) | b1);
        }
        return out;
    }
    return Widen(bytes);
}

// Lines end at CR LF, LF or CR; each is written back with CR LF, the last
// one too.
Text JoinLinesWithCrLf(TextView text) {
    Text out;
    out.reserve(text.size() + text.size() / 16 + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find_first_of(u"\r\n", i);
        if (e == npos) e = text.size();
        out.append(text.substr(i, e - i));
        out += u"\r\n";
        if (e < text.size() && text[e] == u'\r') ++e;
        if (e < text.size() && text[e] == u'\n') ++e;
        i = e;
    }
    return out;
}

}  // namespace

FieldValue FieldValue::FromText(Text value) {
    FieldValue v(Kind::Text);
    v.m_text = std::move(value);
    return v;
}

FieldValue FieldValue::FromTextView(TextView value) { return {Kind::Text, value}; }

FieldValue FieldValue::FromInteger(std::int32_t value) {
    FieldValue v(Kind::Integer);
    v.m_integer = value;
    return v;
}

FieldValue FieldValue::FromReal(double value) {
    FieldValue v(Kind::Real);
    v.m_real = value;
    return v;
}

FieldValue FieldValue::FromDate(TDateTime value) {
    FieldValue v(Kind::Date);
    v.m_real = value;
    return v;
}

Text&& FieldValue::AsString() && {
    if (m_kind != Kind::Text) m_text = std::as_const(*this).AsString();
    return std::move(m_text);
}

Text FieldValue::AsString() const& {
    switch (m_kind) {
        case Kind::Text:
            return m_text;
        case Kind::Integer:
            return IntToText(m_integer);
        case Kind::Real:
            return FloatToText(m_real);
        case Kind::Date:
            break;
    }
    throw CastError(m_kind, u"UnicodeString");
}

std::int32_t FieldValue::AsInteger() const {
    if (m_kind == Kind::Text) return StrToIntDecimal(m_text);
    if (m_kind == Kind::Integer) return m_integer;
    throw CastError(m_kind, u"Integer");
}

double FieldValue::AsDouble() const {
    if (m_kind == Kind::Integer) return m_integer;
    if (m_kind == Kind::Real || m_kind == Kind::Date) return m_real;
    throw CastError(m_kind, u"Double");
}

TDateTime FieldValue::AsDateTime() const {
    if (m_kind == Kind::Text) throw CastError(m_kind, u"Date");
    return AsDouble();
}

Currency FieldValue::AsCurrency() const {
    if (m_kind == Kind::Integer) return Currency::FromRaw(m_integer * Currency::kScale);
    if (m_kind == Kind::Real) return Currency::FromDouble(m_real);
    throw CastError(m_kind, u"Currency");
}

std::size_t RepeatedGroupCursor::Resume(int nivel, TextView endName, int skips, int& done) const {
    done = 0;
    if (nivel != m_nivel || m_skips > skips || endName != m_endName) return 0;
    done = m_skips;
    return m_offset;
}

void RepeatedGroupCursor::Remember(int nivel, TextView endName, int skips, std::size_t offset) {
    m_nivel = nivel;
    if (endName != m_endName) m_endName.assign(endName);
    m_skips = skips;
    m_offset = offset;
}

void RepeatedGroupCursor::LevelChanged(int k) {
    // Walks over level k are walks of level k + 1's extractions.
    if (m_nivel == k + 1) m_nivel = -1;
}

TLeitor::TLeitor() : m_arquivo(WholeText({})) {
    const TextRange empty = WholeText({});
    m_nivel.fill(empty);
    m_grupoRange = empty;
}

const Text& TLeitor::PieceText::Of(const TextRange& piece) const {
    if (piece.IsWholeText()) return piece.text->Get();
    if (!m_made) {
        Store(m_text, piece.View());
        m_made = true;
    }
    return m_text;
}

const Text& TLeitor::Arquivo() const { return m_arquivoText.Of(m_arquivo); }

void TLeitor::SetArquivo(Text value) { SetArquivo(WholeText(std::move(value))); }

void TLeitor::SetArquivo(TextRange piece) {
    // Level 0 keeps the text it had at the last extraction.
    m_arquivo = std::move(piece);
    m_arquivoText.Forget();
}

TextRange TLeitor::RangeOf(TextView value) const {
    const TextView arquivo = m_arquivo.View();
    if ((value.data() == arquivo.data() && value.size() <= arquivo.size()) ||
        SameText(arquivo.substr(0, value.size()), value))
        return {m_arquivo.text, m_arquivo.begin, value.size()};
    return WholeText(Text(value));
}

void TLeitor::SetGrupo(TextView value) {
    m_grupoRange = RangeOf(value);
    m_grupoText.Forget();
}

const Text& TLeitor::Grupo() const { return m_grupoText.Of(m_grupoRange); }

const Text& TLeitor::Nivel(int k) const {
    if (k < 0 || k >= static_cast<int>(m_nivel.size())) throw ListIndexError(k);
    const auto i = static_cast<std::size_t>(k);
    return m_nivelText[i].Of(m_nivel[i]);
}

std::size_t TLeitor::TagPos(const TagPositions::Name& name, bool endTag) const {
    // The search is Pos of "<NAME>" (or "</NAME>") in the upper-cased group.
    const std::size_t at = m_grupoRange.FindTag(name, endTag, u'>', 0, m_grupoRange.size);
    return at == npos ? 0 : at + 1;
}

bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo) {
    std::ifstream file(PathFromUtf8(CaminhoArquivo), std::ios::binary);
    if (!file) throw EFileError(u"Cannot open file \"" + FromUtf8(CaminhoArquivo) + u"\".");
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    SetArquivo(JoinLinesWithCrLf(DecodeWithByteOrderMark(bytes)));
    return true;
}

bool TLeitor::CarregarArquivo(std::istream& Stream) {
    const std::string bytes((std::istreambuf_iterator<char>(Stream)),
                            std::istreambuf_iterator<char>());
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    const std::string_view view(bytes);
    SetArquivo(view.substr(0, 3) == kUtf8Mark ? FromUtf8(view.substr(3)) : Widen(view));
    return true;
}

TextView TLeitor::rExtrai(int nivel, TextView TagInicio, TextView TagFim, int item) {
    const TextView S = TrimView(TagInicio);
    const TextView F = TrimView(TagFim);
    return Extract(nivel, S, F.empty() ? S : F, nullptr, item);
}

TextView TLeitor::rExtrai(int nivel, const TagKey& TagInicio, TextView TagFim, int item) {
    const TextView F = TrimView(TagFim);
    return Extract(nivel, TagInicio.Name(), F.empty() ? TagInicio.Name() : F, &TagInicio, item);
}

TextView TLeitor::Extract(int nivel, TextView S, TextView F, const TagKey* key, int item) {
    if (m_nivel[0] != m_arquivo) {
        m_nivel[0] = m_arquivo;
        m_nivelText[0].Forget();
        m_skips.LevelChanged(0);
    }

    if (nivel - 1 < 0 || nivel - 1 >= static_cast<int>(m_nivel.size()))
        throw ListIndexError(nivel - 1);
    const TextRange& parentRange = m_nivel[static_cast<std::size_t>(nivel - 1)];
    const TextView parent = parentRange.View();
    m_grupoRange.size = 0;
    m_grupoText.Forget();

    // Every search below runs in the parent level from `from` and ends by
    // `limit`: the cuts of the text are kept as offsets into it.
    // The end tag is "</F>", failing that the prefixed "</F:"; the start tag
    // "<S>", failing that "<S " (attributes), failing that "<S:". Each name
    // is looked up once for all its searches.
    const TagPositions::Name startName =
        key ? parentRange.TagName(*key, false) : parentRange.TagName(S, false);
    const TagPositions::Name endName =
        F.data() == S.data() && F.size() == S.size() ? startName : parentRange.TagName(F, false);
    // Most groups asked for are optional ones the text does not hold: a name
    // written nowhere in it has no start tag to find.
    if (startName.AbsentFromText()) return {};
    const std::size_t lenF = F.size();
    const auto findEnd = [&](std::size_t from, std::size_t limit) {
        return parentRange.FindTag(endName, true, u">:", from, limit);
    };

    // Skip the groups before the wanted one, each up to its end tag in either
    // form: a group that ends in the prefixed form is one group, not found
    // again at every step as it would be if only the plain form counted.
    // Without an end tag the cut still drops the first lenF + 2 characters
    // (kept: it is how repeated groups have always been counted). Walking
    // occurrences 1, 2, 3... resumes where the previous call stopped.
    std::size_t offset = 0;
    if (item > 1) {
        int skipped = 0;
        offset = m_skips.Resume(nivel, F, item - 1, skipped);
        for (; skipped < item - 1 && offset < parent.size(); ++skipped) {
            const auto p = findEnd(offset, parent.size());
            offset = std::min(p != npos ? p + lenF + 3 : offset + lenF + 2, parent.size());
        }
        m_skips.Remember(nivel, F, item - 1, offset);
    }

    // Only a start tag before the first end tag can be found: the text is cut
    // one character past that end tag (or to lenF + 3 characters without one).
    const std::size_t rest = parent.size() - offset;
    const auto firstEndAt = findEnd(offset, parent.size());
    const std::size_t firstEnd = firstEndAt == npos ? npos : firstEndAt - offset;
    const std::size_t keep = firstEnd != npos ? firstEnd + 1 + lenF + 3 : lenF + 3;
    const std::size_t limit = offset + std::min(keep, rest);

    const auto startAt = parentRange.FindTag(startName, false, u"> :", offset, limit);
    if (startAt == npos) return {};
    const std::size_t start = startAt - offset;

    // The cut text holds the first end tag whole, so from a start at or
    // before it, searching again would find that same end tag.
    std::size_t end = npos;
    if (start <= firstEnd && firstEnd != npos) {
        end = firstEnd - start;
    } else if (const auto endAt = findEnd(startAt, limit); endAt != npos) {
        end = endAt - startAt;
    }
    const std::size_t length = (end != npos ? end + 1 : 0) + lenF + 2;
    const TextView result =
        TrimRightView(parent.substr(startAt, std::min(length, limit - startAt)));

    if (nivel >= static_cast<int>(m_nivel.size())) throw ListIndexError(nivel);
    const auto i = static_cast<std::size_t>(nivel);
    m_grupoRange = {parentRange.text, parentRange.begin + startAt, result.size()};
    m_nivel[i] = m_grupoRange;
    m_nivelText[i].Forget();
    m_skips.LevelChanged(nivel);
    m_grupoText.Forget();
    return result;
}

FieldValue TLeitor::rCampo(TTipoCampo Tipo, TextView TAG, TextView TAGparada) {
    const TextView tag = TrimView(TAG);
    return ReadField(Tipo, tag, m_grupoRange.TagName(tag, true), TAGparada);
}

FieldValue TLeitor::rCampo(TTipoCampo Tipo, const TagKey& TAG, TextView TAGparada) {
    return ReadField(Tipo, TAG.Name(), m_grupoRange.TagName(TAG, true), TAGparada);
}

Text TLeitor::ReadFieldText(TTipoCampo Tipo, const TagKey& TAG) {
    return rCampo(Tipo, TAG).AsString();
}

Currency TLeitor::ReadFieldAmount(TTipoCampo Tipo, const TagKey& TAG) {
    return rCampo(Tipo, TAG).AsCurrency();
}

std::int32_t TLeitor::ReadFieldInteger(TTipoCampo Tipo, const TagKey& TAG) {
    return rCampo(Tipo, TAG).AsInteger();
}

TextView TLeitor::WrittenContent(const TagPositions::Name& name) const {
    const auto place = m_grupoRange.FindField(name);
    if (!place || place->endTag <= place->contentBegin) return {};
    return TrimView(TextView(m_grupoRange.text->Get())
                        .substr(place->contentBegin, place->endTag - place->contentBegin));
}

Text TLeitor::KeyedText(bool asIs, const TagPositions::Name& name) const {
    const TextView written = WrittenContent(name);
    // Without an "&" there is neither an entity to decode nor an escape to
    // revert, and the text is trimmed already.
    if (FindChar(written, u'&') == npos) return Text(written);
    Text decoded;
    const TextView content = LoadedValue(written, decoded, m_asWritten);
    if (asIs) return Text(content);
    return ReverterFiltroTextoXML(content);
}

Currency TLeitor::KeyedAmount(const TagPositions::Name& name) const {
    return Currency::FromDouble(KeyedReal(name));
}

double TLeitor::KeyedReal(const TagPositions::Name& name) const {
    Text decoded;
    const TextView content = LoadedValue(WrittenContent(name), decoded, m_asWritten);
    if (content.empty()) return 0;
    double value = 0;
    // A number too large for a double fails as it would stored as an amount.
    if (ReadDecimal(content, value) == DecimalRead::TooLarge) throw InvalidFloatOperationError();
    return value;
}

std::int32_t TLeitor::KeyedInteger(const TagPositions::Name& name) const {
    Text decoded;
    const TextView content = LoadedValue(WrittenContent(name), decoded, m_asWritten);
    return content.empty() ? 0 : ValueOfDigits(content);
}

TextView TLeitor::FieldContent(TextView tag, const TagPositions::Name& name, TextView TAGparada,
                               Text& decoded) const {
    const auto place = m_grupoRange.FindField(name);
    if (!place) return {};
    // Places in the group, from 1 as Pos gives them.
    const std::size_t from = place->contentBegin - m_grupoRange.begin + 1;
    const std::size_t inicio = from - tag.size() - 2;
    const std::size_t fim = place->endTag - m_grupoRange.begin + 1;
    std::size_t parada = inicio;
    const TextView stop = TrimView(TAGparada);
    if (!stop.empty()) {
        parada = TagPos(m_grupoRange.TagName(stop, true), false);
        if (parada == 0) parada = inicio;
    }
    if (parada < inicio || fim <= from) return {};
    return LoadedValue(TrimView(m_grupoRange.View().substr(from - 1, fim - from)), decoded,
                       m_asWritten);
}

FieldValue TLeitor::ReadField(TTipoCampo Tipo, TextView tag, const TagPositions::Name& name,
                              TextView TAGparada) {
    using enum TTipoCampo;
    Text decoded;
    const TextView content = FieldContent(tag, name, TAGparada, decoded);

    if (Tipo > tcDatHorCFe)
        throw Exception(u"Tag <" + UpperAscii(tag) + u"> com conteúdo inválido. " + Text(content));
    if (Tipo == tcStr) return RevertedText(content);
    if (Tipo == tcEsp) return FieldValue::FromTextView(content);
    if (content.empty()) return FieldValue::FromInteger(0);

    switch (Tipo) {
        case tcInt:
            // Only the digits count: "-5" reads 5 and "1.000" reads 1000.
            return FieldValue::FromInteger(ValueOfDigits(content));
        case tcDe2:
        case tcDe3:
        case tcDe4:
        case tcDe10:
        case tcDe6: {
            double value = 0;
            // A number too large for a double is no zero: it fails as one too
            // large for an amount does when it is stored. Other text reads 0.
            if (ReadDecimal(content, value) == DecimalRead::TooLarge)
                throw InvalidFloatOperationError();
            return FieldValue::FromReal(value);
        }
        case tcDat:
            return FieldValue::FromDate(DateOf(content, 1, 6, 9));
        case tcDatHor: {
            // A time-zone suffix after the seconds is ignored.
            const TDateTime date = DateOf(content, 1, 6, 9);
            return FieldValue::FromReal(date + TimeOf(content, 12, 15, 18));
        }
        case tcHor:
            return FieldValue::FromDate(TimeOf(content, 1, 4, 7));
        case tcDatCFe:
            return FieldValue::FromDate(DateOf(content, 1, 5, 7));
        case tcHorCFe:
            return FieldValue::FromDate(TimeOf(content, 1, 3, 5));
        case tcDatVcto:
            return FieldValue::FromDate(DateOf(content, 7, 4, 1));
        case tcDatHorCFe: {
            const TDateTime date = DateOf(content, 1, 5, 7);
            return FieldValue::FromReal(date + TimeOf(content, 9, 11, 13));
        }
        default:
            break;
    }
    return FieldValue::FromInteger(0);
}

Text TLeitor::rCampoCNPJCPF(TextView TAGparada) {
    Text result = rCampo(TTipoCampo::tcStr, u"CNPJ"_tag, TAGparada).AsString();
    if (TrimView(result).empty())
        result = rCampo(TTipoCampo::tcStr, u"CPF"_tag, TAGparada).AsString();
    return result;
}

FieldValue TLeitor::rAtributo(TextView Atributo, TextView Tag) {
    const TextView atributo = TrimView(Atributo);
    const TextView tag = TrimView(Tag);
    const TextView grupo = m_grupoRange.View();
    const std::size_t pTag = Pos(tag, grupo);
    std::size_t inicio = Pos(atributo, grupo);
    // Skips an attribute of the same name on an enclosing element before Tag.
    if (pTag > 0 && pTag > inicio) inicio = Pos(atributo, grupo, pTag);
    return AttributeAt(atributo, inicio);
}

FieldValue TLeitor::AttributeAt(TextView Atributo, std::size_t inicio) const {
    if (inicio == 0) return FieldValue::FromText({});
    const TextView grupo = m_grupoRange.View();
    TextView rest = TrimView(grupo.substr(inicio - 1 + TrimView(Atributo).size()));
    const auto q = rest.find_first_of(u"\"'");
    if (q == npos) return FieldValue::FromText({});
    const char16_t quote = rest[q];
    // Blanks after the opening quote go; blanks before the closing one stay
    // until the escapes are reverted, which trims.
    rest = TrimView(rest.substr(q + 1));
    const auto f = rest.find(quote);
    if (f == npos || f == 0) return FieldValue::FromText({});
    Text decoded;
    return RevertedText(LoadedValue(rest.substr(0, f), decoded, m_asWritten));
}

std::size_t TLeitor::PosLast(TextView SubStr, TextView S) {
    std::size_t last = 0;
    for (std::size_t p = Pos(SubStr, S); p != 0; p = RetornarPosEx(SubStr, S, p + 1)) last = p;
    return last;
}

}  // namespace quorbel
