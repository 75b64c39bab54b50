// Measures the crib menu on test days: how many settings and placements survive a crib of a
// given length, how long the enumeration takes, and whether the day's own key is among them.
//
// Usage: [CRIB_SEARCH=1] [CRIB_BEAM=N] [CRIB_WIDE_BEAM=N] [CRIB_CLIMBS=N] crib_menu_bench CRIB_LETTERS SWITCH1_FROM
// DAY_FOLDER...
//   With CRIB_SEARCH set, each day is then searched as purple-solve searches it (one thread),
//   with its time and whether the best key reads the plaintext.
//   Each folder holds msg_1.txt (the cipher), plain_1.txt (the plaintext, whose first
//   CRIB_LETTERS letters are the crib at letter 1) and key.txt ("SIXES TWENTIES S,A,B,C MOTION").
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "attacks/intake.h"
#include "solve/crib/crib_menu.h"
#include "solve/crib/crib_search.h"
#include "solve/outcome/verdict.h"
#include "solve/outcome/solution.h"
#include "stats/ngram.h"
#include "solve/key/key_text.h"
#include "solve/key/motions.h"
#include "machine/step_table.h"
#include "stats/source_text.h"
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <memory>

using namespace purple;

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Keeps letters only, so spaces, digits and punctuation in the text never shift the crib or the
// count of right letters. Clearing bit 0x20 turns lower case into upper: 'e' is 0x65 and becomes
// 0x45, 'E'. The range test must come first, since the mask would also change characters that are
// not letters.
std::string letters_of(const std::string& text) {
    std::string letters;
    for (const char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += static_cast<char>(c & ~0x20);
    return letters;
}

// Both tables hold natural logs with log 26 added, so a letter exactly as likely as chance (1 in
// 26) scores 0, a likelier one is positive and a rarer one negative. Positions that cannot be read
// add nothing, so they count the same as chance and partial readings of different sizes can be
// compared.
struct LogModel {
    double single[26];
    double pair[26][26];  // log P(second | first)
};

// Counts single letters and neighbouring pairs, then turns them into smoothed logs. The source
// must hold only 'A' to 'Z', because each letter less 'A' is used as an index.
LogModel make_model(const SourceText& source) {
    LogModel model;
    double singles[26] = {}, pairs[26][26] = {};
    for (std::size_t k = 0; k < source.letters.size(); ++k) {
        singles[source.letters[k] - 'A'] += 1;
        if (k + 1 < source.letters.size()) pairs[source.letters[k] - 'A'][source.letters[k + 1] - 'A'] += 1;
    }
    const double total = static_cast<double>(source.letters.size());
    for (int x = 0; x < 26; ++x) {
        // Half a count is added to each letter, 13 over the alphabet, so a letter that never
        // occurs still has a finite log.
        model.single[x] = std::log((singles[x] + 0.5) / (total + 13)) + std::log(26.0);
        // The row sum includes its own 26 halves, so the row's probabilities add up to 1. With 87
        // pairs counted after a letter the row is 100, and an unseen pair scores log(0.5 / 100 *
        // 26), about -2.04.
        double row = 0;
        for (int y = 0; y < 26; ++y) row += pairs[x][y] + 0.5;
        for (int y = 0; y < 26; ++y) model.pair[x][y] = std::log((pairs[x][y] + 0.5) / row) + std::log(26.0);
    }
    return model;
}

// Deciphers as much as a placement allows and scores it. Each cipher letter goes to its place,
// through the step table to another place, and back to a letter by the inverted placement. The
// cipher needs at least steps.n letters. Positions in the window of skip_count letters from
// skip_first are read but not scored.
double partial_score(const LogModel& model, const std::vector<std::uint8_t>& cipher, const StepTable& steps,
                     const MenuPlacement& placement, int skip_first, int skip_count) {
    int letter_at[26];
    // A place that no letter has been put on stays at -1, so a letter that steps to it is
    // unreadable.
    std::fill(letter_at, letter_at + 26, -1);
    for (int x = 0; x < 26; ++x)
        if (placement.place[x] >= 0) letter_at[placement.place[x]] = x;
    double score = 0;
    int previous = -1;
    for (int t = 0; t < steps.n; ++t) {
        const int from = placement.place[cipher[static_cast<std::size_t>(t)] - 'A'];
        const int letter = from < 0 ? -1 : letter_at[steps.place[t][from]];
        if (letter >= 0 && (t < skip_first || t >= skip_first + skip_count))
            score += previous >= 0 ? model.pair[previous][letter] : model.single[letter];
        // Set for skipped and unreadable positions too. With the first 10 letters skipped,
        // position 10 is still scored as a pair with the letter read at 9, while a letter after a
        // gap falls back to its single score.
        previous = letter;
    }
    return score;
}

bool same_motion(const Motion& a, const Motion& b) {
    return a.fast == b.fast && a.medium == b.medium && a.slow == b.slow;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: crib_menu_bench CRIB_LETTERS SWITCH1_FROM DAY_FOLDER...\n");
        return 1;
    }
    const int crib_letters = std::atoi(argv[1]);
    // The argument counts switch positions from 1 and the loops count from 0, so 25 becomes 24.
    const int switch1_from = std::atoi(argv[2]) - 1;
    SourceText source;
    read_source_text(PURPLE_EXAMPLES "/sample_english.txt", MAX_SOURCE_LETTERS, source);
    const LogModel model = make_model(source);
    auto steps = std::make_unique<StepTable>();
    NgramTable trigrams;
    build_ngram_table(source, NgramForm::trigram, trigrams);
    const double per_group = text_score_per_group(source, trigrams);
    const bool full = std::getenv("CRIB_SEARCH") != nullptr;
    std::printf("%-28s %6s %6s %12s %12s %8s %s\n", "day", "groups", "placed", "settings", "placements", "seconds",
                "key survives");
    for (int d = 3; d < argc; ++d) {
        const std::string folder = argv[d];
        std::vector<std::uint8_t> cipher;
        if (!read_message_letters((folder + "/msg_1.txt").c_str(), cipher)) continue;
        const std::string crib =
            letters_of(read_text(folder + "/plain_1.txt")).substr(0, static_cast<std::size_t>(crib_letters));
        std::istringstream key_line(read_text(folder + "/key.txt"));
        std::string sixes, twenties, positions, motion_text, error;
        key_line >> sixes >> twenties >> positions >> motion_text;
        MachineSettings key;
        parse_positions(positions, key, error);
        parse_motion(motion_text, key.motion, error);
        // The index is the place and the character is the letter on it, sixes first. This is the
        // inverse of a placement's table, which goes from letter to place.
        const std::string alphabet = sixes + twenties;
        const CribMenu menu = make_crib_menu(cipher, crib, 0);
        int placed_letters = 0;
        // Counts letters in the enumerated groups only, which can be fewer than all the groups;
        // the table prints both counts.
        for (int g = 0; g < menu.enumerated; ++g) placed_letters += menu.groups[static_cast<std::size_t>(g)].letters;
        // The time taken from here covers the step tables and the partial scores of the survivors
        // as well as the menu itself.
        const auto began = std::chrono::steady_clock::now();
        long settings_left = 0, placements = 0;
        bool key_found = false;
        double key_score = 0;
        std::vector<double> scores;
        MenuRows rows;
        std::vector<MenuPlacement> found;
        MachineSettings settings;
        for (int m = 0; m < MOTION_COUNT; ++m) {
            settings.motion = stage_motion(m);
            for (int s = 0; s < SWITCH_POSITIONS; ++s) {
                settings.sixes_start = s;
                // Starting above the key's own switch 1 position leaves the key out of the
                // enumeration, and the day then reports NO.
                for (int a = switch1_from; a < SWITCH_POSITIONS; ++a)
                    for (int b = 0; b < SWITCH_POSITIONS; ++b)
                        for (int c = 0; c < SWITCH_POSITIONS; ++c) {
                            settings.twenties_start[0] = a;
                            settings.twenties_start[1] = b;
                            settings.twenties_start[2] = c;
                            compute_menu_rows(menu, settings, rows);
                            // The vector is reused between settings, so it is emptied to keep the
                            // counts and scores to the present one.
                            found.clear();
                            menu_placements(menu, rows, found);
                            settings_left += !found.empty();
                            // The step table runs over the whole message, so it is computed only
                            // for settings that still have a placement to score.
                            if (!found.empty()) compute_step_table(settings, static_cast<int>(cipher.size()), *steps);
                            for (const MenuPlacement& placement : found) {
                                // The crib's letters are left out because the survivors were
                                // chosen to fit them; only the text beyond the crib can tell one
                                // placement from another.
                                const double score = partial_score(model, cipher, *steps, placement, 0, crib_letters);
                                scores.push_back(score);
                            }
                            placements += static_cast<long>(found.size());
                            const bool is_key = s == key.sixes_start && a == key.twenties_start[0] &&
                                                b == key.twenties_start[1] && c == key.twenties_start[2] &&
                                                same_motion(settings.motion, key.motion);
                            if (!is_key) continue;
                            for (const MenuPlacement& placement : found) {
                                // Only placed letters are checked against the key. If E is on
                                // place 4, the key's alphabet must have E at index 4, while a
                                // letter not yet placed contradicts nothing.
                                bool agrees = true;
                                for (int x = 0; x < ALPHABET_LETTERS; ++x)
                                    if (placement.place[x] >= 0 &&
                                        alphabet[static_cast<std::size_t>(placement.place[x])] != 'A' + x)
                                        agrees = false;
                                if (agrees)
                                    key_score = partial_score(model, cipher, *steps, placement, 0, crib_letters);
                                key_found = key_found || agrees;
                            }
                        }
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%-28s %3d/%-2zu %6d %12ld %12ld %8.2f %s\n",
                    folder.substr(folder.size() > 28 ? folder.size() - 28 : 0).c_str(), menu.enumerated,
                    menu.groups.size(), placed_letters, settings_left, placements, seconds, key_found ? "yes" : "NO");
        // Counts the placements that score strictly higher, over all settings, so 0 is the best
        // rank and ties do not lower it.
        long rank = 0;
        for (const double score : scores) rank += score > key_score;
        std::printf("    key's partial score %.1f, rank %ld\n", key_score, rank);
        if (!full) continue;
        CribSearch search;
        search.cipher = &cipher;
        // The crib's position counts from 1 here, while the menu above was given 0 for the same
        // first letter.
        search.crib = Crib{crib, 1};
        search.switch1_from = switch1_from;
        search.source = &source;
        search.trigrams = &trigrams;
        search.workers.threads = 1;
        // No key is known before the search, so the bar is set with a sixes share of 0. The bar
        // printed afterwards uses the share measured under the best key found.
        search.good_enough = solved_score(per_group, static_cast<int>(cipher.size()), 0);
        if (std::getenv("CRIB_BEAM")) search.beam = std::atoi(std::getenv("CRIB_BEAM"));
        if (std::getenv("CRIB_WIDE_BEAM")) search.wide_beam = std::atoi(std::getenv("CRIB_WIDE_BEAM"));
        if (std::getenv("CRIB_CLIMBS")) search.climbs = std::atoi(std::getenv("CRIB_CLIMBS"));
        const auto search_began = std::chrono::steady_clock::now();
        const std::clock_t cpu_began = std::clock();
        const CribOutcome outcome = search_crib(search);
        const double cpu_seconds = static_cast<double>(std::clock() - cpu_began) / CLOCKS_PER_SEC;
        const double search_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - search_began).count();
        const std::string plain = letters_of(read_text(folder + "/plain_1.txt"));
        // Must come before front() below, which is undefined on an empty vector.
        if (outcome.keys.empty()) {
            std::printf("    search: no key, %.2f s\n", search_seconds);
            continue;
        }
        const FullKey& best = outcome.keys.front();
        const std::string found_plain = decipher_letters(best, cipher);
        // Compares up to the shorter text but is printed against the full plaintext length, so
        // letters missing from the decipherment count as not right.
        int right = 0;
        for (std::size_t k = 0; k < plain.size() && k < found_plain.size(); ++k) right += plain[k] == found_plain[k];
        const int n = static_cast<int>(cipher.size());
        const double sixes_share = sixes_letter_share(best.alphabet, cipher.data(), n);
        std::printf("    search: %.2f s (%.2f s of processor time), best %d (bar %d), %d of %zu letters right, %s\n",
                    search_seconds, cpu_seconds, best.score, solved_score(per_group, n, sixes_share), right,
                    plain.size(),
                    judge_score(best.score, n, per_group, sixes_share) == SolveStatus::solved ? "solved"
                                                                                              : "not solved");
        // Pushes out each day's lines as soon as it is searched, even when the output goes to a
        // pipe or file.
        std::fflush(stdout);
    }
    return 0;
}
