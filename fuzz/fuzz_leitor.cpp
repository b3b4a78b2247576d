// The tag reader on arbitrary text: rExtrai at several levels, rCampo with
// every field type and stop tags, rAtributo, and the field values' own
// conversions. The first bytes choose tag names, levels and items; the rest
// is the text, read as UTF-8 or as Windows-1252. The quick decoding of
// hexadecimal references must also give what decoding them one at a time
// gives, result or error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "reader/field_values.h"
#include "reader/hex_reference_steps.h"
#include "reader/leitor.h"

namespace {

using namespace quorbel;

constexpr TextView kNames[] = {u"det",   u"prod", u"cEAN", u"infNFe", u"NFe", u"ide",
                               u"total", u"med",  u"dup",  u"a",      u"b",   u"det nItem=\"1\"",
                               u"",      u" x "};
constexpr TextView kAttributes[] = {u"Id=", u"versao=", u"nItem=", u"a=", u"", u"Reference URI="};

class Choices {
public:
    Choices(const std::uint8_t*& data, std::size_t& size) {
        const std::size_t n = size < sizeof m_bytes ? size : sizeof m_bytes;
        for (std::size_t i = 0; i < n; ++i) m_bytes[i] = data[i];
        data += n;
        size -= n;
    }
    unsigned Next(unsigned below) { return m_bytes[m_next++ % sizeof m_bytes] % below; }

private:
    std::uint8_t m_bytes[12] = {};
    std::size_t m_next = 0;
};

template <std::size_t N>
TextView Pick(Choices& choices, const TextView (&names)[N]) {
    return names[choices.Next(N)];
}

// Every conversion of a field value; the ones a value does not allow raise.
void UseValue(const FieldValue& value) {
    static volatile double sink = 0;
    try {
        sink = sink + static_cast<double>(value.AsString().size());
    } catch (const Exception&) {
    }
    try {
        sink = sink + value.AsDouble();
    } catch (const Exception&) {
    }
    try {
        sink = sink + static_cast<double>(value.AsInteger());
    } catch (const Exception&) {
    }
    try {
        sink = sink + static_cast<double>(value.AsCurrency().Raw());
    } catch (const Exception&) {
    }
    try {
        sink = sink + value.AsDateTime();
    } catch (const Exception&) {
    }
}

std::string OutcomeOf(Text (*decode)(Text), const Text& text) {
    try {
        return "text: " + ToUtf8(decode(text));
    } catch (const Exception& e) {
        return std::string("error: ") + e.what();
    }
}

Text StepByStep(Text text) { return test::DecodeHexReferencesStepByStep(std::move(text)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Choices choices(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Text text = choices.Next(2) ? FromUtf8(bytes) : Widen(bytes);

    // Decoding one reference at a time is quadratic: short texts only.
    if (text.size() <= 4096 && OutcomeOf(DecodeHexReferences, text) != OutcomeOf(StepByStep, text))
        std::abort();

    TLeitor leitor;
    leitor.SetArquivo(text);
    for (int nivel = 1; nivel <= 3; ++nivel) {
        leitor.rExtrai(nivel, Pick(choices, kNames), Pick(choices, kNames),
                       static_cast<int>(choices.Next(4)));
        for (int tipo = 0; tipo <= static_cast<int>(TTipoCampo::tcNumStr); ++tipo) {
            try {
                UseValue(leitor.rCampo(static_cast<TTipoCampo>(tipo), Pick(choices, kNames),
                                       choices.Next(3) == 0 ? Pick(choices, kNames) : TextView()));
            } catch (const Exception&) {
            }
        }
        try {
            UseValue(leitor.rAtributo(Pick(choices, kAttributes), Pick(choices, kNames)));
            static_cast<void>(leitor.rCampoCNPJCPF());
        } catch (const Exception&) {
        }
    }
    // The whole text as the group, as the reading frame uses it.
    leitor.SetGrupo(text);
    try {
        UseValue(leitor.rAtributo(u"Id=", u"infNFe"));
        UseValue(leitor.rCampo(TTipoCampo::tcStr, Pick(choices, kNames)));
    } catch (const Exception&) {
    }
    static_cast<void>(TLeitor::PosLast(Pick(choices, kNames), text));
    return 0;
}
