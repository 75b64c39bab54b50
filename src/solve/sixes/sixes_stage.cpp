#include "solve/sixes/sixes_stage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "attacks/statistics.h"
#include "solve/sixes/pooled_sixes.h"
#include "solve/sixes/sixes_likelihood.h"
#include "solve/sixes/sixes_triples.h"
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

namespace {

constexpr std::size_t WIDE_LEAD = 2;  // the wide search's best that come first

// The pooled search over the one message, seeded with the triples' and the pairs' results: on
// short messages the triples' climbs from the pairs' results alone can miss letters that the
// likelihood ranks first. A stop ends it with what it has (the solve then keeps no candidates
// in its checkpoint, so that a resumed solve takes the ones an unbroken solve takes).
std::vector<SixesCandidate> wide_sixes_search(const SixesStage& stage, const TripleModel& triples,
                                              const Ciphertext& ciphertext, const std::vector<SixesCandidate>& sharper,
                                              const std::vector<SixesCandidate>& likely) {
    const std::vector<std::uint8_t> letters(ciphertext.letters, ciphertext.letters + ciphertext.n);
    std::vector<SixLetters> seeds;
    for (const std::vector<SixesCandidate>* list : {&sharper, &likely})
        for (const SixesCandidate& candidate : *list) {
            const SixLetters seed = six_letters_of(candidate.sixes);
            if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end()) seeds.push_back(seed);
        }
    PooledSearch search;
    search.count = stage.candidates;
    search.also = stage.probes;
    search.workers = stage.workers;
    search.searches = WIDE_SIXES_SEARCHES;
    const std::vector<PooledSixes> found = search_pooled_sixes(triples, {&letters}, seeds, search);
    std::vector<SixesCandidate> wide;
    for (const PooledSixes& result : found) {
        SixesCandidate candidate;
        std::copy(result.sixes, result.sixes + SIXES_LETTERS, candidate.sixes);
        candidate.position = result.positions.at(0);
        candidate.by_likelihood = true;
        wide.push_back(candidate);
    }
    return wide;
}

// The first `count` candidates of the lists: the wide search's best two, then the lists in
// turn. Each list is cut to `count` first, so that the first of a longer take are the same.
std::vector<SixesCandidate> order_sixes_candidates(const std::vector<const std::vector<SixesCandidate>*>& lists,
                                                   int count) {
    std::vector<std::vector<SixesCandidate>> cut;
    for (const std::vector<SixesCandidate>* list : lists)
        cut.emplace_back(list->begin(), list->begin() + std::min<std::ptrdiff_t>(list->size(), count));
    std::vector<SixesCandidate> ordered;
    // The wide search's second is taken before the others' firsts: on short messages it holds
    // the key's letters more often than they do.
    for (std::size_t k = 0; k < std::min(cut[0].size(), WIDE_LEAD); ++k) add_new_candidate(ordered, cut[0][k], count);
    for (const SixesCandidate& candidate : take_sixes_candidates_in_turn(cut, count))
        add_new_candidate(ordered, candidate, count);
    return ordered;
}

}  // namespace

bool run_sixes_stage(const SixesStage& stage, Ciphertext& ciphertext, std::vector<SixesCandidate>& candidates,
                     const Reporter& reporter, std::vector<SixesCandidate>* probes) {
    say(reporter, "Sixes hillclimb. Switch range %d to %d\n\n", 1, LAST_SIXES_POSITION);
    RandomSource random;
    seed_random_source(random, SIXES_SEED);
    next_random_index(random, ALPHABET_LETTERS);

    NgramTable table;
    if (!build_statistics(*stage.source, NgramForm::bigram, stage.statistics_path.c_str(), table, reporter))
        return false;
    if (!stage.message) {
        say_error(reporter, "Cannot open cipher file\n");
        return false;
    }
    if (!sixes_intake_of(*stage.message, stage.cipher_path, stage.report_path.c_str(), stage.source_path, ciphertext,
                         reporter))
        return false;

    std::int32_t high_score = 0;
    std::vector<PositionClimbs> climbs;
    climb_sixes_positions(ciphertext, table, 0, LAST_SIXES_POSITION - 1, random, stage.report_path.c_str(), high_score,
                          reporter, stage.workers.threads, &climbs);
    const int wanted = stage.candidates + std::max(stage.probes, 0);
    const std::vector<SixesCandidate> attack = pick_sixes_candidates(climbs, 1, wanted);
    auto model = std::make_unique<PairModel>();
    const SourceText& model_source = stage.model_source ? *stage.model_source : *stage.source;
    build_pair_model(model_source, *model);
    const std::vector<SixesCandidate> likely =
        likely_sixes_candidates(*model, ciphertext, climbs, std::max(wanted, TRIPLE_CLIMB_STARTS), stage.workers.threads);
    TripleModel triples;
    const std::vector<SixesCandidate> sharper =
        build_triple_model(model_source, triples)
            ? climb_sixes_by_triples(triples, ciphertext, likely, wanted, stage.workers.threads)
            : std::vector<SixesCandidate>();
    // The wide search is seeded with the triples' first `candidates` results, as without probes.
    const std::vector<SixesCandidate> seeds(
        sharper.begin(), sharper.begin() + std::min<std::ptrdiff_t>(sharper.size(), stage.candidates));
    const std::vector<SixesCandidate> wide = ciphertext.n < stage.wide_below && !triples.weight.empty()
                                                 ? wide_sixes_search(stage, triples, ciphertext, seeds, likely)
                                                 : std::vector<SixesCandidate>();
    const std::vector<const std::vector<SixesCandidate>*> lists = {&wide, &sharper, &likely, &attack};
    candidates = order_sixes_candidates(lists, stage.candidates);
    if (probes) {
        probes->clear();
        // A longer take begins with the candidates whenever they are all there (each list is cut
        // first), so the probes are what follows them.
        if (static_cast<int>(candidates.size()) == stage.candidates) {
            const std::vector<SixesCandidate> longer = order_sixes_candidates(lists, wanted);
            if (longer.size() > candidates.size())
                probes->assign(longer.begin() + static_cast<std::ptrdiff_t>(candidates.size()), longer.end());
        }
    }
    return true;
}

}  // namespace purple
