// The twenties attack, given the right sixes letters, position and motion, recovers the
// rest of the key of an English message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/program_run.h"

using namespace purple;

namespace {

// Keeps ASCII letters and clears bit 0x20 to make them uppercase: 'a' is 0x61 and becomes 0x41,
// 'A'.
std::string letters_of(const std::string& text) {
    std::string letters;
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += static_cast<char>(c & ~0x20);
    return letters;
}

// Enciphers a known text under a chosen key, runs the program with part of that key, and looks for
// the withheld part in the report: the order of the twenties and the positions of the second and
// third switches.
TEST(TwentiesRecoveryTest, FindsOrderAndPositionsFromSwitchOnePosition25) {
    const std::string sixes = "FTRZPY";
    const std::string twenties = "UQHNKELXCIODGAVSBJMW";
    LetterSets<std::uint8_t> key;
    for (int i = 0; i < SIXES_LETTERS; ++i) key.sixes[i] = static_cast<std::uint8_t>(sixes[i]);
    for (int i = 0; i < TWENTIES_LETTERS; ++i) key.twenties[i] = static_cast<std::uint8_t>(twenties[i]);
    MachineSettings settings;
    // Settings count positions from 0, while the command line and the report count from 1.
    settings.sixes_start = 20;          // shown as 21
    settings.twenties_start[0] = 24;    // 25
    settings.twenties_start[1] = 15;    // 16
    settings.twenties_start[2] = 13;    // 14
    settings.motion = Motion{0, 2, 1};  // 132

    const std::string plain = letters_of(read_file(fixture_path("../examples/message.txt"))).substr(0, 600);
    // Sized beforehand because encipher_text writes one output letter for each input letter into
    // this buffer.
    std::string cipher(plain.size(), ' ');
    encipher_text(settings, key, reinterpret_cast<const std::uint8_t*>(plain.data()), static_cast<int>(plain.size()),
                  reinterpret_cast<std::uint8_t*>(cipher.data()));

    ScratchFolder folder;
    write_file(folder / "c.txt", cipher);
    std::filesystem::copy_file(fixture_path("../examples/sample_english.txt"), folder / "english.txt");
    const ProgramResult run = run_climb({"-i", "c.txt", "-d", "english.txt", "-m", "132", "-v", sixes, "-s", "21", "-t", "25"},
        folder.path);
    ASSERT_EQ(run.status, 0);
    const std::string report = read_file(folder / "c_20.txt");
    // Records are appended as the score rises, so the last one in the file is the best.
    const std::size_t last = report.rfind("Score: ");
    // Has to stop the test here, as substr throws when given npos.
    ASSERT_NE(last, std::string::npos);
    const std::string best = report.substr(last);
    EXPECT_NE(best.find("Motion: 132 Alphabet: FTRZPY  " + twenties + "\n"), std::string::npos) << best;
    // 21 and 25 were given on the command line; 16 and 14 had to be found.
    EXPECT_NE(best.find("Switch positions: 21  25  16  14\n"), std::string::npos) << best;
}

}  // namespace
