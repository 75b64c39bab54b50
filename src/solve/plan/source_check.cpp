#include "solve/plan/source_check.h"

namespace purple {

bool source_fit_for_solving(const char* source_path, const SourceText& source, const Reporter& reporter) {
    const int n = static_cast<int>(source.letters.size());
    if (n >= MIN_SOURCE_LETTERS) return true;
    say(reporter,
        "The statistics source %s holds %d letters: too few to weigh letter groups (purple-solve needs at least %d)\n",
        source_path, n, MIN_SOURCE_LETTERS);
    return false;
}

void read_model_source(const char* source_path, const SourceText& source, SourceText& model_source) {
    if (static_cast<int>(source.letters.size()) < MAX_SOURCE_LETTERS ||
        read_source_text(source_path, MAX_MODEL_LETTERS, model_source) != SourceRead::ok ||
        model_source.letters.size() < source.letters.size())
        model_source = source;
}

}  // namespace purple
