// The structural checks run on every metafile and icon before anything draws it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/icon_reader.h"
#include "formats/metafile_check.h"

namespace {

std::vector<std::uint8_t> sharedFile(const char* name)
{
    std::ifstream in(std::string(HEXOPAL_SHARED_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Check> void runCheck(benchmark::State& state, const char* name, Check check)
{
    const std::vector<std::uint8_t> bytes = sharedFile(name);
    if (bytes.empty()) {
        state.SkipWithError("shared test file missing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(check(bytes).ok());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_CheckEmf(benchmark::State& state) { runCheck(state, "metafiles/emf/test-119.emf", hexopal::checkEmf); }
void BM_CheckWmf(benchmark::State& state) { runCheck(state, "metafiles/wmf/cell.wmf", hexopal::checkWmf); }
void BM_CheckIcon(benchmark::State& state) { runCheck(state, "icons/pillow.ico", hexopal::checkIcon); }

} // namespace

BENCHMARK(BM_CheckEmf);
BENCHMARK(BM_CheckWmf);
BENCHMARK(BM_CheckIcon);
