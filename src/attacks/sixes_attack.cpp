/*
 * Searches for the sixes letters by hill climbing at each start position and records each new best
 * score. Climbing fills a PositionClimbs without looking at the high score; reporting goes through
 * those results in position order, because the high score carries over from one position to the
 * next. The random source is shared along the run, and each position uses a fixed stretch of it.
 * That lets run_sixes_climb go position by position or hand the range to threads and meet the same
 * draws.
 */
#include "attacks/sixes_attack.h"

#include <cstring>
#include <memory>

#include "attacks/statistics.h"
#include "engine/incremental_climb.h"
#include "engine/perturb.h"
#include "engine/thread_pool.h"

namespace purple {

namespace {

constexpr char START_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::int32_t score_trial(SixesSearch& search, const std::uint8_t* alphabet, std::int32_t cipher_letters) {
    // Each trial overwrites the plaintext inside `search`, so one SixesSearch can serve only one
    // thread at a time.
    decipher_text(search.settings, alphabet, search.ciphertext->letters, cipher_letters, search.plaintext);
    return score_bigrams(search.plaintext, cipher_letters, *search.table);
}

// The 80 climbs at one position: each climb, its result, then the random change.
template <typename ClimbPass>
void climb_position(RandomSource& random, PositionClimbs& climbs, ClimbPass climb) {
    std::uint8_t alphabet[ALPHABET_LETTERS];
    std::memcpy(alphabet, START_ALPHABET, ALPHABET_LETTERS);
    // The alphabet is not reset between climbs: each starts from the previous result after a
    // random change. The result is copied before that change. The change after the last climb
    // feeds no climb, but it brings the position to its full 240 draws.
    for (int retry = 0; retry < SIXES_RETRIES; ++retry) {
        climbs.score[retry] = climb(alphabet);
        std::memcpy(climbs.sixes[retry], alphabet, SIXES_LETTERS);
        perturb_letters(random, alphabet, ALPHABET_LETTERS);
    }
}

}  // namespace

MachineSettings sixes_attack_settings(int sixes_start) {
    MachineSettings settings;
    settings.sixes_start = sixes_start;
    // Switch numbers count from 0, so this is the motion written 132.
    settings.motion = Motion{0, 2, 1};
    return settings;
}

std::int32_t climb_pass(SixesSearch& search, std::uint8_t* alphabet, std::int32_t cipher_letters, int letter_count) {
    std::int32_t best = score_trial(search, alphabet, cipher_letters);
    // For 26 letters this makes 26 * 25 / 2 = 325 trials after the first score.
    for (int i = 0; i < letter_count - 1; ++i) {
        for (int j = i + 1; j < letter_count; ++j) {
            std::swap(alphabet[i], alphabet[j]);
            const std::int32_t score = score_trial(search, alphabet, cipher_letters);
            // An equal score is undone like a lower one, so the alphabet matches `best` after
            // every trial. A kept exchange stays in place, and the later pairs build on it.
            if (score > best)
                best = score;
            else
                std::swap(alphabet[i], alphabet[j]);
        }
    }
    return best;
}

void climb_sixes_position(const Ciphertext& ciphertext, const NgramTable& table, int sixes_start,
                          RandomSource& random, SearchEngine engine, PositionClimbs& climbs) {
    if (engine == SearchEngine::fast) {
        auto climb = std::make_unique<IncrementalClimb>();
        prepare_incremental_climb(*climb, ciphertext.letters, ciphertext.n, table);
        set_incremental_settings(*climb, sixes_attack_settings(sixes_start));
        climb_position(random, climbs, [&](std::uint8_t* alphabet) { return incremental_climb_pass(*climb, alphabet, 0); });
        return;
    }
    auto search = std::make_unique<SixesSearch>();
    search->ciphertext = &ciphertext;
    search->table = &table;
    search->settings = sixes_attack_settings(sixes_start);
    climb_position(random, climbs, [&](std::uint8_t* alphabet) {
        return climb_pass(*search, alphabet, ciphertext.n, ALPHABET_LETTERS);
    });
}

void report_position_climbs(const char* report_path, int sixes_start, const PositionClimbs& climbs,
                            std::int32_t& high_score, const Reporter& reporter) {
    for (int retry = 0; retry < SIXES_RETRIES; ++retry) {
        const std::int32_t score = climbs.score[retry];
        // Ties are skipped too. As the run starts with a high score of 0, a climb must score above
        // 0 to be recorded.
        if (score <= high_score) continue;
        high_score = score;
        char letters[SIXES_LETTERS + 1] = {};
        std::memcpy(letters, climbs.sixes[retry], SIXES_LETTERS);
        say_detail(reporter, "Six posn: %d  Score: %ld %s Retry #: %d\n", sixes_start + 1, static_cast<long>(score), letters,
            retry);
        if (!append_sixes_record(report_path, score, sixes_start + 1, climbs.sixes[retry]))
            say(reporter, "%s", RECORD_WRITE_FAILED);
        report_record(reporter, score);
    }
}

void climb_sixes_positions(const Ciphertext& ciphertext, const NgramTable& table, int first, int last,
                           RandomSource& random, const char* report_path, std::int32_t& high_score,
                           const Reporter& reporter, int threads, std::vector<PositionClimbs>* all_climbs) {
    const int positions = last - first + 1;
    // An empty range leaves the random source and `all_climbs` untouched.
    if (positions <= 0) return;
    // Where each position starts in the random sequence.
    std::vector<RandomSource> starts(static_cast<std::size_t>(positions));
    // Saves the source, then skips the draws that position will use: the third position starts 480
    // draws in. The skipped number must equal what climb_position really draws, so a change to the
    // perturbation has to change SIXES_DRAWS_PER_POSITION as well.
    for (RandomSource& start : starts) {
        start = random;
        for (int draw = 0; draw < SIXES_DRAWS_PER_POSITION; ++draw) next_random_index(random, ALPHABET_LETTERS);
    }
    std::vector<PositionClimbs> results(static_cast<std::size_t>(positions));
    InOrder in_order;
    // The high score and the report are touched here and not in the climbing lambda, whose calls
    // each write only their own slot of `results`.
    in_order.deliver = [&](int k) {
        report_position_climbs(report_path, first + k, results[static_cast<std::size_t>(k)], high_score, reporter);
    };
    parallel_for_in_order(
        positions, threads,
        [&](int k, int) {
            climb_sixes_position(ciphertext, table, first + k, starts[static_cast<std::size_t>(k)], SearchEngine::fast,
                                 results[static_cast<std::size_t>(k)]);
        },
        in_order);
    if (all_climbs) *all_climbs = std::move(results);
}

int run_sixes_climb(const char* cipher_path, const char* report_path, const char* source_path, int first_position,
                    int last_position, const Reporter& reporter, SearchEngine engine) {
    say(reporter, "Sixes hillclimb. Switch range %d to %d\n\n", first_position, last_position);
    RandomSource random;
    seed_random_source(random, SIXES_SEED);
    // One draw is spent before the first position with either engine; without it each climb after
    // the first would meet different random numbers.
    next_random_index(random, ALPHABET_LETTERS);

    NgramTable table;
    // The statistics come before the intake, so a failure here leaves an existing report as it
    // was.
    if (!build_bigram_table(source_path, table, reporter)) return 1;

    Ciphertext ciphertext;
    // A cipher file or report that cannot be opened fails the run: status 1, its message as it was.
    if (!sixes_intake(cipher_path, report_path, source_path, ciphertext, reporter)) return 1;

    std::int32_t high_score = 0;
    if (engine == SearchEngine::plain) {
        // Positions are given from 1 and climbed from 0. The same source runs on from one position
        // to the next, so no starts need saving.
        for (int p = first_position - 1; p <= last_position - 1; ++p) {
            PositionClimbs climbs;
            climb_sixes_position(ciphertext, table, p, random, engine, climbs);
            report_position_climbs(report_path, p, climbs, high_score, reporter);
        }
    } else {
        climb_sixes_positions(ciphertext, table, first_position - 1, last_position - 1, random, report_path,
                              high_score, reporter);
    }
    say(reporter, "\njob done!\n");
    return 0;
}

}  // namespace purple
