// Reading the ciphertext, and the run report: its head and the new-best records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/reporter.h"
#include "machine/machine.h"

namespace purple {

constexpr int MAX_CIPHER_LETTERS = 3000;
constexpr int REPORT_LINE_BUFFER = 512;

// Cipher letters 'A'..'Z' in file order.
struct Ciphertext {
    std::uint8_t letters[MAX_CIPHER_LETTERS];
    std::int32_t n = 0;
};

// How often each letter occurs in the ciphertext, indexed by code - 'A'.
struct LetterCounts {
    std::int32_t counts[ALPHABET_LETTERS] = {};
};

// Reads letters from an open stream ("-" counts as "A") until end of file, MAX_CIPHER_LETTERS
// letters or MAX_CIPHER_FILE_BYTES bytes. Counts them when `counts` is given. True when the
// byte limit ended it with more of the stream unread.
bool read_ciphertext(std::FILE* cipher_stream, Ciphertext& ciphertext, LetterCounts* counts);

// The letters of a whole message, read as read_ciphertext reads them but past MAX_CIPHER_LETTERS,
// up to `max_letters` letters and MAX_CIPHER_FILE_BYTES bytes. False when the file cannot be opened.
constexpr int MAX_MESSAGE_LETTERS = 1000000;  // message_read_error says it as "1,000,000"
bool read_message_letters(const char* cipher_path, std::vector<std::uint8_t>& letters,
                          int max_letters = MAX_MESSAGE_LETTERS);

// A whole message or none: `too_long` past MAX_MESSAGE_LETTERS letters, `too_large` past
// MAX_CIPHER_FILE_BYTES bytes (both stop reading there), `letters` empty then.
enum class MessageRead { ok, cannot_open, too_long, too_large };
MessageRead read_whole_message(const char* cipher_path, std::vector<std::uint8_t>& letters);

// The console line for a message that read_whole_message refused: "The cipher file PATH holds ...".
std::string message_read_error(MessageRead result, const char* cipher_path);

// Letters in ascending order of count, equal counts alphabetical (a stable insertion sort).
void sort_letter_counts(const LetterCounts& counts, char letters[ALPHABET_LETTERS], std::int32_t sorted[ALPHABET_LETTERS]);

// Opens the cipher file, writes the report head and the letter-count block and reads the
// ciphertext. False after reporting its message when a file cannot be opened.
bool sixes_intake(const char* cipher_path, const char* report_path, const char* source_path, Ciphertext& ciphertext,
                  const Reporter& reporter);

// The first MAX_CIPHER_LETTERS of letters already read (codes 'A'..'Z') as the ciphertext.
void load_ciphertext(const std::vector<std::uint8_t>& message, Ciphertext& ciphertext);

// The same for letters already read: the first MAX_CIPHER_LETTERS of `message` become the
// ciphertext, and the report is written as sixes_intake writes it.
bool sixes_intake_of(const std::vector<std::uint8_t>& message, const char* cipher_path, const char* report_path,
                     const char* source_path, Ciphertext& ciphertext, const Reporter& reporter);

// The same for the twenties attack: head only. False after its message.
bool twenties_intake(const char* cipher_path, const char* report_path, const char* source_path,
                     Ciphertext& ciphertext, const Reporter& reporter);

// Writes a new report holding just the head that names the two inputs. False when it cannot.
bool write_report_head(const char* report_path, const char* cipher_path, const char* source_path);

// One new-best record of the twenties attack as its report holds it.
std::string twenties_record_text(std::int32_t score, const Motion& motion, const std::int32_t sixes[SIXES_LETTERS],
                                 const std::int32_t twenties[TWENTIES_LETTERS], int restart, int sixes_position_1based,
                                 const int twenties_positions_1based[TWENTIES_SWITCHES]);

// Append one new-best record and close the report again. False when the report cannot be opened.
bool append_sixes_record(const char* report_path, std::int32_t score, int sixes_position_1based,
                         const std::uint8_t sixes[SIXES_LETTERS]);
bool append_twenties_record(const char* report_path, std::int32_t score, const Motion& motion,
                            const std::int32_t sixes[SIXES_LETTERS], const std::int32_t twenties[TWENTIES_LETTERS],
                            int restart, int sixes_position_1based, const int twenties_positions_1based[TWENTIES_SWITCHES]);

// Printed when a record could not be appended; the search goes on.
constexpr const char* RECORD_WRITE_FAILED = "Cannot append to output file\n";

}  // namespace purple
