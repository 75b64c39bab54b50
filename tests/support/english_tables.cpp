#include "support/english_tables.h"

#include <memory>
#include <stdexcept>

#include "support/program_run.h"

namespace purple {

namespace {

std::unique_ptr<EnglishTables> build_english_tables() {
    auto tables = std::make_unique<EnglishTables>();
    tables->path = PURPLE_EXAMPLES "/sample_english.txt";
    if (read_source_text(tables->path.c_str(), MAX_SOURCE_LETTERS, tables->source) != SourceRead::ok)
        throw std::runtime_error("cannot read " + tables->path);
    build_ngram_table(tables->source, NgramForm::bigram, tables->bigrams);
    build_ngram_table(tables->source, NgramForm::trigram, tables->trigrams);
    build_pair_model(tables->source, tables->pairs);
    tables->score_per_group = text_score_per_group(tables->source, tables->trigrams);
    return tables;
}

}  // namespace

const EnglishTables& english_tables() {
    static const std::unique_ptr<EnglishTables> tables = build_english_tables();  // built once, thread-safe
    return *tables;
}

std::vector<PositionClimbs> sixes_attack_climbs(const Ciphertext& ciphertext) {
    ScratchFolder folder;
    RandomSource random;
    seed_random_source(random, SIXES_SEED);
    next_random_index(random, ALPHABET_LETTERS);
    std::int32_t high_score = 0;
    std::vector<PositionClimbs> climbs;
    climb_sixes_positions(ciphertext, english_tables().bigrams, 0, LAST_SIXES_POSITION - 1, random,
                          (folder.path / "report.txt").c_str(), high_score, quiet_reporter(), 2, &climbs);
    return climbs;
}

std::string english_letters() {
    const SourceText& source = english_tables().source;
    return std::string(source.letters.begin(), source.letters.end());
}

}  // namespace purple
