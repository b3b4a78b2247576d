// Loading cost of NF-e files: it must grow linearly with the number of items
// per document and with the number of documents per file. Each family runs at
// N and 2N so the fitted complexity and the per-run times show it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/text.h"
#include "loading/componente_nfe.h"
#include "loading/xml_decoding.h"
#include "loading/xml_wellformed.h"
#include "nfe_generator.h"

namespace quorbel::bench {
namespace {

enum class Source { String, File };

NFeFileShape Shape(const benchmark::State& state, bool byItems, bool envelope) {
    const auto n = static_cast<int>(state.range(0));
    return byItems ? NFeFileShape{n, 1, envelope} : NFeFileShape{5, n, envelope};
}

void Load(benchmark::State& state, Source from, bool byItems, bool envelope) {
    const NFeFileShape shape = Shape(state, byItems, envelope);
    const std::string bytes = GenerateNFeFile(shape);
    const Text text = Widen(bytes);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quorbel-bench-" + std::to_string(shape.items) +
                                                  "x" + std::to_string(shape.documents) + ".xml");
    if (from == Source::File) std::ofstream(path, std::ios::binary) << bytes;

    for (auto _ : state) {
        TComponenteNFe component;
        TNotasFiscais& invoices = component.NotasFiscais();
        const bool ok = from == Source::File ? invoices.LoadFromFile(path.string())
                                             : invoices.LoadFromString(text);
        benchmark::DoNotOptimize(ok);
        if (invoices.Count() != shape.documents ||
            invoices.Items(0).NFe().Det.Count() != shape.items) {
            state.SkipWithError("the file did not load as generated");
            break;
        }
    }
    if (from == Source::File) std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void ItemsFromString(benchmark::State& s) { Load(s, Source::String, true, true); }
void ItemsFromFile(benchmark::State& s) { Load(s, Source::File, true, true); }
void DocumentsFromString(benchmark::State& s) { Load(s, Source::String, false, true); }
void DocumentsFromFile(benchmark::State& s) { Load(s, Source::File, false, true); }
// Bare documents have no envelope closing tag anywhere in the file, which is
// where a search for one from every document would scan the whole rest.
void BareDocumentsFromString(benchmark::State& s) { Load(s, Source::String, false, false); }

// The well-formedness check alone, over the text the loader checks: the
// generated file decoded from UTF-8. Compare with ItemsFromString at the same
// size for its share of a load.
void WellFormedCheck(benchmark::State& state) {
    const ByteString text = DecodeUtf8File(GenerateNFeFile(Shape(state, true, true)));
    for (auto _ : state) {
        const auto fault = FindXmlFault(text);
        if (fault) {
            state.SkipWithError("the generated file is not well-formed");
            break;
        }
        benchmark::DoNotOptimize(fault);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

BENCHMARK(ItemsFromString)
    ->Arg(495)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(ItemsFromFile)
    ->Arg(495)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(DocumentsFromString)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(DocumentsFromFile)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(WellFormedCheck)
    ->Arg(495)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BareDocumentsFromString)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace quorbel::bench

BENCHMARK_MAIN();
