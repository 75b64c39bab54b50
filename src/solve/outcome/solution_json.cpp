/*
 * Joins one solution into a JSON object by hand, one member to a line in a fixed order, and passes
 * the finished text to replace_file_whole. Text values go through json_string and numbers through
 * std::to_string; a new text member must do the same or a quote in it would break the object.
 */
#include "solve/outcome/solution_json.h"

#include <cstdio>

#include "solve/outcome/output_files.h"

namespace purple {

// Bytes from 0x80 up are copied unchanged, so the result is valid UTF-8 only if the text was.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, such a byte would be negative and wrongly pass the test for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            // Six characters and the terminating zero fit: a newline, byte 10, becomes a backslash
            // followed by u000a.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string solution_json(const Solution& solution) {
    const FullKey& key = solution.key;
    const std::string alphabet(reinterpret_cast<const char*>(key.alphabet), ALPHABET_LETTERS);
    const MachineSettings& settings = key.settings;
    std::string json = "{\n";
    json += "  \"cipher_file\": " + json_string(solution.cipher_path) + ",\n";
    json += "  \"stats_file\": " + json_string(solution.source_path) + ",\n";
    json += "  \"sixes\": " + json_string(alphabet.substr(0, SIXES_LETTERS)) + ",\n";
    json += "  \"twenties\": " + json_string(alphabet.substr(SIXES_LETTERS)) + ",\n";
    // Positions are stored from 0 and written from 1, the sixes switch first.
    json += "  \"positions\": [" + std::to_string(settings.sixes_start + 1) + ", " +
            std::to_string(settings.twenties_start[0] + 1) + ", " + std::to_string(settings.twenties_start[1] + 1) +
            ", " + std::to_string(settings.twenties_start[2] + 1) + "],\n";
    json += "  \"motion\": " + json_string(motion_digits(settings.motion)) + ",\n";
    json += "  \"key\": " + json_string(key_arguments(key)) + ",\n";
    json += "  \"score\": " + std::to_string(key.score) + ",\n";
    json += "  \"real_text_score\": " + std::to_string(solution.expected_score) + ",\n";
    json += "  \"status\": " + json_string(status_name(solution.status)) + ",\n";
    json += "  \"status_text\": " + json_string(status_text(solution.status, solution.min_verdict_letters)) + ",\n";
    json += "  \"evidence\": " + json_string(solution.evidence) + ",\n";
    json += "  \"message_letters\": " + std::to_string(solution.plaintext.size()) + ",\n";
    json += "  \"searched_letters\": " + std::to_string(solution.searched_letters) + ",\n";
    json += "  \"plaintext\": " + json_string(solution.plaintext) + ",\n";
    // The last member has no comma after it; one added below must bring its own.
    json += "  \"skeleton\": " + json_string(solution.skeleton) + "\n";
    return json + "}\n";
}

bool write_solution_json(const std::string& path, const Solution& solution) {
    return replace_file_whole(path, solution_json(solution));
}

}  // namespace purple
