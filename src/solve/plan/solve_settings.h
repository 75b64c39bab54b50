// What a purple-solve run is asked to do: its inputs, its options, and where its heavy stages'
// units run.
#pragma once

#include <string>

#include <atomic>

#include "engine/unit_dealer.h"
#include "solve/plan/length_plan.h"
#include "solve/work/units.h"

namespace purple {

struct SolveSettings {
    std::string cipher_path;
    std::string source_path;
    std::string output_folder;    // empty: the cipher file's folder (default_output_folder)
    // The console: -q stages and result only (no progress lines), -v also every record of the
    // sixes stage's attack; neither: in between. The files are the same.
    bool quiet = false;
    bool verbose = false;
    int threads = 0;              // 0: one per core
    int switch1_from = 1;         // first start position of twenties switch 1 searched
    int candidates = 3;           // sixes candidates kept for the twenties stage
    int sixes_probes = SIXES_PROBES;  // further candidates probed after them, where the length plan has probes (0: none)
    int progress_seconds = 10;
    bool json = false;            // also write the solution as JSON
    bool html = false;            // also write the solution as an HTML page
    int time_limit_seconds = 0;   // 0: none; else the solve ends with its best key so far
    bool exhaustive = false;      // every motion sweeps every combination, even after a key reads
    std::string resume_folder;    // --resume: the folder whose checkpoint the solve goes on from
    bool checkpoints = true;      // keep a checkpoint in the output folder while the solve runs
    const UnitDealer* dealer = nullptr;  // where the heavy stages' units run (null: on `threads` here)
    std::string traffic_path;     // a day's traffic instead of -i
    std::string crib;             // TEXT@POS or TEXT@? for the one message of -i
    // Rounds of the restart search; 0: fitted to the message's length; below 0: no restart
    // search. Set by a day's solve for the messages it solves alone (no command-line option; a
    // checkpoint does not keep it: a day taken up again sets it again).
    int restart_rounds = 0;
    // What the progress lines call the time left of all the solve's steps (a day's solve of one
    // of its messages names that message's).
    std::string time_left_label = "whole solve";
};

// Where the solve's stages run their units: the settings' dealer or threads, and `stop`.
inline Workers workers_of(const SolveSettings& settings, const std::atomic<bool>& stop) {
    return Workers{settings.dealer, settings.threads, &stop};
}

}  // namespace purple
