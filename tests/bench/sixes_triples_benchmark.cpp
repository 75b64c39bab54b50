// The sixes letters' triple likelihood as the pooled search weighs a guess: its weights, then
// the likelihood at every start position, one position at a time and all at once.
#include <benchmark/benchmark.h>

#include "bench/bench_inputs.h"
#include "solve/sixes/sixes_triples.h"
#include "stats/source_text.h"

using namespace purple;

namespace {

// The members are initialised before the constructor's body runs, so the English letters are
// already loaded when the model is built from them. They are kept afterwards as the text for the
// ciphertexts.
struct TripleInputs {
    TripleModel model;
    std::string english = letters_of_file(english_sample_path());
    TripleInputs() {
        SourceText source;
        source.letters.assign(english.begin(), english.end());
        build_triple_model(source, model);
    }
};

// Built on the first call and shared by the cases after that.
const TripleInputs& triple_inputs() {
    static const TripleInputs inputs;
    return inputs;
}

// Views the key's characters as bytes without copying; its first letters are the sixes.
const std::uint8_t* bench_sixes() { return reinterpret_cast<const std::uint8_t*>(BENCH_KEY_ALPHABET); }

void BM_TripleWeights(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(triple_weights(triple_inputs().model, bench_sixes()));
}

void BM_TripleLikelihoodEachPosition(benchmark::State& state) {
    const std::vector<std::uint8_t> cipher =
        english_ciphertext(triple_inputs().english, static_cast<int>(state.range(0)));
    // Weighed once outside the loop, so the timing covers the likelihoods alone.
    const TripleWeights weights = triple_weights(triple_inputs().model, bench_sixes());
    for (auto _ : state) {
        double likelihood[SWITCH_POSITIONS];
        for (int p = 0; p < SWITCH_POSITIONS; ++p)
            likelihood[p] =
                weighed_triple_likelihood(weights, cipher.data(), static_cast<int>(cipher.size()), bench_sixes(), p);
        benchmark::DoNotOptimize(likelihood);
    }
}

// One call fills the same array that the case above fills with one call per position, so the two
// times compare directly for equal lengths.
void BM_TripleLikelihoodAllPositions(benchmark::State& state) {
    const std::vector<std::uint8_t> cipher =
        english_ciphertext(triple_inputs().english, static_cast<int>(state.range(0)));
    const TripleWeights weights = triple_weights(triple_inputs().model, bench_sixes());
    for (auto _ : state) {
        double likelihood[SWITCH_POSITIONS];
        weighed_triple_likelihoods(weights, cipher.data(), static_cast<int>(cipher.size()), bench_sixes(), likelihood);
        benchmark::DoNotOptimize(likelihood);
    }
}

}  // namespace

BENCHMARK(BM_TripleWeights);
// The arguments are the ciphertext lengths in letters, the same for both forms.
BENCHMARK(BM_TripleLikelihoodEachPosition)->Arg(150)->Arg(1000);
BENCHMARK(BM_TripleLikelihoodAllPositions)->Arg(150)->Arg(1000);

BENCHMARK_MAIN();
