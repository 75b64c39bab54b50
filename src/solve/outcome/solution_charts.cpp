/*
 * Draws two SVG charts of a Solution as strings: its score against chance and real text, and the
 * best score stage by stage. Each first collects the values it will show, fits a Scale over them
 * and then places the scores through it, so a value drawn but not collected could fall outside the
 * chart. SVG paints in document order, so the order of appending decides what covers what. Labels
 * are escaped where they enter the markup, while styles and colours go in as they are.
 */
#include "solve/outcome/solution_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace purple {

namespace {

// The charts' drawing width; the page scales them to its own.
constexpr double CHART_WIDTH = 760;

// One decimal is fine enough for a drawing 760 units wide and keeps the curve's path short.
std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string count_text(double value) {
    // A tick can be a negative zero: with a low end of -30 and a step of 100, ceil(-0.3) is -0.
    if (std::fabs(value) < 0.5) value = 0;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// A step between axis ticks near range / target: 1, 2 or 5 times a power of ten.
double tick_step(double range, int target) {
    // A range of 430 with target 7 gives raw 61.4, power 10 and share 6.14, so the step is 50. The
    // floor of 1 on the range keeps log10 away from zero, and a share of 7 or more moves on to the
    // next power of ten.
    const double raw = std::max(range, 1.0) / target;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double share = raw / power;
    return (share < 1.5 ? 1 : share < 3 ? 2 : share < 7 ? 5 : 10) * power;
}

// Scores [low, high] onto [left, right].
struct Scale {
    double low = 0;
    double high = 1;
    double left = 0;
    double right = 1;
};

// Linear and not clamped, so a value outside the scale lands outside the chart. With scores 100 to
// 300 on 24 to 736, 200 goes to 380. low and high must differ, since their difference divides;
// left may exceed right, which turns the axis round.
double place(const Scale& scale, double value) {
    return scale.left + (value - scale.low) / (scale.high - scale.low) * (scale.right - scale.left);
}

// A range holding every one of `values`, widened by a share of its width on each side.
Scale scale_over(const std::vector<double>& values, double left, double right) {
    // The list must not be empty, since both ends are read through iterators into it.
    Scale scale{*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                left, right};
    // The pad of at least 10 keeps the scale 20 wide or more even when all values are equal, which
    // saves place from dividing by zero. Values from 1000 to 2000 get 60 on each side.
    const double pad = std::max(10.0, 0.06 * (scale.high - scale.low));
    scale.low -= pad;
    scale.high += pad;
    return scale;
}

// The style goes into the tag unescaped, so it has to be complete attributes with their quotes;
// only the text is escaped.
std::string svg_text(double x, double y, const std::string& anchor, const std::string& style,
                     const std::string& text) {
    return "<text x=\"" + number_text(x) + "\" y=\"" + number_text(y) + "\" text-anchor=\"" + anchor + "\" " +
           style + ">" + html_escape(text) + "</text>\n";
}

// Ticks and their numbers along the bottom of a chart, from `top` down to `base`.
std::string score_axis(const Scale& scale, double top, double base) {
    std::string svg = "<line x1=\"" + number_text(scale.left) + "\" y1=\"" + number_text(base) + "\" x2=\"" +
                      number_text(scale.right) + "\" y2=\"" + number_text(base) + "\" stroke=\"#9aa5b1\"/>\n";
    const double step = tick_step(scale.high - scale.low, 7);
    // Starts at the first multiple of the step inside the scale: a low end of 1037 with step 50
    // starts at 1050.
    for (double tick = std::ceil(scale.low / step) * step; tick <= scale.high; tick += step) {
        const double x = place(scale, tick);
        // One line serves as grid line and tick mark, as it runs 4 units past the base.
        svg += "<line x1=\"" + number_text(x) + "\" y1=\"" + number_text(top) + "\" x2=\"" + number_text(x) +
               "\" y2=\"" + number_text(base + 4) + "\" stroke=\"#e4e7eb\"/>\n";
        svg += svg_text(x, base + 18, "middle", "font-size=\"12\" fill=\"#616e7c\"", count_text(tick));
    }
    return svg;
}

// A vertical line of a chart, labelled beside its top.
struct ChartLine {
    double value = 0;
    // Both pointers are borrowed and must outlive the line; string literals do.
    const char* colour = "";
    const char* dash = "";  // empty: solid
    std::string label;
};

// About how wide a label's letters are (13 px, bold) in the chart's units.
constexpr double LABEL_LETTER_WIDTH = 7.6;

// Each line's label row (0 the top) and side, as `rows` and `right`: of every order of the rows
// and both sides, the one whose labels cross the fewest other lines (a line reaches up to its
// own label's row, through the rows below it) and stay inside the chart; on a tie the lines'
// own order and the side with more room.
void place_labels(const std::vector<ChartLine>& lines, const Scale& scale, std::vector<int>& rows,
                  std::vector<bool>& right) {
    const std::size_t count = lines.size();
    // The order has to start ascending, because next_permutation returns false only when it wraps
    // round to that order. The search costs count! times 2^count layouts, 48 for three lines, so
    // it suits only a handful.
    std::vector<int> order(count);
    for (std::size_t k = 0; k < count; ++k) order[k] = static_cast<int>(k);
    double best = 1e18;
    int rank = 0;
    do {
        for (unsigned sides = 0; sides < (1u << count); ++sides, ++rank) {
            // The running number settles ties in favour of the earlier layout. For three lines it
            // adds at most 0.0047, too little to outweigh the smallest real cost of 0.1.
            double cost = rank * 1e-4;
            for (std::size_t k = 0; k < count; ++k) {
                const double x = place(scale, lines[k].value);
                const double width = LABEL_LETTER_WIDTH * static_cast<double>(lines[k].label.size());
                // Bit k of sides puts label k to the right of its line.
                const bool on_right = sides >> k & 1u;
                const double from = on_right ? x + 6 : x - 6 - width;
                const double to = on_right ? x + 6 + width : x - 6;
                // The weights rank the aims. Three lines can add at most 3 for crossings and 0.3
                // for sides, so leaving the chart, at 10, is the last resort. The 20 units of
                // slack fit in the margin of 24 that verdict_svg leaves.
                if (from < scale.left - 20 || to > scale.right + 20) cost += 10;
                if (on_right != (x < (scale.left + scale.right) / 2)) cost += 0.1;
                for (std::size_t other = 0; other < count; ++other) {
                    // The 3 units on either side also count a line that would all but touch the
                    // label.
                    const double at = place(scale, lines[other].value);
                    if (other != k && order[other] < order[k] && at > from - 3 && at < to + 3) cost += 1;
                }
            }
            if (cost < best) {
                best = cost;
                rows = order;
                right.assign(count, false);
                for (std::size_t k = 0; k < count; ++k) right[k] = sides >> k & 1u;
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// The lines from their label rows down to `base`, then their labels, each with a white edge so
// that it stays readable where another line still crosses it.
std::string marked_lines(const std::vector<ChartLine>& lines, const Scale& scale, double base) {
    std::vector<int> rows;
    std::vector<bool> right;
    place_labels(lines, scale, rows, right);
    // Labels are collected apart so that they are painted after every line. Their white stroke
    // then hides a crossing line, and paint-order puts that stroke behind the letters' own fill.
    std::string svg, labels;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const double x = place(scale, lines[k].value);
        // The baselines stand at 18, 36 and 54 for three lines, above the plot that verdict_svg
        // starts at 70. A fourth row, at 72, would run into it.
        const double y = 18 + 18 * rows[k];
        const std::string dash = lines[k].dash;
        svg += "<line x1=\"" + number_text(x) + "\" y1=\"" + number_text(y - 12) + "\" x2=\"" + number_text(x) +
               "\" y2=\"" + number_text(base) + "\" stroke=\"" + lines[k].colour + "\" stroke-width=\"2.5\"" +
               (dash.empty() ? "" : " stroke-dasharray=\"" + dash + "\"") + "/>\n";
        labels += svg_text(right[k] ? x + 6 : x - 6, y, right[k] ? "start" : "end",
                           std::string("font-size=\"13\" font-weight=\"600\" fill=\"") + lines[k].colour +
                               "\" stroke=\"#fff\" stroke-width=\"4\" paint-order=\"stroke\"",
                           lines[k].label);
    }
    return svg + labels;
}

// Leaves the svg element open: the caller adds the closing tag. The label is given both as an
// attribute for screen readers and as a title.
std::string svg_open(double height, const std::string& label) {
    return "<svg viewBox=\"0 0 " + count_text(CHART_WIDTH) + " " + count_text(height) +
           "\" role=\"img\" aria-label=\"" + html_escape(label) + "\">\n<title>" + html_escape(label) + "</title>\n";
}

// Every status other than solved gets the red, a stopped or too short solve included.
const char* key_colour(const Solution& solution) {
    return solution.status == SolveStatus::solved ? "#2b8a3e" : "#c92a2a";
}

}  // namespace

// Quotes are escaped too, so the result can stand inside an attribute as well as between tags.
// Each input character is handled once, so the & of an entity just written is not escaped again.
std::string html_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}


std::string verdict_svg(const Solution& solution) {
    const ChanceBar& chance = solution.chance;
    // Without samples the chance fields are not a measurement, and their default zeros would
    // stretch the scale down to 0.
    const bool measured = chance.samples > 0;
    const double score = solution.key.score;
    const double expected = solution.expected_score;
    std::vector<double> values = {score, expected};
    if (measured) {
        // Three spreads from the mean the bell curve is down to about 1% of its height, so its
        // feet fit on the chart.
        values.insert(values.end(), {static_cast<double>(chance.low), static_cast<double>(chance.high),
                                     static_cast<double>(chance.bar), chance.mean - 3 * chance.spread,
                                     chance.mean + 3 * chance.spread});
    }
    constexpr double HEIGHT = 230;
    constexpr double TOP = 70;
    constexpr double BASE = 195;
    const Scale scale = scale_over(values, 24, CHART_WIDTH - 24);
    std::string svg = svg_open(HEIGHT, measured ? "the key's score against the scores of wrong keys"
                                                : "the key's score against real text's");
    svg += score_axis(scale, TOP, BASE);
    if (measured) {
        // The measured range as a band, the fitted law of the wrong keys' scores over it.
        const double low = place(scale, chance.low);
        const double high = place(scale, chance.high);
        // The width is at least 1, so a band whose low and high coincide can still be seen.
        svg += "<rect x=\"" + number_text(low) + "\" y=\"" + number_text(TOP) + "\" width=\"" +
               number_text(std::max(1.0, high - low)) + "\" height=\"" + number_text(BASE - TOP) +
               "\" fill=\"#829ab1\" fill-opacity=\"0.18\"/>\n";
        // A spread of 0 would divide by zero below; the band then stands without a curve.
        if (chance.spread > 0) {
            std::string path = "M" + number_text(scale.left) + "," + number_text(BASE);
            constexpr int STEPS = 160;
            for (int k = 0; k <= STEPS; ++k) {
                const double value = scale.low + (scale.high - scale.low) * k / STEPS;
                const double z = (value - chance.mean) / chance.spread;
                // y grows downwards, so the height is taken off BASE. The peak is 99 units high
                // (195 - 70 - 26), which leaves the top 26 units for the band's label.
                const double y = BASE - (BASE - TOP - 26) * std::exp(-0.5 * z * z);
                path += " L" + number_text(place(scale, value)) + "," + number_text(y);
            }
            path += " L" + number_text(scale.right) + "," + number_text(BASE) + " Z";
            svg += "<path d=\"" + path + "\" fill=\"#9fb3c8\" fill-opacity=\"0.55\" stroke=\"#627d98\" "
                   "stroke-width=\"1.5\"/>\n";
        }
        // The band's label over it, kept inside the chart.
        const double middle = (low + high) / 2;
        // In the outer fifths of the scale, below 166.4 or above 593.6, a centred label could run
        // off the drawing, so it starts or ends at the band's edge and runs inwards.
        const bool from_left = middle < scale.left + 0.2 * (scale.right - scale.left);
        const bool from_right = middle > scale.left + 0.8 * (scale.right - scale.left);
        svg += svg_text(from_left ? low : from_right ? high : middle, TOP + 14,
                        from_left ? "start" : from_right ? "end" : "middle", "font-size=\"12\" fill=\"#334e68\"",
                        "wrong keys: " + std::to_string(chance.low) + "-" + std::to_string(chance.high) + " (" +
                            std::to_string(chance.samples) + " measured)");
    }
    // The order matters: on a tie the first line gets the top row, so the key's own label comes
    // first.
    std::vector<ChartLine> lines = {
        {score, key_colour(solution), "", "this key: " + std::to_string(solution.key.score)}};
    if (measured)
        lines.push_back({static_cast<double>(chance.bar), "#d9480f", "6 4",
                         "clear of chance from " + std::to_string(chance.bar)});
    lines.push_back({expected, "#1971c2", "2 3", "real text of this length: about " + std::to_string(solution.expected_score)});
    svg += marked_lines(lines, scale, BASE);
    return svg + "</svg>\n";
}

std::string progress_svg(const Solution& solution) {
    const std::vector<StageScore>& stages = solution.progress;
    // Has to come before scale_over, which needs at least one value.
    if (stages.empty()) return "";
    std::vector<double> values;
    for (const StageScore& stage : stages) values.push_back(stage.best);
    const bool measured = solution.chance.samples > 0;
    // The bar joins the values so that its dashed line lies inside the chart even when every stage
    // stayed far below it.
    if (measured) values.push_back(solution.chance.bar);
    constexpr double HEIGHT = 200;
    constexpr double TOP = 16;
    constexpr double BASE = 170;
    constexpr double LEFT = 64;
    constexpr double RIGHT = CHART_WIDTH - 24;
    // The scores run up the chart: a scale along its height, top and bottom swapped.
    const Scale scores = scale_over(values, BASE, TOP);
    std::string svg = svg_open(HEIGHT, "the best score after each stage");
    const double step = tick_step(scores.high - scores.low, 4);
    for (double tick = std::ceil(scores.low / step) * step; tick <= scores.high; tick += step) {
        const double y = place(scores, tick);
        svg += "<line x1=\"" + number_text(LEFT) + "\" y1=\"" + number_text(y) + "\" x2=\"" + number_text(RIGHT) +
               "\" y2=\"" + number_text(y) + "\" stroke=\"#e4e7eb\"/>\n";
        // The extra 4 units lower the baseline so that the number's middle meets its grid line.
        svg += svg_text(LEFT - 8, y + 4, "end", "font-size=\"12\" fill=\"#616e7c\"", count_text(tick));
    }
    if (measured) {
        const double y = place(scores, solution.chance.bar);
        svg += "<line x1=\"" + number_text(LEFT) + "\" y1=\"" + number_text(y) + "\" x2=\"" + number_text(RIGHT) +
               "\" y2=\"" + number_text(y) + "\" stroke=\"#d9480f\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
        svg += svg_text(RIGHT, y - 5, "end", "font-size=\"12\" fill=\"#d9480f\"",
                        "clear of chance from " + std::to_string(solution.chance.bar));
    }
    // A single stage is centred, as the other formula would divide by zero. Otherwise the stages
    // keep 20 units from both ends: three stand at 84, 400 and 716.
    const auto x_of = [&](std::size_t k) {
        return stages.size() == 1 ? (LEFT + RIGHT) / 2
                                  : LEFT + 20 + (RIGHT - LEFT - 40) * static_cast<double>(k) / (stages.size() - 1);
    };
    std::string points;
    for (std::size_t k = 0; k < stages.size(); ++k) {
        if (k > 0) points += ' ';
        points += number_text(x_of(k)) + "," + number_text(place(scores, stages[k].best));
    }
    svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"#334e68\" stroke-width=\"2\"/>\n";
    // A second pass, so that the dots and numbers are painted over the finished line.
    for (std::size_t k = 0; k < stages.size(); ++k) {
        const double x = x_of(k);
        const double y = place(scores, stages[k].best);
        // The stage's name appears only in this title, which browsers show on hovering; the axis
        // below carries just its number, from 1.
        svg += "<circle cx=\"" + number_text(x) + "\" cy=\"" + number_text(y) + "\" r=\"4\" fill=\"#334e68\"><title>" +
               html_escape(stages[k].stage + ": " + std::to_string(stages[k].best)) + "</title></circle>\n";
        // A score is written only where it differs from the stage before, so a flat stretch does
        // not repeat it.
        if (k == 0 || stages[k].best != stages[k - 1].best)
            svg += svg_text(x, y - 9, "middle", "font-size=\"12\" fill=\"#1f2933\"", std::to_string(stages[k].best));
        svg += svg_text(x, BASE + 20, "middle", "font-size=\"12\" fill=\"#616e7c\"", std::to_string(k + 1));
    }
    return svg + "</svg>\n";
}


}  // namespace purple
