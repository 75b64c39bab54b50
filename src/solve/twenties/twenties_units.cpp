/*
 * Packs a motion's run of switch combinations into byte strings and back, so that a unit needs
 * nothing but the stage's shared context and its own input. The context is read into a
 * TwentiesUnits, then each input names a motion, a target count and the state to go on from. The
 * result is a chain of pieces, each a state with the records written since the piece before, and
 * inputs and results pass the same consistency check. The state carries the counts, the best
 * record and the random source from unit to unit, so a motion's units must run one after another.
 */
#include "solve/twenties/twenties_units.h"

#include <algorithm>
#include <cstring>

#include "solve/work/stop.h"
#include "solve/work/unit_bytes.h"

namespace purple {

std::string twenties_context(const Ciphertext& ciphertext, const NgramTable& trigrams, const SixesCandidate& candidate,
                             int switch1_from) {
    std::string bytes;
    // read_twenties_context takes the fields in this same order, so the two functions must change
    // together. The letter count goes before the letters because the reader needs it to know how
    // many bytes to copy.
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
    // The count is checked against MAX_CIPHER_LETTERS and the bytes that remain before anything is
    // copied. A failure can leave `units` partly filled, so a caller must not use it after false.
    if (!take_bytes(context, at, units.switch1_from) || !take_bytes(context, at, units.candidate) ||
        !take_bytes(context, at, ciphertext.n) || ciphertext.n < 0 || ciphertext.n > MAX_CIPHER_LETTERS ||
        context.size() - at < static_cast<std::size_t>(ciphertext.n))
        return false;
    std::memcpy(ciphertext.letters, context.data() + at, static_cast<std::size_t>(ciphertext.n));
    at += static_cast<std::size_t>(ciphertext.n);
    // Bytes left over after the table make the context unreadable, just as missing ones do.
    if (!take_table(context, at, units.trigrams) || units.trigrams.form != NgramForm::trigram || at != context.size())
        return false;
    return units.switch1_from >= 1 && units.switch1_from <= SWITCH_POSITIONS;
}

namespace {

// A state that a unit can go on from: its combinations within the motion's, and none done
// before its report head was written.
bool consistent(const MotionState& state, int per_motion) {
    const MotionOutcome& outcome = state.outcome;
    // `complete` has to agree with the count: of 100 combinations, a state at 100 must be marked
    // complete and one at 99 must not.
    return outcome.combinations >= 0 && outcome.combinations <= per_motion &&
           outcome.complete == (outcome.combinations == per_motion) &&
           (state.started || (outcome.combinations == 0 && !outcome.has_record));
}

}  // namespace

std::string twenties_unit_input(int motion, int end, int round, const MotionState& state) {
    std::string input;
    put_bytes(input, static_cast<std::int32_t>(motion));
    put_bytes(input, static_cast<std::int32_t>(end));
    put_bytes(input, static_cast<std::int32_t>(round));
    put_bytes(input, state);
    return input;
}

namespace {

void put_piece(std::string& result, const MotionState& state, const std::string& records) {
    put_bytes(result, state);
    put_bytes(result, static_cast<std::uint64_t>(records.size()));
    result += records;
}

}  // namespace

std::string run_twenties_unit(TwentiesUnits& units, const std::string& input, const std::atomic<bool>* stop) {
    const int per_motion = stage_combinations(units.switch1_from);
    std::size_t at = 0;
    std::int32_t motion = -1, end = 0, round = 0;
    MotionState state;
    if (!take_bytes(input, at, motion) || !take_bytes(input, at, end) || !take_bytes(input, at, round) ||
        !take_bytes(input, at, state) || at != input.size() || motion < 0 || motion >= MOTION_COUNT || round < 1 ||
        !consistent(state, per_motion))
        return "";
    state.outcome.failed = false;
    const Ciphertext& ciphertext = *units.ciphertext;
    std::unique_ptr<TwentiesRun>& run = units.runs[motion];
    // The prepared run outlives the unit, so whatever differs between units (the best record, the
    // random source, where records go) is set from the state below.
    if (!run) {
        run = std::make_unique<TwentiesRun>();
        prepare_twenties_run(*run, ciphertext, units.trigrams, "", units.candidate.position, stage_motion(motion),
                             quiet_reporter(), SearchEngine::fast);
    }
    std::string records;
    // This points at a local string, so it has to be cleared before the function returns, or the
    // cached run would keep a dangling pointer.
    run->report_text = &records;
    if (state.started) {
        run->best = state.outcome.best;
    } else {
        run->best = TwentiesRecord{};
        seed_random_source(state.random, TWENTIES_SEED);
        // The drawn value is dropped, but the draw moves the random source on. start_motion in the
        // stage does the same, and without it the run would take different random choices.
        next_random_index(state.random, ALPHABET_LETTERS);
        state.started = true;
    }
    char sixes_text[SIXES_LETTERS + 1] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) sixes_text[i] = static_cast<char>(units.candidate.sixes[i]);
    constexpr int PER_FIRST = SWITCH_POSITIONS * SWITCH_POSITIONS;
    MotionOutcome& outcome = state.outcome;
    std::string result;
    const auto piece = [&] {
        outcome.complete = outcome.combinations == per_motion;
        outcome.has_record = outcome.has_record || !records.empty();
        outcome.best = run->best;
        put_piece(result, state, records);
        records.clear();
    };
    // The rounds end at `end` and every `round` combinations before it.
    const int last = std::min(end, per_motion);
    int pieced = -1;  // combinations at the last piece
    while (outcome.combinations < last) {
        if (stop_requested(stop)) break;
        const int k = outcome.combinations;
        // k counts with switch 3 fastest and switch 1 slowest. If SWITCH_POSITIONS were 25 and
        // switch1_from 1, k = 652 would give 652 / 625 = 1, 26 % 25 = 1 and 652 % 25 = 2, so the
        // start is {1, 1, 2}.
        const int start[TWENTIES_SWITCHES] = {units.switch1_from - 1 + k / PER_FIRST,
                                              (k / SWITCH_POSITIONS) % SWITCH_POSITIONS, k % SWITCH_POSITIONS};
        run_twenties_combination(*run, sixes_text, ciphertext.n, state.random, start);
        ++outcome.combinations;
        // Rounds are counted back from `end`, not on from the starting count. From 0 with end 100
        // and round 30, pieces fall at 10, 40 and 70, and the closing piece below covers 100. If
        // per_motion is 80, the same boundaries hold and the closing piece is at 80.
        if ((end - outcome.combinations) % round == 0 && outcome.combinations < last) {
            piece();
            pieced = outcome.combinations;
        }
    }
    // A stop right after a piece adds no second copy of it. When no combination ran, `pieced` is
    // still -1, so one piece is written anyway and the result stays readable.
    if (outcome.combinations != pieced) piece();
    run->report_text = nullptr;
    return result;
}

bool read_twenties_unit_result(const std::string& result, int per_motion, std::vector<TwentiesPiece>& pieces) {
    pieces.clear();
    std::size_t at = 0;
    while (at < result.size()) {
        TwentiesPiece piece;
        std::uint64_t size = 0;
        // The size is compared with what remains instead of being added to `at`, since a huge
        // value could wrap round in the sum.
        if (!take_bytes(result, at, piece.state) || !consistent(piece.state, per_motion) ||
            !take_bytes(result, at, size) || size > result.size() - at)
            return false;
        piece.records = result.substr(at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
        pieces.push_back(std::move(piece));
    }
    // An empty result is what run_twenties_unit gives for an input it cannot read, so it counts as
    // a failure here.
    return !pieces.empty();
}

namespace {

RunUnit twenties_runner(const std::string& context, const std::atomic<bool>* stop) {
    return shared_runner<TwentiesUnits>(context, stop, read_twenties_context, run_twenties_unit);
}

}  // namespace

const UnitKindEntry TWENTIES_UNITS = {UnitKind::twenties_round, twenties_runner};

}  // namespace purple
