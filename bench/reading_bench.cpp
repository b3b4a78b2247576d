// The complete reading of NF-e documents with every group of the layout
// filled, and the pieces it is made of: the tag reader on a large group, the
// code conversions and the EAN-13 check. Inputs come from the project's own
// generator, so the figures compare across runs of the same build only.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "core/text.h"
#include "loading/componente_nfe.h"
#include "nfe_generator.h"
#include "reader/leitor.h"
#include "validation/ean13.h"

namespace quorbel::bench {
namespace {

// Loads a generated file from memory and reads every document in it.
void ReadGenerated(benchmark::State& state, const NFeFileShape& shape) {
    const std::string bytes = GenerateNFeFile(shape);
    const Text text = Widen(bytes);
    for (auto _ : state) {
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        benchmark::DoNotOptimize(invoices.LoadFromString(text));
        if (invoices.Count() != shape.documents ||
            invoices.Items(0).NFe().Det.Count() != shape.items) {
            state.SkipWithError("the file did not load as generated");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

// One document of N items, every group filled.
void CompleteDocument(benchmark::State& state) {
    ReadGenerated(state, {static_cast<int>(state.range(0)), 1, true, true});
}
BENCHMARK(CompleteDocument)->Arg(1)->Arg(50)->Arg(495)->Arg(990)->Unit(benchmark::kMillisecond);

// N documents of five items one after another, every group filled.
void CompleteDocuments(benchmark::State& state) {
    ReadGenerated(state, {5, static_cast<int>(state.range(0)), true, true});
}
BENCHMARK(CompleteDocuments)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The whole text of a 200-item document as the tag reader's group.
const Text& LargeGroup() {
    static const Text text = Widen(GenerateNFeFile({200, 1, true, true}));
    return text;
}

// Every occurrence of a repeated group, as the readers walk them: the cost
// of the n-th extraction must not grow with n.
void RExtraiRepeated(benchmark::State& state) {
    TLeitor leitor;
    leitor.SetArquivo(LargeGroup());
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int n = 1; n <= count; ++n)
            benchmark::DoNotOptimize(leitor.rExtrai(1, u"det", {}, n).size());
    }
    state.SetComplexityN(count);
}
BENCHMARK(RExtraiRepeated)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Fields of every type looked up in one large group: the first lookup pays
// for indexing it, the rest should not.
void RCampoLargeGroup(benchmark::State& state) {
    using enum TTipoCampo;
    TLeitor leitor;
    for (auto _ : state) {
        leitor.SetGrupo(LargeGroup());
        benchmark::DoNotOptimize(leitor.rCampo(tcStr, u"xMotivo").AsString());
        benchmark::DoNotOptimize(leitor.rCampo(tcInt, u"cStat").AsInteger());
        benchmark::DoNotOptimize(leitor.rCampo(tcDatHor, u"dhRecbto").AsDateTime());
        benchmark::DoNotOptimize(leitor.rCampo(tcDe2, u"vLiqFor").AsCurrency());
        benchmark::DoNotOptimize(leitor.rCampo(tcEsp, u"urlChave").AsString());
        benchmark::DoNotOptimize(leitor.rCampo(tcStr, u"naoExiste").AsString());
    }
}
BENCHMARK(RCampoLargeGroup)->Unit(benchmark::kMicrosecond);

// Conversions of the codes a document carries, listed and unlisted.
void CodeConversions(benchmark::State& state) {
    static constexpr std::array<std::u16string_view, 6> codes = {u"1",  u"9", u"01",
                                                                 u"99", u"",  u"X"};
    for (auto _ : state) {
        bool ok = false;
        for (const auto code : codes) {
            benchmark::DoNotOptimize(StrToTpEmis(ok, code));
            benchmark::DoNotOptimize(StrToFormaPagamento(ok, code));
            benchmark::DoNotOptimize(StrToBandeiraCartao(ok, code));
            benchmark::DoNotOptimize(StrToindIEDest(ok, code));
            benchmark::DoNotOptimize(StrTomodFrete(ok, code));
        }
    }
}
BENCHMARK(CodeConversions);

// The barcode check on what cEAN holds in practice.
void Ean13Check(benchmark::State& state) {
    static constexpr std::array<std::u16string_view, 7> gtins = {
        u"7891000315507",  u"7891000100104",  u"SEM GTIN", u"78912345", u"",
        u"17891000315504", u" 7896005800027 "};
    for (auto _ : state)
        for (const auto gtin : gtins) benchmark::DoNotOptimize(EAN13Valido(gtin));
}
BENCHMARK(Ean13Check);

}  // namespace
}  // namespace quorbel::bench

BENCHMARK_MAIN();
