#include "attacks/twenties_attack.h"

#include <memory>

#include "attacks/statistics.h"
#include "engine/incremental_climb.h"
#include "engine/perturb.h"

namespace purple {

namespace {

std::int32_t score_trial(TwentiesSearch& search, std::int32_t cipher_letters) {
    decipher_text(search.settings, search.letters, search.cipher, cipher_letters, search.plaintext);
    return score_trigrams(search.plaintext, cipher_letters, *search.table);
}

// The fast climb works on a 26-letter alphabet: sixes letters at places 0-5, never exchanged.
std::int32_t fast_climb_pass(IncrementalClimb& climb, LetterSets<std::int32_t>& letters) {
    std::uint8_t alphabet[ALPHABET_LETTERS];
    for (int i = 0; i < SIXES_LETTERS; ++i) alphabet[i] = static_cast<std::uint8_t>(letters.sixes[i]);
    for (int i = 0; i < TWENTIES_LETTERS; ++i) alphabet[SIXES_LETTERS + i] = static_cast<std::uint8_t>(letters.twenties[i]);
    const std::int32_t score = incremental_climb_pass(climb, alphabet, SIXES_LETTERS);
    for (int i = 0; i < TWENTIES_LETTERS; ++i) letters.twenties[i] = alphabet[SIXES_LETTERS + i];
    return score;
}

std::int32_t run_climb(TwentiesRun& run, std::int32_t cipher_letters) {
    TwentiesSearch& search = *run.search;
    if (run.engine == SearchEngine::fast) return fast_climb_pass(*run.climb, search.letters);
    return climb_pass(search, cipher_letters, TWENTIES_LETTERS);
}

}  // namespace

int run_twenties_combination(TwentiesRun& run, const char* sixes_text, std::int32_t cipher_letters,
                             RandomSource& random, const int start[TWENTIES_SWITCHES]) {
    TwentiesSearch& search = *run.search;
    search.settings.sixes_start = run.sixes_position - 1;
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) search.settings.twenties_start[s] = start[s];
    for (int i = 0; i < SIXES_LETTERS; ++i) search.letters.sixes[i] = static_cast<unsigned char>(sixes_text[i]);
    int filled = 0;
    for (int letter = 'A'; letter <= 'Z'; ++letter) {
        bool is_sixes = false;
        for (const std::int32_t six : search.letters.sixes) is_sixes = is_sixes || six == letter;
        if (!is_sixes) search.letters.twenties[filled++] = letter;
    }
    if (run.engine == SearchEngine::fast) set_incremental_settings(*run.climb, search.settings);

    std::int32_t combination_best = 0;
    int stale = 0;
    for (int restart = 0; restart < TWENTIES_RESTARTS; ++restart) {
        const std::int32_t score = run_climb(run, cipher_letters);
        if (score > combination_best) {
            combination_best = score;
            stale = 0;
        } else {
            ++stale;
        }
        if (score > run.best.score) {
            run.best.score = score;
            run.best.letters = search.letters;
            for (int s = 0; s < TWENTIES_SWITCHES; ++s) run.best.twenties_start[s] = start[s];
            const int positions[TWENTIES_SWITCHES] = {start[0] + 1, start[1] + 1, start[2] + 1};
            if (run.report_text)
                *run.report_text += twenties_record_text(score, run.motion, search.letters.sixes,
                                                         search.letters.twenties, restart, run.sixes_position, positions);
            else if (!append_twenties_record(run.report_path, score, run.motion, search.letters.sixes,
                                             search.letters.twenties, restart, run.sixes_position, positions))
                say(run.reporter, "%s", RECORD_WRITE_FAILED);
            say(run.reporter, "new high score %ld\n", static_cast<long>(score));
            report_record(run.reporter, score);
        }
        if (stale == STALE_LIMIT) return restart + 1;
        perturb_letters(random, search.letters.twenties, TWENTIES_LETTERS);
    }
    return TWENTIES_RESTARTS;
}

std::int32_t climb_pass(TwentiesSearch& search, std::int32_t cipher_letters, int letter_count) {
    std::int32_t* letters = search.letters.twenties;
    std::int32_t best = score_trial(search, cipher_letters);
    for (int i = 0; i < letter_count - 1; ++i) {
        for (int j = i + 1; j < letter_count; ++j) {
            std::swap(letters[i], letters[j]);
            const std::int32_t score = score_trial(search, cipher_letters);
            if (score > best)
                best = score;
            else
                std::swap(letters[i], letters[j]);
        }
    }
    return best;
}

void prepare_twenties_run(TwentiesRun& run, const Ciphertext& ciphertext, const NgramTable& table,
                          const char* report_path, int sixes_position, const Motion& motion,
                          const Reporter& reporter, SearchEngine engine) {
    run.report_path = report_path;
    run.sixes_position = sixes_position;
    run.motion = motion;
    run.reporter = reporter;
    run.engine = engine;
    run.best = TwentiesRecord{};
    run.search = std::make_unique<TwentiesSearch>();
    run.search->table = &table;
    run.search->settings.motion = motion;
    for (int t = 0; t < ciphertext.n; ++t) run.search->cipher[t] = ciphertext.letters[t];
    if (engine == SearchEngine::fast) {
        run.climb = std::make_unique<IncrementalClimb>();
        prepare_incremental_climb(*run.climb, ciphertext.letters, ciphertext.n, table);
    }
}

int run_twenties_climb(const char* cipher_path, const char* report_path, const char* source_path,
                       const char* sixes_text, int sixes_position, int twenties_position, const Motion& motion,
                       const Reporter& reporter, SearchEngine engine) {
    say(reporter, "Twenties hillclimb. Motion: %d%d%d\n\n", motion.fast + 1, motion.medium + 1, motion.slow + 1);
    RandomSource random;
    seed_random_source(random, TWENTIES_SEED);
    next_random_index(random, ALPHABET_LETTERS);

    NgramTable table;
    if (!build_trigram_table(source_path, table, reporter)) return 1;

    Ciphertext ciphertext;
    // A cipher file or report that cannot be opened fails the run: status 1, its message as it was.
    if (!twenties_intake(cipher_path, report_path, source_path, ciphertext, reporter)) return 1;

    TwentiesRun run;
    prepare_twenties_run(run, ciphertext, table, report_path, sixes_position, motion, reporter, engine);

    for (int first = twenties_position - 1; first < SWITCH_POSITIONS; ++first) {
        for (int second = 0; second < SWITCH_POSITIONS; ++second) {
            say(reporter, "motion %d%d%d  twenties: %02d %02d %02d  (%ld)\n", motion.fast + 1, motion.medium + 1,
                         motion.slow + 1, first + 1, second + 1, 1, static_cast<long>(run.best.score));
            for (int third = 0; third < SWITCH_POSITIONS; ++third) {
                const int start[TWENTIES_SWITCHES] = {first, second, third};
                run_twenties_combination(run, sixes_text, ciphertext.n, random, start);
            }
        }
    }
    say(reporter, "\njob done!\n");
    return 0;
}

}  // namespace purple
