#include "solve/twenties/twenties_units.h"

#include <cstring>

#include "solve/work/stop.h"
#include "solve/work/unit_bytes.h"

namespace purple {

std::string twenties_context(const Ciphertext& ciphertext, const NgramTable& trigrams, const SixesCandidate& candidate,
                             int switch1_from) {
    std::string bytes;
    put_bytes(bytes, switch1_from);
    put_bytes(bytes, candidate);
    put_bytes(bytes, ciphertext.n);
    bytes.append(reinterpret_cast<const char*>(ciphertext.letters), static_cast<std::size_t>(ciphertext.n));
    put_table(bytes, trigrams);
    return bytes;
}

bool read_twenties_context(const std::string& context, TwentiesUnits& units) {
    std::size_t at = 0;
    Ciphertext& ciphertext = *units.ciphertext;
    if (!take_bytes(context, at, units.switch1_from) || !take_bytes(context, at, units.candidate) ||
        !take_bytes(context, at, ciphertext.n) || ciphertext.n < 0 || ciphertext.n > MAX_CIPHER_LETTERS ||
        context.size() - at < static_cast<std::size_t>(ciphertext.n))
        return false;
    std::memcpy(ciphertext.letters, context.data() + at, static_cast<std::size_t>(ciphertext.n));
    at += static_cast<std::size_t>(ciphertext.n);
    if (!take_table(context, at, units.trigrams) || units.trigrams.form != NgramForm::trigram || at != context.size())
        return false;
    return units.switch1_from >= 1 && units.switch1_from <= SWITCH_POSITIONS;
}

namespace {

// A state that a unit can go on from: its combinations within the motion's, and none done
// before its report head was written.
bool consistent(const MotionState& state, int per_motion) {
    const MotionOutcome& outcome = state.outcome;
    return outcome.combinations >= 0 && outcome.combinations <= per_motion &&
           outcome.complete == (outcome.combinations == per_motion) &&
           (state.started || (outcome.combinations == 0 && !outcome.has_record));
}

}  // namespace

std::string twenties_unit_input(int motion, int end, const MotionState& state) {
    std::string input;
    put_bytes(input, static_cast<std::int32_t>(motion));
    put_bytes(input, static_cast<std::int32_t>(end));
    put_bytes(input, state);
    return input;
}

std::string run_twenties_unit(TwentiesUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    const int per_motion = stage_combinations(units.switch1_from);
    std::size_t at = 0;
    std::int32_t motion = -1, end = 0;
    MotionState state;
    if (!take_bytes(input, at, motion) || !take_bytes(input, at, end) || !take_bytes(input, at, state) ||
        at != input.size() || motion < 0 || motion >= MOTION_COUNT || !consistent(state, per_motion))
        return "";
    state.outcome.failed = false;
    const Ciphertext& ciphertext = *units.ciphertext;
    std::unique_ptr<TwentiesRun>& run = units.runs[motion];
    if (!run) {
        run = std::make_unique<TwentiesRun>();
        prepare_twenties_run(*run, ciphertext, units.trigrams, "", units.candidate.position, stage_motion(motion),
                             quiet_reporter(), SearchEngine::fast);
    }
    std::string records;
    run->report_text = &records;
    if (state.started) {
        run->best = state.outcome.best;
    } else {
        run->best = TwentiesRecord{};
        seed_random_source(state.random, TWENTIES_SEED);
        next_random_index(state.random, ALPHABET_LETTERS);
        state.started = true;
    }
    char sixes_text[SIXES_LETTERS + 1] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) sixes_text[i] = static_cast<char>(units.candidate.sixes[i]);
    constexpr int PER_FIRST = SWITCH_POSITIONS * SWITCH_POSITIONS;
    MotionOutcome& outcome = state.outcome;
    for (int k = outcome.combinations; k < end && k < per_motion; ++k) {
        if (stop_requested(stop)) break;
        const int start[TWENTIES_SWITCHES] = {units.switch1_from - 1 + k / PER_FIRST,
                                              (k / SWITCH_POSITIONS) % SWITCH_POSITIONS, k % SWITCH_POSITIONS};
        run_twenties_combination(*run, sixes_text, ciphertext.n, state.random, start);
        ++outcome.combinations;
    }
    run->report_text = nullptr;
    outcome.complete = outcome.combinations == per_motion;
    outcome.has_record = outcome.has_record || !records.empty();
    outcome.best = run->best;
    std::string result;
    put_bytes(result, state);
    return result + records;
}

bool read_twenties_unit_result(const std::string& result, int per_motion, MotionState& state, std::string& records) {
    std::size_t at = 0;
    if (!take_bytes(result, at, state) || !consistent(state, per_motion)) return false;
    records = result.substr(at);
    return true;
}

namespace {

RunUnit twenties_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<TwentiesUnits>(context, stop, read_twenties_context, run_twenties_unit);
}

}  // namespace

const UnitKindEntry TWENTIES_UNITS = {UnitKind::twenties_round, twenties_runner};

}  // namespace purple
