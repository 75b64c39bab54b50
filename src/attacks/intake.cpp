/*
 * Turns cipher files into runs of letters 'A' to 'Z' and writes the text reports of the attacks.
 * Files pass byte by byte through one filter, into either a fixed Ciphertext or a growing vector,
 * under a letter limit and a byte limit. The intake functions create a report with its head; the
 * append functions then reopen it for one record and close it again. A report has to be started
 * before its records are added, because starting one empties the file.
 */
#include "attacks/intake.h"

#include <algorithm>

#include "stats/input_file.h"

namespace purple {

namespace {

// Formats into the fixed line buffer and writes the line in one call.
template <typename... Args>
void write_report_line(std::FILE* report, const char* format, Args... args) {
    char line[REPORT_LINE_BUFFER];
    const int length = std::snprintf(line, sizeof line, format, args...);
    // snprintf returns the length the full text needs, not the length stored. A text of 600
    // characters returns 600 while the 512-byte buffer holds 511 and the ending zero, so the write
    // is held to 511.
    if (length > 0) std::fwrite(line, 1, static_cast<std::size_t>(length) < sizeof line ? length : sizeof line - 1, report);
}

// A report line as write_report_line writes it.
template <typename... Args>
std::string report_line_text(const char* format, Args... args) {
    char line[REPORT_LINE_BUFFER];
    const int length = std::snprintf(line, sizeof line, format, args...);
    // Catches the negative result of a formatting error before the cast below would turn it into a
    // huge size.
    if (length <= 0) return "";
    return std::string(line, static_cast<std::size_t>(length) < sizeof line ? length : sizeof line - 1);
}

void write_report_head(std::FILE* report, const char* cipher_path, const char* source_path) {
    write_report_line(report, "cipher file: %s\n", cipher_path);
    write_report_line(report, "stats. file: %s\n\n", source_path);
}

void write_letter_counts(std::FILE* report, const LetterCounts& counts) {
    char letters[ALPHABET_LETTERS];
    std::int32_t sorted[ALPHABET_LETTERS];
    // The block lists the rarest letter first, since the sort is ascending.
    sort_letter_counts(counts, letters, sorted);
    write_report_line(report, "%s", "Letter counts:\n");
    for (int i = 0; i < ALPHABET_LETTERS; ++i) {
        // The format takes a string, so the letter gets its own ending zero.
        const char letter[2] = {letters[i], '\0'};
        write_report_line(report, "%s  %d\n", letter, sorted[i]);
    }
    write_report_line(report, "%s", "\n");
}

// The cipher letter a byte of the cipher file stands for ('-' reads as 'A'), or 0 for none.
std::uint8_t cipher_code(int byte) {
    // The replacement has to come before the letter test, which decides whether the byte counts at
    // all. Clearing bit 0x20 then makes lower case upper: 'b' is 0x62 and becomes 0x42, 'B', while
    // 'B' stays as it is. The result 0 is free to mean no letter.
    if (byte == '-') byte = 'A';
    return is_ascii_letter(byte) ? static_cast<std::uint8_t>(byte & ~0x20) : 0;
}

void say_cipher_cut(const Reporter& reporter) {
    // Shifting by 20 divides by 1,048,576, so the message follows the constant when the limit
    // changes.
    say_error(reporter, "Read the first %ld MB of the cipher file only\n", MAX_CIPHER_FILE_BYTES >> 20);
}

// The sixes report's head and letter counts for the ciphertext read, and the console line.
bool write_sixes_report_head(const Ciphertext& ciphertext, const char* cipher_path, const char* report_path,
                             const char* source_path, const Reporter& reporter) {
    std::FILE* report = std::fopen(report_path, "w+");
    if (!report) {
        say_error(reporter, "Cannot open output file\n");
        return false;
    }
    write_report_head(report, cipher_path, source_path);
    LetterCounts counts;
    // Each letter must be a code from 'A' to 'Z'; another value would index outside the 26 counts.
    for (int t = 0; t < ciphertext.n; ++t) ++counts.counts[ciphertext.letters[t] - 'A'];
    write_letter_counts(report, counts);
    std::fclose(report);
    say(reporter, "%ld cipher characters read.\n\n", static_cast<long>(ciphertext.n));
    return true;
}

}  // namespace

bool read_ciphertext(std::FILE* cipher_stream, Ciphertext& ciphertext, LetterCounts* counts) {
    // The length starts over, but `counts` is only added to, so a caller that wants the counts of
    // this stream alone passes a fresh LetterCounts.
    ciphertext.n = 0;
    long bytes = 0;
    int byte;
    // Both limits are tested before fgetc, so the loop takes no byte from the stream once either
    // is reached.
    while (ciphertext.n < MAX_CIPHER_LETTERS && bytes < MAX_CIPHER_FILE_BYTES &&
           (byte = std::fgetc(cipher_stream)) != EOF) {
        // Skipped bytes count too, so a huge file with few letters still stops at the byte limit.
        ++bytes;
        const std::uint8_t code = cipher_code(byte);
        if (code == 0) continue;
        ciphertext.letters[ciphertext.n++] = code;
        if (counts) ++counts->counts[code - 'A'];
    }
    // A file that ends exactly at the byte limit was read whole, and only one more fgetc can tell
    // it from a longer one. Stopping at the letter limit gives false, even with more of the stream
    // unread.
    return ciphertext.n < MAX_CIPHER_LETTERS && bytes == MAX_CIPHER_FILE_BYTES && std::fgetc(cipher_stream) != EOF;
}

namespace {

// Reads up to `max_letters` letters and MAX_CIPHER_FILE_BYTES bytes of an open file. True when
// the byte limit ended it with more of the file unread.
bool read_letters(std::FILE* cipher, std::vector<std::uint8_t>& letters, std::size_t max_letters) {
    long bytes = 0;
    int byte;
    // The limit applies to the size of the vector, letters already in it included, which is why
    // both callers clear it first.
    while (letters.size() < max_letters && bytes < MAX_CIPHER_FILE_BYTES && (byte = std::fgetc(cipher)) != EOF) {
        ++bytes;
        if (const std::uint8_t code = cipher_code(byte)) letters.push_back(code);
    }
    return bytes == MAX_CIPHER_FILE_BYTES && std::fgetc(cipher) != EOF;
}

}  // namespace

bool read_message_letters(const char* cipher_path, std::vector<std::uint8_t>& letters, int max_letters) {
    letters.clear();
    std::FILE* cipher = open_input_file(cipher_path);
    if (!cipher) return false;
    // The result is dropped, so a message cut at either limit still counts as read. `max_letters`
    // must not be negative, as the cast would make it an enormous limit.
    read_letters(cipher, letters, static_cast<std::size_t>(max_letters));
    std::fclose(cipher);
    return true;
}

MessageRead read_whole_message(const char* cipher_path, std::vector<std::uint8_t>& letters) {
    letters.clear();
    std::FILE* cipher = open_input_file(cipher_path);
    if (!cipher) return MessageRead::cannot_open;
    // One letter past the limit tells a message that is too long from one that just fits.
    const bool more = read_letters(cipher, letters, MAX_MESSAGE_LETTERS + 1);
    std::fclose(cipher);
    // The letter test goes first, so a message over both limits is called too long. Exactly
    // 1,000,000 letters pass if the file ends within the byte limit; the 1,000,001st makes it too
    // long.
    const MessageRead result = letters.size() > MAX_MESSAGE_LETTERS ? MessageRead::too_long
                               : more                               ? MessageRead::too_large
                                                                    : MessageRead::ok;
    // Drops the partial letters, so a refused message cannot be taken for a short one.
    if (result != MessageRead::ok) letters.clear();
    return result;
}

std::string message_read_error(MessageRead result, const char* cipher_path) {
    const std::string name = cipher_path;
    switch (result) {
        case MessageRead::ok: return "";
        case MessageRead::cannot_open: return "Cannot open cipher file " + name;
        case MessageRead::too_long:
            return "The cipher file " + name + " holds more than 1,000,000 letters, the most a solve takes; give the "
                   "message in parts";
        case MessageRead::too_large:
            return "The cipher file " + name + " holds more than " + std::to_string(MAX_CIPHER_FILE_BYTES >> 20) +
                   " MB, the most read of a cipher file: not a message";
    }
    // Each enumerator returns inside the switch; this covers a value outside them.
    return "";
}

void sort_letter_counts(const LetterCounts& counts, char letters[ALPHABET_LETTERS], std::int32_t sorted[ALPHABET_LETTERS]) {
    for (int i = 0; i < ALPHABET_LETTERS; ++i) {
        letters[i] = static_cast<char>('A' + i);
        sorted[i] = counts.counts[i];
    }
    // Before each round the first j entries are in order, and entry j is moved down into its
    // place. Letters and counts shift together to stay paired.
    for (int j = 1; j < ALPHABET_LETTERS; ++j) {
        const std::int32_t count = sorted[j];
        const char letter = letters[j];
        int i = j - 1;
        // The strict comparison stops at an equal count, which keeps ties alphabetical. With A 5,
        // B 2, C 5, B moves below A and C stays behind A, giving B, A, C.
        for (; i >= 0 && sorted[i] > count; --i) {
            sorted[i + 1] = sorted[i];
            letters[i + 1] = letters[i];
        }
        sorted[i + 1] = count;
        letters[i + 1] = letter;
    }
}

bool sixes_intake(const char* cipher_path, const char* report_path, const char* source_path, Ciphertext& ciphertext,
                  const Reporter& reporter) {
    // The cipher file is opened before the report is created, so a wrong cipher path leaves an
    // existing report as it was.
    std::FILE* cipher = open_input_file(cipher_path);
    if (!cipher) {
        say_error(reporter, "Cannot open cipher file\n");
        return false;
    }
    // A cut at the byte limit is only announced; the run goes on with the letters read.
    if (read_ciphertext(cipher, ciphertext, nullptr)) say_cipher_cut(reporter);
    std::fclose(cipher);
    return write_sixes_report_head(ciphertext, cipher_path, report_path, source_path, reporter);
}

void load_ciphertext(const std::vector<std::uint8_t>& message, Ciphertext& ciphertext) {
    // The minimum is taken in size_t, before the narrowing to 32 bits. A message of 5000 letters
    // gives n = 3000, one of 40 gives 40, and an empty one gives 0 and copies nothing.
    ciphertext.n = static_cast<std::int32_t>(std::min<std::size_t>(message.size(), MAX_CIPHER_LETTERS));
    std::copy(message.begin(), message.begin() + ciphertext.n, ciphertext.letters);
}

bool sixes_intake_of(const std::vector<std::uint8_t>& message, const char* cipher_path, const char* report_path,
                     const char* source_path, Ciphertext& ciphertext, const Reporter& reporter) {
    // `cipher_path` only names the file in the report head here; nothing is opened or read from
    // it.
    load_ciphertext(message, ciphertext);
    return write_sixes_report_head(ciphertext, cipher_path, report_path, source_path, reporter);
}

bool twenties_intake(const char* cipher_path, const char* report_path, const char* source_path,
                     Ciphertext& ciphertext, const Reporter& reporter) {
    std::FILE* cipher = open_input_file(cipher_path);
    if (!cipher) {
        say_error(reporter, "Cannot open input file\n");
        return false;
    }
    if (!write_report_head(report_path, cipher_path, source_path)) {
        // The cipher stream is already open at this point, so this exit has to close it.
        std::fclose(cipher);
        say_error(reporter, "Cannot open output file\n");
        return false;
    }
    if (read_ciphertext(cipher, ciphertext, nullptr)) say_cipher_cut(reporter);
    std::fclose(cipher);
    say(reporter, "%ld cipher characters read.\n\n", static_cast<long>(ciphertext.n));
    return true;
}

bool write_report_head(const char* report_path, const char* cipher_path, const char* source_path) {
    std::FILE* report = std::fopen(report_path, "w+");
    if (!report) return false;
    write_report_head(report, cipher_path, source_path);
    // Buffered text may reach the disk only at the close, so the result of fclose is what shows a
    // failed write.
    return std::fclose(report) == 0;
}

bool append_sixes_record(const char* report_path, std::int32_t score, int sixes_position_1based,
                         const std::uint8_t sixes[SIXES_LETTERS]) {
    // Mode "a+" adds at the end of the file, which keeps the head and earlier records in place.
    std::FILE* report = std::fopen(report_path, "a+");
    if (!report) return false;
    // The extra zeroed element ends the six letters as a string for %s.
    char letters[SIXES_LETTERS + 1] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) letters[i] = static_cast<char>(sixes[i]);
    write_report_line(report, "Score: %ld six posn: %02d six alphabet: %s\n", static_cast<long>(score),
                      sixes_position_1based, letters);
    return std::fclose(report) == 0;
}

std::string twenties_record_text(std::int32_t score, const Motion& motion, const std::int32_t sixes[SIXES_LETTERS],
                                 const std::int32_t twenties[TWENTIES_LETTERS], int restart, int sixes_position_1based,
                                 const int twenties_positions_1based[TWENTIES_SWITCHES]) {
    char six_text[SIXES_LETTERS + 1] = {};
    char twenty_text[TWENTIES_LETTERS + 1] = {};
    for (int i = 0; i < SIXES_LETTERS; ++i) six_text[i] = static_cast<char>(sixes[i]);
    for (int i = 0; i < TWENTIES_LETTERS; ++i) twenty_text[i] = static_cast<char>(twenties[i]);
    // Motion holds switch numbers from 0, so fast 0, medium 2, slow 1 prints as 132. The switch
    // positions arrive counted from 1 and are printed unchanged.
    return report_line_text("Score: %ld Motion: %d%d%d Alphabet: %s  %s\n", static_cast<long>(score), motion.fast + 1,
                            motion.medium + 1, motion.slow + 1, six_text, twenty_text) +
           report_line_text("Restart:  %d   Switch positions: %02d  %02d  %02d  %02d\n\n", restart,
                            sixes_position_1based, twenties_positions_1based[0], twenties_positions_1based[1],
                            twenties_positions_1based[2]);
}

bool append_twenties_record(const char* report_path, std::int32_t score, const Motion& motion,
                            const std::int32_t sixes[SIXES_LETTERS], const std::int32_t twenties[TWENTIES_LETTERS],
                            int restart, int sixes_position_1based, const int twenties_positions_1based[TWENTIES_SWITCHES]) {
    std::FILE* report = std::fopen(report_path, "a+");
    if (!report) return false;
    const std::string text = twenties_record_text(score, motion, sixes, twenties, restart, sixes_position_1based,
                                                  twenties_positions_1based);
    std::fwrite(text.data(), 1, text.size(), report);
    return std::fclose(report) == 0;
}

}  // namespace purple
