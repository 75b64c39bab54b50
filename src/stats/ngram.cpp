#include "stats/ngram.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

namespace purple {

namespace {

int letter_index(int code) {
    return code - 'A';
}

int group_length(NgramForm form) {
    return form == NgramForm::bigram ? 2 : 3;
}

int entries(NgramForm form) {
    return form == NgramForm::bigram ? BIGRAM_ENTRIES : TRIGRAM_ENTRIES;
}

// One "%s  %4.2lf" line per nonzero weight, in index order; the number of lines, or -1.
int write_statistics_lines(const NgramTable& table, std::FILE* out) {
    const int length = group_length(table.form);
    int lines = 0;
    for (int index = 0; index < entries(table.form); ++index) {
        if (table.weights[static_cast<std::size_t>(index)] == 0) continue;
        char group[4] = {};
        int rest = index;
        for (int place = length - 1; place >= 0; --place) {
            group[place] = static_cast<char>('A' + rest % 26);
            rest /= 26;
        }
        if (std::fprintf(out, "%s  %4.2lf\n", group, table.weights[static_cast<std::size_t>(index)] * 0.01) < 0)
            return -1;
        ++lines;
    }
    return lines;
}

}  // namespace

void build_ngram_table(const SourceText& source, NgramForm form, NgramTable& table) {
    table.form = form;
    table.weights.assign(static_cast<std::size_t>(entries(form)), 0);
    const std::uint8_t* letters = source.letters.data();
    const int n = static_cast<int>(source.letters.size());
    std::vector<std::int32_t>& counts = table.weights;
    if (form == NgramForm::bigram) {
        for (int k = 0; k + 2 < n; ++k) ++counts[26 * letter_index(letters[k]) + letter_index(letters[k + 1])];
    } else {
        for (int k = 0; k + 3 < n; ++k)
            ++counts[676 * letter_index(letters[k]) + 26 * letter_index(letters[k + 1]) + letter_index(letters[k + 2])];
    }
    for (std::int32_t& entry : counts) entry = weight_for_count(entry);
}

int write_statistics_file(const NgramTable& table, const char* statistics_path) {
    // Written under a temporary name in the same folder, then renamed: two runs in one folder
    // never leave a torn file, and a failed write leaves the old one as it was.
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0 && attempt < 1000; ++attempt) {
        temporary = std::string(statistics_path) + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".tmp";
        descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) return -1;
    }
    std::FILE* out = descriptor < 0 ? nullptr : fdopen(descriptor, "w");
    if (!out) {
        if (descriptor >= 0) close(descriptor);
        if (descriptor >= 0) unlink(temporary.c_str());
        return -1;
    }
    const int lines = write_statistics_lines(table, out);
    const bool written = std::fclose(out) == 0 && lines >= 0;
    if (!written || std::rename(temporary.c_str(), statistics_path) != 0) {
        unlink(temporary.c_str());
        return -1;
    }
    return lines;
}

const char* form_name(NgramForm form) {
    return form == NgramForm::bigram ? "bigram" : "trigram";
}

const char* statistics_file_name(NgramForm form) {
    return form == NgramForm::bigram ? "bicount.TXT" : "tricount.TXT";
}

std::int32_t weight_for_count(std::int64_t count) {
    if (count <= 0) return 0;
    return static_cast<std::int32_t>((std::log(static_cast<double>(count)) / std::log(2.0) + 1) * 100);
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

double text_score_per_group(const SourceText& source, const NgramTable& trigrams) {
    const int n = static_cast<int>(source.letters.size());
    if (n < 3) return -1;
    std::vector<std::int32_t> codes(source.letters.begin(), source.letters.end());
    return static_cast<double>(score_trigrams(codes.data(), n, trigrams)) / (n - 2);
}

}  // namespace purple
