// The solution's HTML page: every text escaped, nothing fetched, the key and the plaintext in
// it, the sixes switch's letters marked where the machine says, the charts drawn from what
// the solution holds.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "solve/outcome/solution.h"
#include "solve/outcome/solution_html.h"
#include "support/full_keys.h"

using namespace purple;

namespace {

// The text of `html` with its tags dropped and its character references read back.
std::string text_of(const std::string& html) {
    std::string text;
    bool in_tag = false;
    for (const char c : html) {
        if (c == '<') in_tag = true;
        if (!in_tag) text += c;
        if (c == '>') in_tag = false;
    }
    const std::pair<const char*, const char*> references[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&middot;", "."}, {"&amp;", "&"}};
    for (const auto& [reference, letter] : references)
        for (std::size_t at; (at = text.find(reference)) != std::string::npos;) text.replace(at, std::strlen(reference), letter);
    return text;
}

// The inner HTML of the element whose start tag holds `id="ID"` (no element of its kind inside).
std::string element_with_id(const std::string& html, const std::string& id) {
    const std::size_t at = html.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const std::size_t open = html.rfind('<', at);
    const std::string name = html.substr(open + 1, html.find(' ', open) - open - 1);
    const std::size_t start = html.find('>', at) + 1;
    return html.substr(start, html.find("</" + name + ">", start) - start);
}

// A solution of 58 letters enciphered under a fixed key, as a solve would give it.
Solution fixed_solution(std::vector<std::uint8_t>& cipher) {
    Solution solution;
    solution.cipher_path = "dir/<b>&\"odd'\".txt";
    solution.source_path = "english & more.txt";
    solution.key = make_key("KEMUBC", "RDLVGAQPXNSZTOYHIWFJ", 25, 2, 8, 2, Motion{2, 0, 1});
    solution.key.score = 2109;
    solution.expected_score = 2400;
    solution.status = SolveStatus::solved;
    solution.evidence = "score 2109; <script>alert(1)</script> & more";
    const std::string plain = "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGANDTHENSOMEMORELETTERSX";
    cipher.resize(plain.size());
    encipher_text(solution.key.settings, split_alphabet(solution.key.alphabet),
                  reinterpret_cast<const std::uint8_t*>(plain.data()), static_cast<int>(plain.size()), cipher.data());
    solution.plaintext = decipher_letters(solution.key, cipher);
    solution.searched_letters = static_cast<int>(plain.size());
    solution.chance = ChanceBar{200, 650, 870, 740.5, 40.2, 86250, 1301};
    solution.progress = {{"the first candidate's sixes letters alone", 401}, {"candidate 1: <restart> search", 2109}};
    return solution;
}

TEST(HtmlEscapeTest, EveryMarkupCharacter) {
    EXPECT_EQ(html_escape("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&#39;d");
    EXPECT_EQ(html_escape("PLAIN TEXT 123"), "PLAIN TEXT 123");
}

TEST(SolutionHtmlTest, WholePageEscapedSelfContainedWithKeyAndPlaintext) {
    std::vector<std::uint8_t> cipher;
    const Solution solution = fixed_solution(cipher);
    const std::string html = solution_html(solution);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
    EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
    // Nothing the browser would fetch or run.
    for (const char* reference : {"http", "src=", "href", "<script", "<link", "url(", "@import"})
        EXPECT_EQ(html.find(reference), std::string::npos) << reference;
    // The inputs' names and the evidence as text, not markup.
    EXPECT_NE(html.find("dir/&lt;b&gt;&amp;&quot;odd&#39;&quot;.txt"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; more"), std::string::npos);
    EXPECT_NE(html.find("candidate 1: &lt;restart&gt; search"), std::string::npos);
    EXPECT_EQ(html.find("<b>&"), std::string::npos);
    // The key as purple-machine takes it, and the command with the cipher file quoted.
    EXPECT_EQ(text_of(element_with_id(html, "key-line")),
              "--sixes KEMUBC --twenties RDLVGAQPXNSZTOYHIWFJ --positions 25,2,8,2 --motion 312");
    EXPECT_NE(text_of(html).find("purple-machine decipher --sixes KEMUBC --twenties RDLVGAQPXNSZTOYHIWFJ --positions "
                                 "25,2,8,2 --motion 312 'dir/<b>&\"odd'\\''\".txt'"),
              std::string::npos);
    EXPECT_EQ(text_of(element_with_id(html, "status-text")), "solved: the plaintext reads as text");
    // The plaintext in the solution file's groups.
    EXPECT_EQ(text_of(element_with_id(html, "plaintext-text")), group_letters(solution.plaintext));
}

// The marked letters are the ones the sixes switch deciphers: the skeleton's letters.
TEST(SolutionHtmlTest, MarksTheLettersTheSixesSwitchDeciphered) {
    std::vector<std::uint8_t> cipher;
    const Solution solution = fixed_solution(cipher);
    const std::string skeleton = sixes_skeleton(solution.key, cipher);
    const std::string marked = marked_plaintext_html(solution);
    std::string seen;  // the plaintext, '.' for each letter outside a mark
    bool in_mark = false;
    for (std::size_t k = 0; k < marked.size(); ++k) {
        if (marked.compare(k, 17, "<span class=\"sx\">") == 0) {
            in_mark = true;
            k += 16;
        } else if (marked.compare(k, 7, "</span>") == 0) {
            in_mark = false;
            k += 6;
        } else if (std::isupper(static_cast<unsigned char>(marked[k]))) {
            seen += in_mark ? marked[k] : '.';
        } else {
            EXPECT_FALSE(in_mark) << "a mark over a space or line end at " << k;
        }
    }
    EXPECT_EQ(seen, skeleton);
    EXPECT_NE(skeleton.find_first_not_of('.'), std::string::npos);
    EXPECT_NE(skeleton.find('.'), std::string::npos);
}

// The verdict chart draws the measured wrong keys, the bar and the key's score; without a
// measurement, the key against real text alone. The run's stages as a line, or the best
// score alone when there are none.
TEST(SolutionHtmlTest, ChartsFromWhatTheSolutionHolds) {
    std::vector<std::uint8_t> cipher;
    Solution solution = fixed_solution(cipher);
    const std::string measured = verdict_svg(solution);
    for (const char* label : {"this key: 2109", "clear of chance from 1301", "wrong keys: 650-870 (200 measured)",
                              "real text of this length: about 2400", "<path d="})
        EXPECT_NE(measured.find(label), std::string::npos) << label;
    const std::string progress = progress_svg(solution);
    EXPECT_NE(progress.find("<polyline points="), std::string::npos);
    EXPECT_NE(progress.find(">401</text>"), std::string::npos);
    EXPECT_NE(progress.find(">2109</text>"), std::string::npos);

    solution.chance = ChanceBar{};
    solution.progress.clear();
    solution.status = SolveStatus::too_short;
    const std::string alone = verdict_svg(solution);
    EXPECT_NE(alone.find("this key: 2109"), std::string::npos);
    EXPECT_EQ(alone.find("clear of chance"), std::string::npos);
    EXPECT_EQ(alone.find("wrong keys"), std::string::npos);
    EXPECT_EQ(progress_svg(solution), "");
    const std::string html = solution_html(solution);
    EXPECT_NE(html.find("No wrong keys were measured"), std::string::npos);
    EXPECT_NE(html.find("<p>best score 2109</p>"), std::string::npos);
    EXPECT_NE(html.find("class=\"status too_short\""), std::string::npos);
}

TEST(SolutionHtmlTest, DayPageHoldsThePlugboardAndEveryMessage) {
    std::vector<std::uint8_t> cipher;
    DayPage day;
    day.traffic_path = "day <1>.txt";
    day.source_path = "english.txt";
    day.plugboard = "KEMUBCRDLVGAQPXNSZTOYHIWFJ";
    day.reading = 1;
    day.verdict = "its 116 letters together read as text";
    day.messages.push_back(DayPageMessage{"m1.txt", true, fixed_solution(cipher)});
    Solution second = fixed_solution(cipher);
    second.status = SolveStatus::not_solved;
    second.plaintext = "ABCDEFGHIJ";
    day.messages.push_back(DayPageMessage{"m&2.txt", false, second});
    const std::string html = day_html(day);
    for (const char* reference : {"http", "src=", "<script"}) EXPECT_EQ(html.find(reference), std::string::npos);
    EXPECT_NE(html.find("day &lt;1&gt;.txt"), std::string::npos);
    EXPECT_EQ(text_of(element_with_id(html, "plugboard")), "--sixes KEMUBC --twenties RDLVGAQPXNSZTOYHIWFJ");
    EXPECT_NE(html.find("m&amp;2.txt"), std::string::npos);
    EXPECT_NE(html.find("(settings given)"), std::string::npos);
    EXPECT_NE(html.find("messages: 2, reading as text: 1"), std::string::npos);
    EXPECT_NE(html.find("day: its 116 letters together read as text"), std::string::npos);
    EXPECT_EQ(text_of(element_with_id(html, "plaintext-1")), group_letters(day.messages[0].solution.plaintext));
    EXPECT_EQ(text_of(element_with_id(html, "plaintext-2")), "ABCDE FGHIJ\n");
    EXPECT_NE(html.find("class=\"status not_solved\""), std::string::npos);
}

}  // namespace
