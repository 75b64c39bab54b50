/*
 * Reduces a byte stream to uppercase letters and lays letters out for printing.
 */
#include "app/machine_text.h"

namespace purple {

std::string read_letters(std::FILE* stream, bool hyphen_as_a) {
    std::string letters;
    int byte;
    while ((byte = std::fgetc(stream)) != EOF) {
        if (byte == '-' && hyphen_as_a) byte = 'A';
        if (byte >= 'a' && byte <= 'z') byte = byte - 'a' + 'A';
        if (byte >= 'A' && byte <= 'Z') letters += static_cast<char>(byte);
    }
    return letters;
}

std::string format_letters(const std::string& letters, bool one_line) {
    if (letters.empty()) return "";
    if (one_line) return letters + "\n";
    constexpr std::size_t line_letters = GROUP_LETTERS * GROUPS_PER_LINE;
    std::string out;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        // Tested before the group break because a line end is also a group end: a blank goes
        // before letter index 5, but a line break alone before index 50.
        if (k > 0 && k % line_letters == 0) out += '\n';
        else if (k > 0 && k % GROUP_LETTERS == 0) out += ' ';
        out += letters[k];
    }
    return out + "\n";
}

}  // namespace purple
