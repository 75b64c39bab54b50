#include "solve/twenties/twenties_units.h"

#include <cstring>
#include <sstream>

#include "solve/work/unit_bytes.h"

namespace purple {

namespace {

constexpr const char* CONTEXT_HEAD = "twenties units 1\n";

}  // namespace

std::string twenties_context(const Ciphertext& ciphertext, const NgramTable& trigrams, const SixesCandidate& candidate,
                             int switch1_from) {
    std::string bytes = CONTEXT_HEAD;
    put_bytes(bytes, switch1_from);
    put_bytes(bytes, candidate);
    put_bytes(bytes, ciphertext.n);
    bytes.append(reinterpret_cast<const char*>(ciphertext.letters), static_cast<std::size_t>(ciphertext.n));
    put_table(bytes, trigrams);
    return bytes;
}

bool read_twenties_context(const std::string& context, TwentiesUnits& units) {
    const std::size_t head = std::strlen(CONTEXT_HEAD);
    if (context.compare(0, head, CONTEXT_HEAD) != 0) return false;
    std::size_t at = head;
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

std::string twenties_unit_input(int motion, int end, const MotionState& state) {
    return std::to_string(motion) + " " + std::to_string(end) + " " + motion_state_text(state);
}

std::string run_twenties_unit(TwentiesUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    const int per_motion = stage_combinations(units.switch1_from);
    std::istringstream words(input);
    int motion = -1, end = 0;
    MotionState state;
    if (!(words >> motion >> end) || motion < 0 || motion >= MOTION_COUNT || !read_motion_state(words, state, per_motion))
        return "";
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
        if (stop && stop->load()) break;
        const int start[TWENTIES_SWITCHES] = {units.switch1_from - 1 + k / PER_FIRST,
                                              (k / SWITCH_POSITIONS) % SWITCH_POSITIONS, k % SWITCH_POSITIONS};
        run_twenties_combination(*run, sixes_text, ciphertext.n, state.random, start);
        ++outcome.combinations;
    }
    run->report_text = nullptr;
    outcome.complete = outcome.combinations == per_motion;
    outcome.has_record = outcome.has_record || !records.empty();
    outcome.best = run->best;
    return motion_state_text(state) + records;
}

bool read_twenties_unit_result(const std::string& result, int per_motion, MotionState& state, std::string& records) {
    const std::size_t line_end = result.find('\n');
    if (line_end == std::string::npos) return false;
    std::istringstream words(result.substr(0, line_end));
    if (!read_motion_state(words, state, per_motion)) return false;
    records = result.substr(line_end + 1);
    return true;
}

namespace {

RunUnit twenties_runner(const std::string& context, const std::atomic<bool>* stop) {
    auto units = std::make_shared<TwentiesUnits>();
    if (!read_twenties_context(context, *units)) return RunUnit();
    return [units, stop](const std::string& input) { return run_twenties_unit(*units, input, stop); };
}

}  // namespace

const UnitKindEntry TWENTIES_UNITS = {UnitKind::twenties_round, twenties_runner};

}  // namespace purple
