/*
 * Finds likely sets of the six letters in three steps, each starting from the results of the one
 * before: a hillclimb at every start position, a search by a letter-pair model, and a second climb
 * under a letter-triple model. run_sixes_stage drives the steps in that order and gives up early
 * if the statistics or the message can't be had. The three ranked lists are then merged in turn
 * into the caller's candidates.
 */
#include "solve/sixes_stage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "attacks/statistics.h"
#include "solve/sixes_likelihood.h"
#include "solve/sixes_triples.h"
#include "stats/ngram.h"
#include "stats/pair_model.h"

namespace purple {

std::vector<SixesCandidate> pick_sixes_candidates(const std::vector<PositionClimbs>& climbs, int first_position,
                                                  int count) {
    std::vector<SixesCandidate> all;
    for (std::size_t p = 0; p < climbs.size(); ++p) {
        for (int retry = 0; retry < SIXES_RETRIES; ++retry) {
            SixesCandidate candidate;
            std::memcpy(candidate.sixes, climbs[p].sixes[retry], SIXES_LETTERS);
            // With first_position 1, climbs[4] gets position 5. The triple climb subtracts 1
            // again, so candidates must keep counting from 1.
            candidate.position = first_position + static_cast<int>(p);
            candidate.score = climbs[p].score[retry];
            all.push_back(candidate);
        }
    }
    // Stable: among equal scores the run's first climb leads, as in the run's report.
    std::stable_sort(all.begin(), all.end(),
                     [](const SixesCandidate& a, const SixesCandidate& b) { return a.score > b.score; });
    std::vector<SixesCandidate> picked;
    for (const SixesCandidate& candidate : all) add_new_candidate(picked, candidate, count);
    return picked;
}

bool run_sixes_stage(const SixesStage& stage, Ciphertext& ciphertext, std::vector<SixesCandidate>& candidates,
                     const Reporter& reporter) {
    say(reporter, "Sixes hillclimb. Switch range %d to %d\n\n", 1, LAST_SIXES_POSITION);
    RandomSource random;
    seed_random_source(random, SIXES_SEED);
    // This draw is thrown away but moves the generator on, so removing it would change every
    // random number the climbs use.
    next_random_index(random, ALPHABET_LETTERS);

    NgramTable table;
    if (!build_statistics(*stage.source, NgramForm::bigram, stage.statistics_path.c_str(), table, reporter))
        return false;
    if (!stage.message) {
        say(reporter, "Cannot open cipher file\n");
        return false;
    }
    if (!sixes_intake_of(*stage.message, stage.cipher_path, stage.report_path.c_str(), stage.source_path, ciphertext,
                         reporter))
        return false;

    std::int32_t high_score = 0;
    std::vector<PositionClimbs> climbs;
    climb_sixes_positions(ciphertext, table, 0, LAST_SIXES_POSITION - 1, random, stage.report_path.c_str(), high_score,
                          reporter, stage.threads, &climbs);
    const std::vector<SixesCandidate> attack = pick_sixes_candidates(climbs, 1, stage.candidates);
    auto model = std::make_unique<PairModel>();
    const SourceText& model_source = stage.model_source ? *stage.model_source : *stage.source;
    build_pair_model(model_source, *model);
    // The pair search is asked for at least TRIPLE_CLIMB_STARTS results, however few candidates
    // are wanted, because the triple climb may lift a low-ranked start to the top.
    std::vector<SixesCandidate> likely = likely_sixes_candidates(
        *model, ciphertext, climbs, std::max(stage.candidates, TRIPLE_CLIMB_STARTS), stage.threads);
    TripleModel triples;
    // A sample of fewer than three letters builds no triple model; the list is then empty and the
    // other two fill the candidates.
    const std::vector<SixesCandidate> sharper =
        build_triple_model(model_source, triples)
            ? climb_sixes_by_triples(triples, ciphertext, likely, stage.candidates, stage.threads)
            : std::vector<SixesCandidate>();
    // Cut only now, since the triple climb needed the longer list. The min keeps resize from
    // adding blank candidates to a short one.
    likely.resize(std::min(likely.size(), static_cast<std::size_t>(stage.candidates)));
    candidates = take_sixes_candidates_in_turn({sharper, likely, attack}, stage.candidates);
    return true;
}

}  // namespace purple
