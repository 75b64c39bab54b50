// The pieces of the solution's page that draw: escaped text, and the charts as inline SVG
// (the verdict against what wrong keys reach, the best score over the run).
#pragma once

#include <string>

#include "solve/outcome/solution.h"

namespace purple {

// `text` with &, <, >, " and ' as character references.
std::string html_escape(const std::string& text);

// The verdict as an SVG chart: the fitted density and the measured range of the wrong keys'
// scores, the bar and the key's score as vertical lines, and real text's score; without a
// measurement (solution.chance.samples 0) the key's score against real text's alone.
std::string verdict_svg(const Solution& solution);

// The best score after each stage (solution.progress) as an SVG line; empty for no stages.
std::string progress_svg(const Solution& solution);

}  // namespace purple
