// The statistics step of both attacks, with its console lines: the weight table of the sample
// and the statistics file that lists it.
#pragma once

#include "engine/reporter.h"
#include "stats/ngram.h"
#include "stats/source_text.h"

namespace purple {

// Builds the table from letters already read, writes it to `statistics_path` and reports
// "Generating ... data..." and how many groups were found. On failure it reports one line and
// returns false; the caller ends the run with status 1.
bool build_statistics(const SourceText& source, NgramForm form, const char* statistics_path, NgramTable& table,
                      const Reporter& reporter);

// The same from the sample file (its first MAX_SOURCE_LETTERS letters), as the attacks run it.
bool build_statistics_from_file(const char* source_path, NgramForm form, const char* statistics_path,
                                NgramTable& table, const Reporter& reporter);

// The attacks' builds: "bicount.TXT" or "tricount.TXT" in the working folder.
bool build_bigram_table(const char* source_path, NgramTable& table, const Reporter& reporter);
bool build_trigram_table(const char* source_path, NgramTable& table, const Reporter& reporter);

// Reads the sample for the attacks, reporting why when it cannot be read.
bool read_attack_source(const char* source_path, SourceText& source, const Reporter& reporter);

}  // namespace purple
