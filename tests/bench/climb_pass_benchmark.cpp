// One climb pass of each form, plain and fast, on English ciphertexts of 300 and 3000 letters;
// the plugboard's annealing, the step table, and a round of the restart search's climbs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/bench_inputs.h"
#include "machine/step_table.h"
#include "engine/incremental_climb.h"
#include "engine/step_rows.h"
#include "attacks/sixes_attack.h"
#include "attacks/twenties_attack.h"
#include "solve/day/plugboard.h"
#include "solve/twenties/restarts.h"

using namespace purple;

namespace {

// Built once and only read by the cases.
struct PassInputs {
    NgramTable bigrams = build_english_table(english_sample_path(), NgramForm::bigram);
    NgramTable trigrams = build_english_table(english_sample_path(), NgramForm::trigram);
    std::string english = letters_of_file(english_sample_path());
};

const PassInputs& pass_inputs() {
    static const PassInputs inputs;
    return inputs;
}

constexpr char START_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The key's sixes letters first and the others in alphabetical order, as a twenties climb
// starts at each combination.
void twenties_start_alphabet(std::uint8_t alphabet[ALPHABET_LETTERS]) {
    std::memcpy(alphabet, BENCH_KEY_ALPHABET, SIXES_LETTERS);
    int filled = SIXES_LETTERS;
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        if (!std::memchr(BENCH_KEY_ALPHABET, letter, SIXES_LETTERS)) alphabet[filled++] = static_cast<std::uint8_t>(letter);
}

void BM_SixesPassPlain(benchmark::State& state) {
    const PassInputs& inputs = pass_inputs();
    const std::vector<std::uint8_t> cipher = english_ciphertext(inputs.english, static_cast<int>(state.range(0)));
    auto ciphertext = std::make_unique<Ciphertext>();
    ciphertext->n = static_cast<std::int32_t>(cipher.size());
    std::memcpy(ciphertext->letters, cipher.data(), cipher.size());
    auto search = std::make_unique<SixesSearch>();
    search->ciphertext = ciphertext.get();
    search->table = &inputs.bigrams;
    search->settings = sixes_attack_settings(BENCH_KEY_SIXES_POSITION - 1);
    for (auto _ : state) {
        std::uint8_t alphabet[ALPHABET_LETTERS];
        std::memcpy(alphabet, START_ALPHABET, ALPHABET_LETTERS);
        benchmark::DoNotOptimize(climb_pass(*search, alphabet, ciphertext->n, ALPHABET_LETTERS));
    }
}

void BM_SixesPassFast(benchmark::State& state) {
    const PassInputs& inputs = pass_inputs();
    const std::vector<std::uint8_t> cipher = english_ciphertext(inputs.english, static_cast<int>(state.range(0)));
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, cipher.data(), static_cast<int>(cipher.size()), inputs.bigrams);
    set_incremental_settings(*climb, sixes_attack_settings(BENCH_KEY_SIXES_POSITION - 1));
    for (auto _ : state) {
        std::uint8_t alphabet[ALPHABET_LETTERS];
        std::memcpy(alphabet, START_ALPHABET, ALPHABET_LETTERS);
        benchmark::DoNotOptimize(incremental_climb_pass(*climb, alphabet, 0));
    }
}

void BM_TwentiesPassPlain(benchmark::State& state) {
    const PassInputs& inputs = pass_inputs();
    const std::vector<std::uint8_t> cipher = english_ciphertext(inputs.english, static_cast<int>(state.range(0)));
    auto search = std::make_unique<TwentiesSearch>();
    search->table = &inputs.trigrams;
    search->settings = bench_key_settings();
    for (std::size_t t = 0; t < cipher.size(); ++t) search->cipher[t] = cipher[t];
    std::uint8_t start[ALPHABET_LETTERS];
    twenties_start_alphabet(start);
    for (int i = 0; i < SIXES_LETTERS; ++i) search->letters.sixes[i] = start[i];
    for (auto _ : state) {
        for (int i = 0; i < TWENTIES_LETTERS; ++i) search->letters.twenties[i] = start[SIXES_LETTERS + i];
        benchmark::DoNotOptimize(climb_pass(*search, static_cast<std::int32_t>(cipher.size()), TWENTIES_LETTERS));
    }
}

void BM_TwentiesPassFast(benchmark::State& state) {
    const PassInputs& inputs = pass_inputs();
    const std::vector<std::uint8_t> cipher = english_ciphertext(inputs.english, static_cast<int>(state.range(0)));
    auto climb = std::make_unique<IncrementalClimb>();
    prepare_incremental_climb(*climb, cipher.data(), static_cast<int>(cipher.size()), inputs.trigrams);
    set_incremental_settings(*climb, bench_key_settings());
    std::uint8_t start[ALPHABET_LETTERS];
    twenties_start_alphabet(start);
    for (auto _ : state) {
        std::uint8_t alphabet[ALPHABET_LETTERS];
        std::memcpy(alphabet, start, ALPHABET_LETTERS);
        benchmark::DoNotOptimize(incremental_climb_pass(*climb, alphabet, SIXES_LETTERS));
    }
}

// The per-setting cost of the fast engine, paid once per sixes position or twenties combination.
void BM_StepTable(benchmark::State& state) {
    auto table = std::make_unique<StepTable>();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        compute_step_table(bench_key_settings(), n, *table);
        benchmark::DoNotOptimize(table->place[n - 1][0]);
    }
}

// The same tables looked up in the switches' rows.
void BM_StepTableLookedUp(benchmark::State& state) {
    auto table = std::make_unique<StepTable>();
    auto rows = std::make_unique<SwitchRows>();
    compute_switch_rows(*rows);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        look_up_step_table(*rows, bench_key_settings(), n, *table);
        benchmark::DoNotOptimize(table->place[n - 1][0]);
    }
}

// A step table of the given length laid out by place, sixteen positions at a time or byte by byte.
void step_table_by_place(benchmark::State& state, bool plain) {
    auto table = std::make_unique<StepTable>();
    const int n = static_cast<int>(state.range(0));
    compute_step_table(bench_key_settings(), n, *table);
    auto climb = std::make_unique<IncrementalClimb>();
    for (auto _ : state) {
        if (plain) transpose_step_table_plain(*table, n, climb->step_rows);
        else transpose_step_table(*table, n, climb->step_rows);
        benchmark::DoNotOptimize(climb->step_rows[ALPHABET_LETTERS - 1][n - 1]);
    }
}

void BM_StepTableByPlace(benchmark::State& state) { step_table_by_place(state, false); }
void BM_StepTableByPlacePlain(benchmark::State& state) { step_table_by_place(state, true); }

// One annealing run of a day's plugboard climb (a million exchanges, then a climb) over a
// message under the key's settings, each trial scored whole or incrementally.
void plugboard_annealing(benchmark::State& state, bool whole) {
    const PassInputs& inputs = pass_inputs();
    const std::vector<std::uint8_t> cipher = english_ciphertext(inputs.english, static_cast<int>(state.range(0)));
    PlugboardClimb climb;
    climb.pieces.push_back({&cipher, bench_key_settings()});
    climb.trigrams = &inputs.trigrams;
    climb.restarts = 1;
    climb.workers.threads = 1;
    climb.whole_trials = whole;
    for (auto _ : state) {
        std::uint8_t alphabet[ALPHABET_LETTERS];
        std::memcpy(alphabet, START_ALPHABET, ALPHABET_LETTERS);
        benchmark::DoNotOptimize(climb_plugboard(climb, alphabet));
    }
}

void BM_PlugboardAnnealPlain(benchmark::State& state) {
    plugboard_annealing(state, true);
}

void BM_PlugboardAnnealFast(benchmark::State& state) {
    plugboard_annealing(state, false);
}

}  // namespace

BENCHMARK(BM_SixesPassPlain)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixesPassFast)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentiesPassPlain)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentiesPassFast)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlugboardAnnealPlain)->Arg(80)->Arg(150)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlugboardAnnealFast)->Arg(80)->Arg(150)->Arg(600)->Unit(benchmark::kMillisecond);

// One round of the restart search's single climbs (switch 1 at 25: 3,750 climbs) on 1,000 letters
// under a sixes candidate that is not the key's, so that no climb ends the round: every climb
// to its top (arg 0), or giving up below the floors (arg 1).
void BM_RestartRound(benchmark::State& state) {
    const PassInputs& inputs = pass_inputs();
    const std::vector<std::uint8_t> cipher = english_ciphertext(inputs.english, 1000);
    auto ciphertext = std::make_unique<Ciphertext>();
    ciphertext->n = static_cast<std::int32_t>(cipher.size());
    std::memcpy(ciphertext->letters, cipher.data(), cipher.size());
    RestartSearch search;
    search.ciphertext = ciphertext.get();
    search.trigrams = &inputs.trigrams;
    std::memcpy(search.candidate.sixes, "QZXJKV", SIXES_LETTERS);
    search.candidate.position = 1;
    search.switch1_from = SWITCH_POSITIONS;
    search.rounds = 1;
    search.workers.threads = 1;
    search.good_enough = INT32_MAX;
    search.floors = state.range(0) != 0;
    const Reporter quiet = quiet_reporter();
    for (auto _ : state) benchmark::DoNotOptimize(run_restart_search(search, quiet).score);
}

BENCHMARK(BM_RestartRound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StepTable)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTableLookedUp)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTableByPlace)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTableByPlacePlain)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
