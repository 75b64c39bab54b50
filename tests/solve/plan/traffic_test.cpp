// The traffic file: what each line may say, and the line number of the first thing wrong.
#include "solve/plan/traffic.h"

#include <gtest/gtest.h>

#include <string>

using namespace purple;

namespace {

TEST(TrafficFileTest, ReadsWhatEachLineKnows) {
    const std::string text =
        "# cipher file     positions     motion   crib\n"
        "msg_0912.txt      13,1,24,6     132\n"
        "\n"
        "msg_0913.txt                             FROMTHEMINISTER@1  stop@?   # two cribs\n"
        "  msg_0914.txt\n"
        "/abs/m.txt 312\n";
    TrafficDay day;
    std::string error;
    ASSERT_TRUE(parse_traffic(text, "day.txt", "in", day, error)) << error;
    ASSERT_EQ(day.messages.size(), 4u);
    const TrafficMessage& first = day.messages[0];
    // The folder argument is put before a relative name only; the absolute path of the last
    // message comes back unchanged.
    EXPECT_EQ(first.file_path, "in/msg_0912.txt");
    EXPECT_EQ(first.line, 2);
    EXPECT_TRUE(first.positions_known && first.motion_known);
    // Settings are written from 1 and kept from 0. The line's 13,1,24,6 gives a sixes start of 12
    // and a third switch start of 5, and the middle digit of motion 132 gives medium switch 2.
    EXPECT_EQ(first.settings.sixes_start, 12);
    EXPECT_EQ(first.settings.twenties_start[2], 5);
    EXPECT_EQ(first.settings.motion.medium, 2);
    const TrafficMessage& second = day.messages[1];
    EXPECT_FALSE(second.positions_known || second.motion_known);
    ASSERT_EQ(second.cribs.size(), 2u);
    EXPECT_EQ(second.cribs[0].text, "FROMTHEMINISTER");
    // Unlike the settings, a crib's place keeps its written numbering from 1.
    EXPECT_EQ(second.cribs[0].position, 1);
    EXPECT_EQ(second.cribs[1].text, "STOP");
    EXPECT_EQ(second.cribs[1].position, UNKNOWN_CRIB_PLACE);
    EXPECT_EQ(day.messages[2].line, 5);
    EXPECT_EQ(day.messages[3].file_path, "/abs/m.txt");
    EXPECT_TRUE(day.messages[3].motion_known && !day.messages[3].positions_known);
}

TEST(TrafficFileTest, RefusesTheFirstBadLineByNumber) {
    // The whole message is compared, so wording and line number are both fixed here. The first
    // case has a good line before the bad one to show that the number is not just 1. The repeated
    // file is caught though one name has "./" before it, and a text without messages has no line
    // to blame, so its error gives only the file name.
    const std::pair<const char*, const char*> cases[] = {
        {"a.txt\nb.txt 13,1,26,6\n", "day.txt:2: positions '13,1,26,6': 26 is outside 1-25"},
        {"a.txt 1,2,3\n", "day.txt:1: positions '1,2,3': need 4 positions (sixes, switch 1, switch 2, switch 3), got 3"},
        {"a.txt 134\n", "day.txt:1: motion '134': need three different digits 1-3 (fast, medium, slow switch)"},
        {"a.txt 132 213\n", "day.txt:1: motion given twice"},
        {"a.txt 1,1,1,1 2,2,2,2\n", "day.txt:1: positions given twice"},
        {"a.txt\n# b.txt\n./a.txt\n", "day.txt:3: ./a.txt is named twice (first on line 1)"},
        {"a.txt SOON\n", "day.txt:1: 'SOON' is neither positions (S,A,B,C), a motion (three digits) nor a crib (TEXT@POS)"},
        {"a.txt TH3M@4\n", "day.txt:1: crib 'TH3M@4': '3' is not a letter"},
        {"a.txt THEM@0\n", "day.txt:1: crib 'THEM@0': the place after '@' must be a number from 1, or ?"},
        {"a.txt @4\n", "day.txt:1: crib '@4': no letters before '@'"},
        {"a.txt THEM@x\n", "day.txt:1: crib 'THEM@x': the place after '@' must be a number from 1, or ?"},
        {"# nothing\n\n", "day.txt: no messages"},
    };
    for (const auto& [text, expected] : cases) {
        TrafficDay day;
        std::string error;
        EXPECT_FALSE(parse_traffic(text, "day.txt", "", day, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

TEST(TrafficFileTest, CribsMustFitTheirMessage) {
    TrafficMessage message;
    message.cipher_path = "m.txt";
    message.line = 4;
    // ABCDE at place 6 covers letters 6 to 10, so 10 letters is the shortest message that holds
    // it. The second crib has no place but is 10 letters long and also just fits. At 9 letters
    // neither fits, and the error names the first.
    message.cribs = {{"ABCDE", 6}, {"ABCDEFGHIJ", UNKNOWN_CRIB_PLACE}};
    std::string error;
    EXPECT_TRUE(check_crib_places(message, 10, "day.txt:4: ", error)) << error;
    EXPECT_FALSE(check_crib_places(message, 9, "day.txt:4: ", error));
    EXPECT_EQ(error, "day.txt:4: crib 'ABCDE@6' runs past the end of m.txt (9 letters)");
}

}  // namespace
