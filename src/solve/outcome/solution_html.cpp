/*
 * Builds two kinds of HTML page as strings, one for a single solution and one for a day's
 * messages, and hands them to replace_file_whole. Small helpers return finished fragments, which
 * the page builders append in reading order to one body string before page() wraps it in the
 * document shell. Text from a solution or a file name must go through html_escape before it
 * reaches tag(), which inserts what it gets unchanged. The status block, the plaintext block and
 * the verdict chart serve both pages, so a change to them shows in both.
 */
#include "solve/outcome/solution_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "solve/outcome/output_files.h"

namespace purple {

namespace {

// Five letters to a group and ten groups to a line make 50 letters a line. The skeleton under the
// plaintext is laid out by group_letters, so changing the layout here alone would put the two
// blocks out of step.
constexpr int GROUP_LETTERS = 5;
constexpr int GROUPS_PER_LINE = 10;

// The class names must match those written by the functions below; the coloured status classes are
// matched by what status_name returns. Those rules have to stay after .status: their specificity
// is equal, and its border-left shorthand would otherwise turn their border grey again.
constexpr const char* PAGE_STYLE =
    "body{margin:0;background:#f4f6f8;color:#1f2933;"
    "font:15px/1.5 system-ui,-apple-system,\"Segoe UI\",Roboto,\"DejaVu Sans\",sans-serif}\n"
    "main{max-width:980px;margin:0 auto;padding:24px 28px 48px}\n"
    "h1{font-size:22px;margin:0 0 2px}\n"
    "h2{font-size:16px;margin:0 0 10px;color:#334e68}\n"
    "h3{font-size:16px;margin:0 0 8px}\n"
    ".files{color:#52606d;font-size:13px;margin:0 0 18px}\n"
    "section,article{background:#fff;border:1px solid #dde2e8;border-radius:8px;padding:16px 20px;"
    "margin:0 0 16px}\n"
    "article{border-left-width:6px}\n"
    "pre,code{font-family:ui-monospace,\"DejaVu Sans Mono\",Menlo,Consolas,monospace}\n"
    "pre{margin:0;white-space:pre-wrap;overflow-wrap:anywhere}\n"
    ".key{font-size:15px;background:#f0f4f8;padding:8px 10px;border-radius:6px}\n"
    ".command{font-size:13px;background:#1f2933;color:#e4e7eb;padding:8px 10px;border-radius:6px}\n"
    ".note{color:#52606d;font-size:13px;margin:8px 0 0}\n"
    ".status{border-left:6px solid #9aa5b1}\n"
    ".status-text{font-size:18px;font-weight:600;margin:0}\n"
    ".solved{border-left-color:#2f9e44}.solved .status-text{color:#2b8a3e}\n"
    ".not_solved,.out_of_time{border-left-color:#e03131}"
    ".not_solved .status-text,.out_of_time .status-text{color:#c92a2a}\n"
    ".too_short{border-left-color:#f08c00}.too_short .status-text{color:#d9480f}\n"
    ".stopped{border-left-color:#868e96}.stopped .status-text{color:#495057}\n"
    ".evidence{color:#3e4c59;font-size:14px;margin:6px 0 0}\n"
    "table.parts{border-collapse:collapse;margin:10px 0 0;font-size:14px}\n"
    "table.parts th{text-align:left;font-weight:600;color:#52606d;padding:2px 16px 2px 0}\n"
    "table.parts td{font-family:ui-monospace,\"DejaVu Sans Mono\",Menlo,Consolas,monospace;padding:2px 0}\n"
    ".plain{font-size:16px;line-height:1.75;letter-spacing:.05em}\n"
    ".skeleton{font-size:14px;line-height:1.6;color:#52606d;margin-top:6px}\n"
    ".sx{color:#a61e4d;background:#ffe3ec;border-radius:2px}\n"
    ".legend{font-size:13px;color:#52606d;margin:0 0 8px}\n"
    ".tiles{display:flex;flex-wrap:wrap;gap:4px;margin:4px 0 10px}\n"
    ".tiles span{font:600 15px ui-monospace,\"DejaVu Sans Mono\",monospace;width:24px;line-height:28px;"
    "text-align:center;border-radius:4px;background:#e4e7eb}\n"
    ".tiles.six span{background:#ffe3ec;color:#a61e4d}\n"
    "svg{display:block;width:100%;height:auto;margin:4px 0}\n"
    "ol.stages{margin:6px 0 0;padding-left:22px;font-size:13px;color:#3e4c59}\n"
    "ol.stages b{color:#1f2933}\n";

// Neither attributes nor inner is escaped, because inner is often markup from an earlier call.
// Empty attributes also leave out the space after the element's name.
std::string tag(const char* name, const std::string& attributes, const std::string& inner) {
    return std::string("<") + name + (attributes.empty() ? "" : " " + attributes) + ">" + inner + "</" + name +
           ">\n";
}

// The title is plain text and is escaped here; body must already be HTML, as it goes in unchanged.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
           tag("title", "", html_escape(title)) + "<style>\n" + PAGE_STYLE + "</style>\n</head>\n<body>\n<main>\n" +
           body + "</main>\n</body>\n</html>\n";
}

// The key line, the command that deciphers with it and the key's parts.
std::string key_section(const Solution& solution) {
    const FullKey& key = solution.key;
    // The alphabet is copied by explicit length, so it needs no terminating zero. The two substr
    // calls below rely on the sixes letters coming first and the twenties letters after them.
    const std::string alphabet(reinterpret_cast<const char*>(key.alphabet), ALPHABET_LETTERS);
    std::string body = tag("h2", "", "Key");
    body += tag("pre", "class=\"key\" id=\"key-line\"", html_escape(key_arguments(key)));
    body += tag("p", "class=\"note\"", "To decipher with it, from the folder the solve ran in:");
    // The path goes through shell_word first and the whole command through html_escape last. The
    // browser undoes the HTML escaping on display, so the reader copies the command as it was
    // built for the shell.
    body += tag("pre", "class=\"command\"",
                html_escape("purple-machine decipher " + key_arguments(key) + " " + shell_word(solution.cipher_path)));
    std::string rows = "<tr><th>sixes letters</th><td>" + html_escape(alphabet.substr(0, SIXES_LETTERS)) + "</td></tr>";
    rows += "<tr><th>twenties letters</th><td>" + html_escape(alphabet.substr(SIXES_LETTERS)) + "</td></tr>";
    rows += "<tr><th>start positions</th><td>" + html_escape(positions_text(key.settings)) +
            " (sixes, switch 1, 2, 3)</td></tr>";
    rows += "<tr><th>motion</th><td>" + html_escape(motion_digits(key.settings.motion)) +
            " (fast, medium, slow switch)</td></tr>";
    body += tag("table", "class=\"parts\"", rows);
    return tag("section", "id=\"key\"", body);
}

// Returns bare paragraphs. The caller supplies the enclosing element whose status class colours
// them: a section on the solution page, an article on the day page.
std::string status_block(const Solution& solution) {
    std::string body = tag("p", "class=\"status-text\" id=\"status-text\"",
                           html_escape(status_text(solution.status, solution.min_verdict_letters)));
    body += tag("p", "class=\"evidence\"",
                html_escape("score " + std::to_string(solution.key.score) + "; real text of this length scores about " +
                            std::to_string(solution.expected_score)));
    if (!solution.evidence.empty()) body += tag("p", "class=\"evidence\"", html_escape(solution.evidence));
    const std::string share = searched_share_line(solution);
    // An empty share line gives no paragraph. Otherwise its last character is cut off, so
    // searched_share_line has to end its text with one that can go, such as a newline.
    if (!share.empty()) body += tag("p", "class=\"evidence\"", html_escape(share.substr(0, share.size() - 1)));
    return body;
}

// The id is written into the attribute unescaped, so callers pass a plain identifier; the day page
// passes a different one for each message.
std::string plaintext_block(const Solution& solution, const char* id) {
    const std::string sixes(reinterpret_cast<const char*>(solution.key.alphabet), SIXES_LETTERS);
    std::string body = tag("p", "class=\"legend\"",
                           "<span class=\"sx\">marked</span> letters were deciphered by the sixes switch (the cipher "
                           "letter is one of the sixes letters " +
                               html_escape(sixes) + ")");
    // The marked plaintext already holds escaped letters and span elements; escaping it again
    // would show the spans as text.
    body += tag("pre", std::string("class=\"plain\" id=\"") + id + "\"", marked_plaintext_html(solution));
    if (!solution.skeleton.empty()) {
        body += tag("p", "class=\"legend\"",
                    "skeleton: the letters the sixes letters decipher, '.' for the others");
        body += tag("pre", "class=\"skeleton\"", html_escape(group_letters(solution.skeleton)));
    }
    return body;
}

}  // namespace

// One pass over the letters, with `open` telling whether a span is open, so markup is written only
// where the marking changes. If A and E are sixes letters and B and C are not, BAEC becomes B, a
// span holding AE, then C.
std::string marked_plaintext_html(const Solution& solution) {
    bool sixes[256] = {};
    for (int k = 0; k < SIXES_LETTERS; ++k) sixes[solution.key.alphabet[k]] = true;
    const std::string& letters = solution.plaintext;
    std::string out;
    bool open = false;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        // A span is closed before the gap between groups, so the gap is not highlighted; a run
        // that goes on gets a new span at the next letter. Letter index 45 is preceded by a space,
        // index 50 by a line break.
        if (k > 0 && k % GROUP_LETTERS == 0) {
            if (open) out += "</span>";
            open = false;
            out += k % (GROUP_LETTERS * GROUPS_PER_LINE) == 0 ? '\n' : ' ';
        }
        // The cast matters where char is signed: a byte above 127 would otherwise give a negative
        // index.
        const bool marked = sixes[static_cast<unsigned char>(letters[k])];
        if (marked != open) out += marked ? "<span class=\"sx\">" : "</span>";
        open = marked;
        out += html_escape(std::string(1, letters[k]));
    }
    // A run that reaches the last letter has no later change of marking to close it.
    if (open) out += "</span>";
    return letters.empty() ? out : out + "\n";
}

std::string solution_html(const Solution& solution) {
    std::string body = tag("h1", "", "purple-solve: solution");
    body += tag("p", "class=\"files\"",
                "cipher file " + html_escape(solution.cipher_path) + " &middot; stats. file " +
                    html_escape(solution.source_path));
    body += tag("section", std::string("id=\"status\" class=\"status ") + status_name(solution.status) + "\"",
                tag("h2", "", "Status") + status_block(solution));
    body += key_section(solution);
    std::string verdict = tag("h2", "", "Verdict");
    verdict += verdict_svg(solution);
    // The same test as verdict_svg makes by its description: the note must explain the curve and
    // the band only when the chart draws them.
    verdict += tag("p", "class=\"note\"",
                   solution.chance.samples > 0
                       ? "The shaded curve is the law fitted to the scores that wrong keys reached on this message "
                         "(the band: the least to the highest of them); a key is called solved from the orange line "
                         "on, which none of the wrong keys a solve weighs is likely to reach."
                       : "No wrong keys were measured for this verdict: the key's score is shown against what real "
                         "text of this length scores.");
    body += tag("section", "id=\"verdict\"", verdict);
    body += tag("section", "id=\"plaintext\"", tag("h2", "", "Plaintext") + plaintext_block(solution, "plaintext-text"));
    std::string progress = tag("h2", "", "Best score over the run");
    // progress_svg returns nothing for no stages, so the key's own score stands in for the chart
    // and the list.
    if (solution.progress.empty()) {
        progress += tag("p", "", "best score " + std::to_string(solution.key.score));
    } else {
        progress += progress_svg(solution);
        std::string items;
        for (const StageScore& stage : solution.progress)
            items += "<li>" + html_escape(stage.stage) + ": <b>" + std::to_string(stage.best) + "</b></li>\n";
        progress += tag("ol", "class=\"stages\"", items);
    }
    body += tag("section", "id=\"progress\"", progress);
    return page("purple-solve: " + solution.cipher_path, body);
}

// An empty traffic_path stands for one message given with --crib; it changes both the line under
// the heading and the page's title.
std::string day_html(const DayPage& day) {
    std::string body = tag("h1", "", "purple-solve: a day's traffic");
    // The parentheses keep the stats file in both cases, since + binds tighter than the
    // conditional. The middle dot is a character reference and so stays outside html_escape, which
    // would show it literally.
    body += tag("p", "class=\"files\"",
                (day.traffic_path.empty() ? std::string("one message with --crib")
                                          : "traffic file " + html_escape(day.traffic_path)) +
                    " &middot; stats. file " +
                    html_escape(day.source_path));
    std::string summary = tag("h2", "", "Plugboard");
    const auto tiles = [](const std::string& letters, const char* kind) {
        std::string spans;
        for (const char c : letters) spans += "<span>" + html_escape(std::string(1, c)) + "</span>";
        return tag("div", std::string("class=\"tiles ") + kind + "\"", spans);
    };
    const std::string sixes = day.plugboard.substr(0, std::min<std::size_t>(day.plugboard.size(), SIXES_LETTERS));
    // substr throws when its start lies past the end, so a plugboard shorter than the sixes
    // letters takes the empty branch.
    const std::string twenties = day.plugboard.size() > SIXES_LETTERS ? day.plugboard.substr(SIXES_LETTERS) : "";
    summary += tag("p", "class=\"legend\"", "sixes letters") + tiles(sixes, "six");
    summary += tag("p", "class=\"legend\"", "twenties letters") + tiles(twenties, "twenty");
    summary += tag("pre", "class=\"key\" id=\"plugboard\"",
                   html_escape("--sixes " + sixes + " --twenties " + twenties));
    summary += tag("p", "class=\"evidence\"",
                   html_escape("messages: " + std::to_string(day.messages.size()) +
                               ", reading as text: " + std::to_string(day.reading)));
    if (!day.verdict.empty()) summary += tag("p", "class=\"evidence\"", html_escape("day: " + day.verdict));
    body += tag("section", "id=\"day\"", summary);
    // Numbers the messages from 1 in page order, giving the ids plaintext-1, plaintext-2 and so
    // on.
    int number = 0;
    for (const DayPageMessage& message : day.messages) {
        const Solution& solution = message.solution;
        ++number;
        std::string article = tag("h3", "", html_escape(message.name));
        article += tag("pre", "class=\"key\"",
                       html_escape(key_arguments(solution.key)) + (message.given ? " (settings given)" : ""));
        article += status_block(solution);
        article += verdict_svg(solution);
        // The temporary string behind c_str() lives until the call's full expression ends, and
        // plaintext_block copies the id before that.
        article += plaintext_block(solution, ("plaintext-" + std::to_string(number)).c_str());
        body += tag("article", std::string("class=\"status ") + status_name(solution.status) + "\"", article);
    }
    return page("purple-solve: " + (day.traffic_path.empty() ? std::string("--crib") : day.traffic_path), body);
}

// The page is complete in memory before the file is touched, and the result is
// replace_file_whole's own, so a failed write shows only in the returned value.
bool write_solution_html(const std::string& path, const Solution& solution) {
    return replace_file_whole(path, solution_html(solution));
}

bool write_day_html(const std::string& path, const DayPage& day) {
    return replace_file_whole(path, day_html(day));
}

}  // namespace purple
