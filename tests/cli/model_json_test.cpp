#include "cli/model_json.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "codes/shared_codes.h"
#include "core/datetime.h"
#include "json_value.h"
#include "test_support.h"

namespace quorbel::cli {
namespace {

using test::JsonReader;

// A model shaped like the NF-e's: values of every kind, a sub-object, a plain
// collection and one with a member of its own.
class TLinhaTeste : public TModel<TLinhaTeste> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, xNome);
    QUORBEL_MEMBER(Currency, vLinha);
    QUORBEL_MEMBERS_END;
};

class TLinhasTeste : public TModelCollection<TLinhasTeste, TLinhaTeste> {};

class TPagamentosTeste : public TModelCollection<TPagamentosTeste, TLinhaTeste> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vTroco);
    QUORBEL_MEMBERS_END;
};

class TVazioTeste : public TModel<TVazioTeste> {};

class TRaizTeste : public TModel<TRaizTeste> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, texto);
    QUORBEL_MEMBER(std::int32_t, inteiro);
    QUORBEL_MEMBER(double, vUnCom);
    QUORBEL_DATE_MEMBER(dhEmi);
    QUORBEL_DATE_MEMBER(dVenc);
    // Only the member's declaration says what a date is: neither the name nor the type.
    QUORBEL_DATE_MEMBER(vencimento);
    QUORBEL_MEMBER(TDateTime, hNaoData);
    QUORBEL_MEMBER(TTipoEmissao, tpEmis);
    QUORBEL_MEMBER(TTipoEmissao, foraDaLista, static_cast<TTipoEmissao>(200));
    QUORBEL_MEMBER(bool, marcado);
    QUORBEL_MEMBER(TVazioTeste, vazio);
    QUORBEL_MEMBER(TLinhasTeste, linhas);
    QUORBEL_MEMBER(TPagamentosTeste, pag);
    QUORBEL_MEMBERS_END;
};

std::string dump(const TRaizTeste& raiz) {
    std::string out;
    ModelJsonWriter(out, 0).writeObject(raiz);
    return out;
}

TEST(ModelJson, WritesEveryKindOfMemberInDeclaredOrder) {
    TRaizTeste raiz;
    raiz.texto = u"Café \"forte\"\n";
    raiz.inteiro = -7;
    raiz.vUnCom = 0.1;
    raiz.dhEmi = EncodeDate(2024, 7, 15) + EncodeTime(14, 30, 5, 0);
    raiz.vencimento = EncodeDate(2024, 8, 15);
    raiz.hNaoData = 45518.5;
    raiz.tpEmis = TTipoEmissao::teContingencia;
    raiz.marcado = true;
    auto& linha = raiz.linhas.Add();
    linha.xNome = u"a";
    linha.vLinha = Currency::FromRaw(125000);
    raiz.linhas.Add();
    raiz.pag.vTroco = Currency::FromRaw(-1);
    EXPECT_EQ(dump(raiz),
              "{\n"
              "  \"texto\": \"Café \\\"forte\\\"\\n\",\n"
              "  \"inteiro\": -7,\n"
              "  \"vUnCom\": 0.1,\n"
              "  \"dhEmi\": \"2024-07-15T14:30:05\",\n"
              "  \"dVenc\": null,\n"
              "  \"vencimento\": \"2024-08-15\",\n"
              "  \"hNaoData\": 45518.5,\n"
              "  \"tpEmis\": \"teContingencia\",\n"
              "  \"foraDaLista\": 200,\n"
              "  \"marcado\": true,\n"
              "  \"vazio\": {},\n"
              "  \"linhas\": [\n"
              "    {\n"
              "      \"xNome\": \"a\",\n"
              "      \"vLinha\": 12.5\n"
              "    },\n"
              "    {\n"
              "      \"xNome\": \"\",\n"
              "      \"vLinha\": 0\n"
              "    }\n"
              "  ],\n"
              "  \"pag\": {\n"
              "    \"vTroco\": -0.0001,\n"
              "    \"Items\": []\n"
              "  }\n"
              "}");
}

TEST(ModelJson, OutputReadsBackAsJson) {
    TRaizTeste raiz;
    raiz.texto = std::u16string(u"tab\t bell\a \u00e7 \U0001F600");
    raiz.vUnCom = std::numeric_limits<double>::infinity();  // no JSON form
    raiz.pag.Add().xNome = u"x";
    const auto value = JsonReader::parse(dump(raiz));
    EXPECT_EQ(value["texto"].text, "tab\t bell\a \xC3\xA7 \xF0\x9F\x98\x80");
    EXPECT_EQ(value["vUnCom"].kind, test::JsonValue::Kind::Null);
    EXPECT_EQ(value["pag"]["Items"][0]["xNome"].text, "x");
}

// Texts beyond printable ASCII come out as their UTF-8 with JSON's escapes, a
// lone surrogate as U+FFFD: the bytes that escaping the text's UTF-8 gives.
TEST(ModelJson, TextsAsEscapedUtf8) {
    std::vector<Text> texts = {
        u"",
        u"plain",
        u"Caf\u00e9",
        u"\u00e7 first and last \u00e7",
        u"\"quoted\" and \\",
        u"tab\tnew line\ncarriage return\r",
        Text{u'\x01', u'\x1f', u'\x7f', u'\x80'},
        u"\u07ff\u0800\uffff\ufffd",
        u"pair \U0001F600 \U0010FFFF",
        Text{u'a', char16_t(0xD83D)},  // a high surrogate at the end
        Text{char16_t(0xD83D), u'a'},  // a high surrogate before a letter
        Text{char16_t(0xDE00), u'a'},  // a low surrogate alone
        Text{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},  // high, then a pair
        Text(5000, u'\u00e7'),
        Text(3000, u'x') + u'\x01',
    };
    // And a sweep of texts from units at the edges of what is written as it
    // stands, mostly plain ones, so that every kind of unit falls at every
    // place of the four-unit blocks that plain texts are copied in.
    const char16_t plain[] = {u' ', u'!', u'#', u'[', u']', u'~', u'a', u'Z', u'0'};
    const char16_t other[] = {u'"',
                              u'\\',
                              u'\n',
                              u'\x01',
                              u'\x1f',
                              u'\x7f',
                              u'\x80',
                              u'\u00e7',
                              u'\u07ff',
                              u'\u0800',
                              char16_t(0xD800),
                              char16_t(0xDBFF),
                              char16_t(0xDC00),
                              char16_t(0xDFFF),
                              u'\ufffd',
                              u'\uffff',
                              u'\u0120',
                              u'\u0a22'};
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        Text text(random() % 20, u' ');
        for (auto& c : text)
            c = random() % 8 != 0 ? plain[random() % std::size(plain)]
                                  : other[random() % std::size(other)];
        texts.push_back(std::move(text));
    }
    for (const auto& text : texts) {
        TLinhaTeste linha;
        linha.xNome = text;
        std::string out;
        ModelJsonWriter(out, 0).writeObject(linha);
        std::string expected = "{\n  \"xNome\": ";
        appendJsonString(expected, ToUtf8(text));
        expected += ",\n  \"vLinha\": 0\n}";
        ASSERT_EQ(out, expected) << ToUtf8(text);
    }
}

// The string is the caller's between objects: what it adds there stays.
TEST(ModelJson, OneWriterAppendsObjectsAfterWhatTheCallerAdded) {
    TRaizTeste primeira;
    primeira.texto = u"primeira";
    TRaizTeste segunda;
    segunda.linhas.Add().xNome = u"segunda";
    std::string out;
    ModelJsonWriter writer(out, 0);
    out += "[";
    writer.writeObject(primeira);
    out += ", ";
    writer.writeObject(segunda);
    out += "]";
    std::string expected = "[";
    expected += dump(primeira);
    expected += ", ";
    expected += dump(segunda);
    expected += "]";
    EXPECT_EQ(out, expected);
}

TEST(ModelJson, WritesTheSameTextThroughAStream) {
    TRaizTeste raiz;
    // Lines in both collections, and in one inside the other's member list.
    for (int i = 0; i < 4000; ++i) raiz.linhas.Add().xNome = u"linha de um documento grande";
    for (int i = 0; i < 2000; ++i) raiz.pag.Add().vLinha = Currency::FromRaw(i);
    const std::string whole = dump(raiz);
    std::ostringstream stream;
    std::string buffer;
    ModelJsonWriter(buffer, 0, &stream).writeObject(raiz);
    EXPECT_LT(buffer.size(), whole.size() / 4) << "most of the text was passed on";
    EXPECT_EQ(stream.str() + buffer, whole);
}

// A member line deeper than the indentation kept ready, or with a long name,
// is written the same as any other.
struct Pair {
    int a = 1;
    Text b = u"x";
    template <class V>
    void Describe(V& v) const {
        v("a", a);
        v(kLongName.c_str(), b);
    }
    static inline const std::string kLongName = std::string(150, 'n');
};

TEST(ModelJson, LongMemberLinesAreWrittenTheSame) {
    for (const int indent : {0, 40, 100}) {
        SCOPED_TRACE(indent);
        const std::string inner(static_cast<std::size_t>(indent + 1) * 2, ' ');
        const std::string outer(static_cast<std::size_t>(indent) * 2, ' ');
        std::string out;
        ModelJsonWriter(out, indent).writeObject(Pair{});
        EXPECT_EQ(out, "{\n" + inner + "\"a\": 1,\n" + inner + "\"" + Pair::kLongName +
                           "\": \"x\"\n" + outer + "}");
    }
}

TEST(ModelJson, DatesAsCalendarTextAndNoDateAsEmpty) {
    struct Row {
        const char* why;
        TDateTime value;
        const char* text;
    } rows[] = {
        {"no date", 0, ""},
        {"date only", EncodeDate(2024, 2, 29), "2024-02-29"},
        {"date and time", EncodeDate(2019, 12, 31) + EncodeTime(23, 59, 58, 0),
         "2019-12-31T23:59:58"},
        {"time of day only", EncodeTime(12, 0, 1, 0), "1899-12-30T12:00:01"},
        {"the first day", 1, "1899-12-31"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(IsoDateTime(row.value), row.text);
    }
}

TEST(ModelJson, AssignCopiesDateMembers) {
    TRaizTeste raiz;
    raiz.dhEmi = EncodeDate(2024, 7, 15) + EncodeTime(14, 30, 5, 0);
    raiz.vencimento = EncodeDate(2024, 8, 15);
    TRaizTeste copia;
    copia.Assign(raiz);
    EXPECT_EQ(copia.dhEmi, raiz.dhEmi);
    EXPECT_EQ(copia.vencimento, raiz.vencimento);
}

}  // namespace
}  // namespace quorbel::cli
