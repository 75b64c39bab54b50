// The text and JSON of the solution file.
#include <gtest/gtest.h>

#include <string>
#include "solve/outcome/solution.h"
#include "solve/outcome/solution_json.h"
#include "support/full_keys.h"

using namespace purple;

namespace {

// Builds a solution by hand, enciphers a known text under its key and deciphers it again, so the
// plaintext block comes out right only if both directions agree on the key. The whole text is
// compared, so a changed label, blank line or line break fails here.
TEST(SolutionTextTest, KeyAsPurpleMachineTakesItAndPlaintextInGroups) {
    Solution solution;
    solution.cipher_path = "dir/msg.txt";
    solution.source_path = "english.txt";
    // The motion is held counted from 0 and written counted from 1: 2, 0, 1 comes out as 312. The
    // positions are written as they are held.
    solution.key = make_key("KEMUBC", "RDLVGAQPXNSZTOYHIWFJ", 25, 2, 8, 2, Motion{2, 0, 1});
    solution.key.score = 2109;
    solution.expected_score = 2400;
    solution.status = SolveStatus::stopped;
    auto ciphertext = std::make_unique<Ciphertext>();
    const std::string plain = "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGANDTHENSOMEMORELETTERSX";  // 58 letters
    LetterSets<std::uint8_t> letters = split_alphabet(solution.key.alphabet);
    encipher_text(solution.key.settings, letters, reinterpret_cast<const std::uint8_t*>(plain.data()),
                  static_cast<int>(plain.size()), ciphertext->letters);
    // encipher_text gets only a pointer to the letters and cannot set the count, so it must be set
    // here before decipher_key reads the ciphertext.
    ciphertext->n = static_cast<std::int32_t>(plain.size());

    solution.plaintext = decipher_key(solution.key, *ciphertext);
    // Equal to the message's 58 letters, so no "letters:" line is expected. The evidence is still
    // empty, and its line is left out too.
    solution.searched_letters = ciphertext->n;
    // The plaintext is written in groups of five, ten to a line: 50 letters fill the first line
    // and the last 8 make LETTE and RSX.
    EXPECT_EQ(solution_text(solution),
              "cipher file: dir/msg.txt\n"
              "stats. file: english.txt\n"
              "\n"
              "key: --sixes KEMUBC --twenties RDLVGAQPXNSZTOYHIWFJ --positions 25,2,8,2 --motion 312\n"
              "score: 2109 (real text of this length: about 2400)\n"
              "status: stopped: the best key found before the stop\n"
              "\n"
              "plaintext:\n"
              "THEQU ICKBR OWNFO XJUMP SOVER THELA ZYDOG ANDTH ENSOM EMORE\n"
              "LETTE RSX\n");
    // A message longer than the search's share says so above the whole plaintext, after the
    // status's evidence.
    solution.searched_letters = 50;
    solution.evidence = "its crib holds";
    const std::string text = solution_text(solution);
    EXPECT_NE(text.find("status: stopped: the best key found before the stop\n"
                        "evidence: its crib holds\n"
                        "letters: the message has 58; the search used the first 50, the key deciphers them all\n\n"
                        "plaintext:\n"),
              std::string::npos);
}

// No cipher is enciphered here: the key and a five-letter plaintext are enough, since the test is
// about field order, number formats and escaping.
TEST(SolutionJsonTest, FieldsAndEscapes) {
    Solution solution;
    solution.cipher_path = "dir/\"odd\\name\".txt";
    solution.source_path = std::string("tab\there");
    solution.key = make_key("KEMUBC", "RDLVGAQPXNSZTOYHIWFJ", 25, 2, 8, 2, Motion{2, 0, 1});
    solution.key.score = 2109;
    solution.expected_score = 2400;
    solution.status = SolveStatus::not_solved;
    solution.evidence = "score 2109; \"measured\"";
    solution.plaintext = "ABCDE";
    solution.searched_letters = 5;
    // With no skeleton supplied, the field is still written, as an empty string, so the set of
    // fields stays the same.
    EXPECT_EQ(solution_json(solution),
              "{\n"
              "  \"cipher_file\": \"dir/\\\"odd\\\\name\\\".txt\",\n"
              "  \"stats_file\": \"tab\\u0009here\",\n"
              "  \"sixes\": \"KEMUBC\",\n"
              "  \"twenties\": \"RDLVGAQPXNSZTOYHIWFJ\",\n"
              "  \"positions\": [25, 2, 8, 2],\n"
              "  \"motion\": \"312\",\n"
              "  \"key\": \"--sixes KEMUBC --twenties RDLVGAQPXNSZTOYHIWFJ --positions 25,2,8,2 --motion 312\",\n"
              "  \"score\": 2109,\n"
              "  \"real_text_score\": 2400,\n"
              "  \"status\": \"not_solved\",\n"
              "  \"status_text\": \"not solved: the plaintext does not read as text\",\n"
              "  \"evidence\": \"score 2109; \\\"measured\\\"\",\n"
              "  \"message_letters\": 5,\n"
              "  \"searched_letters\": 5,\n"
              "  \"plaintext\": \"ABCDE\",\n"
              "  \"skeleton\": \"\"\n"
              "}\n");
}

}  // namespace
