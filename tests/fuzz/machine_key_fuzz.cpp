// purple-machine's key parsing on arbitrary parts. The input is split at its first three
// zero bytes into the sixes letters, twenties letters, positions and motion.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/machine_key.h"
#include "fuzz_check.h"
#include "fuzz_key.h"

using namespace purple;

namespace {

std::string uppercase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool starts_with(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

bool shared_letter(const std::string& error) {
    const std::string tail = " is both a sixes and a twenties letter";
    return error.size() == 8 + tail.size() && starts_with(error, "letter ") && error[7] >= 'A' && error[7] <= 'Z' &&
           error.compare(8, tail.size(), tail) == 0;
}

// Every refusal names the part it is about.
bool names_a_part(const std::string& error, const KeyText& text) {
    return starts_with(error, "sixes letters '" + text.sixes + "': ") ||
           starts_with(error, "twenties letters '" + text.twenties + "': ") ||
           shared_letter(error) || starts_with(error, "positions '" + text.positions + "': ") ||
           error == "motion '" + text.motion + "': need three different digits 1-3 (fast, medium, slow switch)";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyText text;
    std::string* parts[] = {&text.sixes, &text.twenties, &text.positions, &text.motion};
    int part = 0;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0 && part < 3) ++part;
        else *parts[part] += static_cast<char>(data[k]);
    }

    MachineKey key;
    std::string error;
    if (!parse_key(text, key, error)) {
        FUZZ_REQUIRE(names_a_part(error, text));
        return 0;
    }
    check_key(key);
    // Written back, the key reads the same; the letters as given but uppercased, the motion as given.
    const KeyText written = key_text_of(key);
    FUZZ_REQUIRE(written.sixes == uppercase(text.sixes));
    FUZZ_REQUIRE(written.twenties == uppercase(text.twenties));
    FUZZ_REQUIRE(written.motion == text.motion);
    MachineKey again;
    FUZZ_REQUIRE(parse_key(written, again, error));
    FUZZ_REQUIRE(same_key(key, again));
    // Case does not matter to the letters.
    MachineKey lower;
    FUZZ_REQUIRE(parse_key(KeyText{lowercase(text.sixes), lowercase(text.twenties), text.positions, text.motion}, lower, error));
    FUZZ_REQUIRE(same_key(key, lower));
    return 0;
}
