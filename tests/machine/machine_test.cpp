// Stepping, decipherment in both code widths, and encipherment as its inverse.
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace purple;

namespace {

constexpr const char* PLAIN_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr Motion MOTION_123{0, 1, 2};  // switch 1 fast, switch 2 medium, switch 3 slow
constexpr std::uint8_t OUTSIDE_BOTH_SETS = '*';
// Not a letter, so an untouched last element cannot be mistaken for deciphered text.
constexpr char SENTINEL = '#';

// Takes 0-based start positions, with the twenties starts in switch order (switch 1 first), not in
// the order fast, medium, slow.
MachineSettings settings_of(int sixes_start, std::array<int, 3> twenties_start, Motion motion) {
    MachineSettings settings;
    settings.sixes_start = sixes_start;
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) settings.twenties_start[s] = twenties_start[s];
    settings.motion = motion;
    return settings;
}

// The first six letters of the alphabet are the sixes and the other twenty the twenties, each in
// contact order. With PLAIN_ALPHABET the sixes are A to F, and G is contact 1 of the twenties.
LetterSets<std::int32_t> letter_sets_of(const std::string& alphabet) {
    LetterSets<std::int32_t> letters;
    for (int i = 0; i < SIXES_LETTERS; ++i) letters.sixes[i] = alphabet[i];
    for (int i = 0; i < TWENTIES_LETTERS; ++i) letters.twenties[i] = alphabet[SIXES_LETTERS + i];
    return letters;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::int32_t> codes_of(const std::string& text) {
    return std::vector<std::int32_t>(text.begin(), text.end());
}

// Output buffers are one letter longer than the text, so that a write past code n - 1 shows.
std::vector<std::int32_t> decipher_32(const MachineSettings& settings, const std::string& alphabet,
                                      const std::vector<std::int32_t>& cipher) {
    // The result keeps the extra element, so callers compare it with the expected text plus the
    // sentinel. A missing last letter and a write past the end then both show up as a difference.
    std::vector<std::int32_t> plain(cipher.size() + 1, SENTINEL);
    decipher_text(settings, letter_sets_of(alphabet), cipher.data(), static_cast<int>(cipher.size()), plain.data());
    return plain;
}

std::vector<std::uint8_t> decipher_8(const MachineSettings& settings, const std::string& alphabet,
                                     const std::vector<std::uint8_t>& cipher) {
    std::vector<std::uint8_t> plain(cipher.size() + 1, SENTINEL);
    // The byte form of decipher_text takes the 26 letters in one run, not split into sets, so the
    // copy has to live until the call returns.
    const std::vector<std::uint8_t> alphabet_codes = bytes_of(alphabet);
    decipher_text(settings, alphabet_codes.data(), cipher.data(), static_cast<int>(cipher.size()), plain.data());
    return plain;
}

std::string with_sentinel(const std::string& text) {
    return text + SENTINEL;
}

struct DecipherCase {
    const char* name;
    int sixes_start;
    std::array<int, 3> twenties_start;
    const char* cipher;
    const char* plain;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecipherCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DecipherCase& c, std::ostream* out) { *out << c.name; }

class WorkedDecipherTest : public testing::TestWithParam<DecipherCase> {};

// Each case is checked three ways: deciphered as bytes, deciphered as 32-bit codes, and its plain
// text enciphered back from the same start settings. The functions take the settings as const, so
// one object serves all the calls.
TEST_P(WorkedDecipherTest, BothWidthsDecipherAndEncipherBack) {
    const DecipherCase& c = GetParam();
    const MachineSettings settings = settings_of(c.sixes_start, c.twenties_start, MOTION_123);

    EXPECT_EQ(decipher_8(settings, PLAIN_ALPHABET, bytes_of(c.cipher)), bytes_of(with_sentinel(c.plain)));
    EXPECT_EQ(decipher_32(settings, PLAIN_ALPHABET, codes_of(c.cipher)), codes_of(with_sentinel(c.plain)));

    const std::vector<std::int32_t> plain = codes_of(c.plain);
    std::vector<std::int32_t> cipher(plain.size() + 1, SENTINEL);
    encipher_text(settings, letter_sets_of(PLAIN_ALPHABET), plain.data(), static_cast<int>(plain.size()), cipher.data());
    EXPECT_EQ(cipher, codes_of(with_sentinel(c.cipher)));
}

// The first T of "FastSwitchSteps" can be followed by hand: G is contact 1 of the twenties, the
// switches at positions 1, 1, 1 lead it to contact 14, and the 14th letter from G is T. "AG" gives
// V for its G, the second letter of that same run, because a sixes letter steps the switches too.
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    SixesABCDEF, WorkedDecipherTest,
    testing::Values(DecipherCase{"SixesPathOnly", 0, {0, 0, 0}, "AAAAAA", "BFADCB"},
                    DecipherCase{"FastSwitchSteps", 0, {0, 0, 0}, "GGGGGG", "TVSZNO"},
                    DecipherCase{"SecondLetterAfterOneStep", 0, {0, 0, 0}, "AG", "BV"},
                    DecipherCase{"MediumAndSlowStep", 20, {3, 24, 9}, "GGGGGGGG", "TLQMRYIH"},
                    DecipherCase{"EmptyText", 0, {0, 0, 0}, "", ""}),
    [](const testing::TestParamInfo<DecipherCase>& info) { return std::string(info.param.name); });

// The G in third place deciphers to S, the third letter of the "FastSwitchSteps" run, which shows
// that the unknown code still used up a step. Had it not, the result would be V. In the byte width
// -1 is stored as 0xFF.
TEST(DecipherText, CodeOutsideBothSetsGivesMinusOneAndStillSteps) {
    const MachineSettings settings = settings_of(0, {0, 0, 0}, MOTION_123);
    const std::string cipher = {'A', static_cast<char>(OUTSIDE_BOTH_SETS), 'G'};

    EXPECT_EQ(decipher_32(settings, PLAIN_ALPHABET, codes_of(cipher)),
              (std::vector<std::int32_t>{'B', -1, 'S', SENTINEL}));
    EXPECT_EQ(decipher_8(settings, PLAIN_ALPHABET, bytes_of(cipher)),
              (std::vector<std::uint8_t>{'B', 0xFF, 'S', SENTINEL}));

    const MachineState state = load_machine_state(settings);
    EXPECT_EQ(encipher_letter(state, letter_sets_of(PLAIN_ALPHABET), std::int32_t{OUTSIDE_BOTH_SETS}), -1);
}

// The two positions have the same wiring row, so the start of the sixes switch cannot be told
// apart from a single letter there. The states hold 0-based positions, hence 4 and 7.
TEST(DecipherLetter, SixesPositions5And8DecipherAlike) {
    const LetterSets<std::int32_t> letters = letter_sets_of(PLAIN_ALPHABET);
    MachineState at_5, at_8;
    at_5.sixes_position = 4;
    at_8.sixes_position = 7;
    for (const std::int32_t letter : letters.sixes)
        EXPECT_EQ(decipher_letter(at_5, letters, letter), decipher_letter(at_8, letters, letter)) << char(letter);
}

// Positions 0-based; `steps` calls of step_switches from the state before.
struct StepCase {
    const char* name;
    Motion motion;
    int sixes_before;
    std::array<int, 3> twenties_before;
    int steps;
    int sixes_after;
    std::array<int, 3> twenties_after;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class StepSwitchesTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepSwitchesTest, MovesSixesAndExactlyOneTwentiesSwitch) {
    const StepCase& c = GetParam();
    MachineState state = load_machine_state(settings_of(c.sixes_before, c.twenties_before, c.motion));
    // A case with several steps checks only the state after the last one, so two errors that
    // cancel out within the run would not show.
    for (int k = 0; k < c.steps; ++k) step_switches(state);
    EXPECT_EQ(state.sixes_position, c.sixes_after);
    // The state holds a built-in array, which would not compare by value; std::to_array copies it
    // into a std::array that does.
    EXPECT_EQ(std::to_array(state.twenties_position), c.twenties_after);
}

// Which twenties switch moves depends on the positions before the step. With the sixes at 24 the
// medium one moves; with the sixes at 23 and the medium at 24 the slow one moves; otherwise the
// fast one does. The case names count positions from 1, so "Sixes25" is 24 here. In the eight-step
// run from 20, {3, 24, 9}, the slow switch goes to 10 at sixes 23, the medium wraps to 0 at 24,
// and the other six steps take the fast switch from 3 to 9.
INSTANTIATE_TEST_SUITE_P(
    Rules, StepSwitchesTest,
    testing::Values(
        StepCase{"FastSteps", MOTION_123, 0, {0, 0, 0}, 1, 1, {1, 0, 0}},
        StepCase{"FastWraps", MOTION_123, 22, {24, 24, 24}, 1, 23, {0, 24, 24}},
        StepCase{"Sixes25StepsMedium", MOTION_123, 24, {5, 7, 9}, 1, 0, {5, 8, 9}},
        StepCase{"Sixes25MediumWrapsSlowStays", MOTION_123, 24, {5, 24, 9}, 1, 0, {5, 0, 9}},
        StepCase{"Sixes24Medium25StepsSlow", MOTION_123, 23, {5, 24, 9}, 1, 24, {5, 24, 10}},
        StepCase{"SlowWraps", MOTION_123, 23, {3, 24, 24}, 1, 24, {3, 24, 0}},
        StepCase{"Sixes24MediumNot25StepsFast", MOTION_123, 23, {5, 23, 9}, 1, 24, {6, 23, 9}},
        StepCase{"Fast25Sixes24MediumNot25", MOTION_123, 23, {24, 0, 0}, 1, 24, {0, 0, 0}},
        // Motion 312: switch 3 fast, switch 1 medium, switch 2 slow.
        StepCase{"Motion312Fast", Motion{2, 0, 1}, 5, {1, 2, 3}, 1, 6, {1, 2, 4}},
        StepCase{"Motion312Medium", Motion{2, 0, 1}, 24, {1, 2, 3}, 1, 0, {2, 2, 3}},
        StepCase{"Motion312Slow", Motion{2, 0, 1}, 23, {24, 2, 3}, 1, 24, {24, 3, 3}},
        // The run of the worked example that deciphers to TLQMRYIH.
        StepCase{"EightStepsThroughSlowAndMedium", MOTION_123, 20, {3, 24, 9}, 8, 3, {9, 0, 10}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Random keys: enciphering then deciphering gives the text back, and both code widths agree.
TEST(MachineRoundTrip, RandomKeysAndLengths) {
    // The fixed seed makes a failing trial come up again on the next run with the same standard
    // library.
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> position(0, SWITCH_POSITIONS - 1);
    // Length 0 is included, and 1500 letters take the sixes switch through 60 full turns, so
    // medium and slow steps occur as well.
    std::uniform_int_distribution<int> length(0, 1500);
    std::uniform_int_distribution<int> letter('A', 'Z');
    for (int trial = 0; trial < 200; ++trial) {
        std::string alphabet = PLAIN_ALPHABET;
        std::shuffle(alphabet.begin(), alphabet.end(), random);
        // Shuffling 0, 1, 2 keeps the three roles on different switches, which a motion needs.
        std::array<int, 3> roles = {0, 1, 2};
        std::shuffle(roles.begin(), roles.end(), random);
        const MachineSettings settings = settings_of(position(random), {position(random), position(random), position(random)},
                                                     Motion{roles[0], roles[1], roles[2]});
        std::string plain_text(length(random), ' ');
        for (char& c : plain_text) c = static_cast<char>(letter(random));
        SCOPED_TRACE("trial " + std::to_string(trial) + ", alphabet " + alphabet + ", " +
                     std::to_string(plain_text.size()) + " letters");

        const std::vector<std::int32_t> plain = codes_of(plain_text);
        const int n = static_cast<int>(plain.size());
        std::vector<std::int32_t> cipher(n);
        encipher_text(settings, letter_sets_of(alphabet), plain.data(), n, cipher.data());
        // A code of -1 would mean that a letter was found in neither set. The trial stops here,
        // since deciphering such a text would only add misleading failures.
        ASSERT_TRUE(std::all_of(cipher.begin(), cipher.end(), [](std::int32_t c) { return c >= 'A' && c <= 'Z'; }));

        const std::vector<std::uint8_t> plain_bytes = bytes_of(plain_text);
        std::vector<std::uint8_t> cipher_bytes(n);
        const LetterSets<std::uint8_t> byte_letters = split_alphabet(bytes_of(alphabet).data());
        encipher_text(settings, byte_letters, plain_bytes.data(), n, cipher_bytes.data());
        // The bytes are widened to 32 bits before comparing, so both widths must give the same
        // cipher text, not merely texts that each decipher correctly.
        ASSERT_EQ(std::vector<std::int32_t>(cipher_bytes.begin(), cipher_bytes.end()), cipher);

        EXPECT_EQ(decipher_32(settings, alphabet, cipher), codes_of(with_sentinel(plain_text)));
        EXPECT_EQ(decipher_8(settings, alphabet, cipher_bytes), bytes_of(with_sentinel(plain_text)));
    }
}

}  // namespace
