#include "attacks/statistics.h"

#include "stats/input_file.h"

namespace purple {

bool build_statistics(const SourceText& source, NgramForm form, const char* statistics_path, NgramTable& table,
                      const Reporter& reporter) {
    say(reporter, "Generating %s data...\n", form_name(form));
    build_ngram_table(source, form, table);
    const int lines = write_statistics_file(table, statistics_path);
    if (lines < 0) {
        say_error(reporter, "Cannot create statistics file %s\n", statistics_path);
        return false;
    }
    say(reporter, "   %d %ss found\n", lines, form_name(form));
    return true;
}

bool read_attack_source(const char* source_path, SourceText& source, const Reporter& reporter) {
    switch (read_source_text(source_path, MAX_SOURCE_LETTERS, source)) {
        case SourceRead::ok: return true;
        case SourceRead::no_memory: say_error(reporter, "Unable to allocate memory for plain text file.\n"); return false;
        case SourceRead::cannot_open: say_error(reporter, "Cannot open bigram source file\n"); return false;
    }
    return false;
}

bool build_statistics_from_file(const char* source_path, NgramForm form, const char* statistics_path,
                                NgramTable& table, const Reporter& reporter) {
    SourceText source;
    if (!read_attack_source(source_path, source, reporter)) return false;
    if (source.cut) say_error(reporter, "Read the first %ld MB of the source file only\n", MAX_SOURCE_FILE_BYTES >> 20);
    return build_statistics(source, form, statistics_path, table, reporter);
}

bool build_bigram_table(const char* source_path, NgramTable& table, const Reporter& reporter) {
    return build_statistics_from_file(source_path, NgramForm::bigram, statistics_file_name(NgramForm::bigram), table,
                                      reporter);
}

bool build_trigram_table(const char* source_path, NgramTable& table, const Reporter& reporter) {
    return build_statistics_from_file(source_path, NgramForm::trigram, statistics_file_name(NgramForm::trigram), table,
                                      reporter);
}

}  // namespace purple
