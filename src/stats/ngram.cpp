#include "stats/ngram.h"

#include <cmath>
#include <memory>

#include "stats/input_file.h"

namespace purple {

namespace {

int letter_index(int code) {
    return code - 'A';
}

struct FormText {
    const char* name;          // "bigram" / "trigram"
    int group_length;          // 2 / 3
    int entries;
};

FormText form_text(NgramForm form) {
    if (form == NgramForm::bigram) return {"bigram", 2, BIGRAM_ENTRIES};
    return {"trigram", 3, TRIGRAM_ENTRIES};
}

// Counts groups starting at 0..n-3 (bigrams) or 0..n-4 (trigrams): the last group is not counted.
void count_groups(const std::uint8_t* letters, int n, NgramForm form, std::vector<std::int32_t>& counts) {
    if (form == NgramForm::bigram) {
        for (int k = 0; k + 2 < n; ++k) ++counts[26 * letter_index(letters[k]) + letter_index(letters[k + 1])];
    } else {
        for (int k = 0; k + 3 < n; ++k)
            ++counts[676 * letter_index(letters[k]) + 26 * letter_index(letters[k + 1]) + letter_index(letters[k + 2])];
    }
}

// Writes one "%s  %4.2lf" line per nonzero entry in index order; returns the number of lines or -1.
int write_statistics_file(const NgramTable& table, const char* statistics_path) {
    std::FILE* out = std::fopen(statistics_path, "w+");
    if (!out) return -1;
    const FormText text = form_text(table.form);
    int lines = 0;
    for (int index = 0; index < text.entries; ++index) {
        if (table.weights[index] == 0) continue;
        char group[4] = {};
        int rest = index;
        for (int place = text.group_length - 1; place >= 0; --place) {
            group[place] = static_cast<char>('A' + rest % 26);
            rest /= 26;
        }
        std::fprintf(out, "%s  %4.2lf\n", group, table.weights[index] * 0.01);
        ++lines;
    }
    std::fclose(out);
    return lines;
}

}  // namespace

bool build_ngram_table(const char* source_path, NgramForm form, const char* statistics_path, NgramTable& table,
                       std::FILE* console) {
    const FormText text = form_text(form);
    std::unique_ptr<std::uint8_t[]> letters(new (std::nothrow) std::uint8_t[MAX_SOURCE_LETTERS]);
    if (!letters) {
        std::fputs("Unable to allocate memory for plain text file.\n", console);
        return false;
    }
    table.form = form;
    table.weights.assign(text.entries, 0);

    // Read-only: the source is never written.
    std::FILE* source = open_input_file(source_path);
    if (!source) {
        std::fputs("Cannot open bigram source file\n", console);
        return false;
    }
    std::fprintf(console, "Generating %s data...\n", text.name);
    const int n = read_source_letters(source, letters.get());
    std::fclose(source);

    count_groups(letters.get(), n, form, table.weights);
    for (std::int32_t& entry : table.weights) entry = weight_for_count(entry);

    const int lines = write_statistics_file(table, statistics_path);
    if (lines < 0) {
        std::fprintf(console, "Cannot create statistics file %s\n", statistics_path);
        return false;
    }
    std::fprintf(console, "   %d %ss found\n", lines, text.name);
    return true;
}

const char* statistics_file_name(NgramForm form) {
    return form == NgramForm::bigram ? "bicount.TXT" : "tricount.TXT";
}

std::int32_t weight_for_count(std::int64_t count) {
    if (count <= 0) return 0;
    return static_cast<std::int32_t>((std::log(static_cast<double>(count)) / std::log(2.0) + 1) * 100);
}

int read_source_letters(std::FILE* source, std::uint8_t* letters) {
    int n = 0;
    int byte;
    while (n < MAX_SOURCE_LETTERS && (byte = std::fgetc(source)) != EOF) {
        if (!is_ascii_letter(byte)) continue;
        letters[n++] = static_cast<std::uint8_t>(byte & ~0x20);
    }
    return n;
}

bool build_bigram_table(const char* source_path, NgramTable& table, std::FILE* console) {
    return build_ngram_table(source_path, NgramForm::bigram, statistics_file_name(NgramForm::bigram), table, console);
}

bool build_trigram_table(const char* source_path, NgramTable& table, std::FILE* console) {
    return build_ngram_table(source_path, NgramForm::trigram, statistics_file_name(NgramForm::trigram), table,
                             console);
}

std::int32_t score_bigrams(const std::uint8_t* text, std::int32_t n, const NgramTable& table) {
    const std::int32_t* weights = table.weights.data();
    std::int32_t sum = 0;
    for (std::int32_t k = 0; k + 2 < n; ++k) sum += weights[26 * (text[k] - 'A') + (text[k + 1] - 'A')];
    return sum / 100;
}

std::int32_t score_trigrams(const std::int32_t* text, std::int32_t n, const NgramTable& table) {
    const std::int32_t* weights = table.weights.data();
    std::int32_t sum = 0;
    for (std::int32_t k = 0; k + 2 < n; ++k)
        sum += weights[676 * (text[k] - 'A') + 26 * (text[k + 1] - 'A') + (text[k + 2] - 'A')];
    return sum / 100;
}

}  // namespace purple
