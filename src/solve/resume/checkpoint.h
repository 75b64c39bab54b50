// What a single-message solve has done so far, kept in its output folder so that a solve
// stopped by Ctrl-C, by a scheduler's SIGTERM or by a crash can be taken up again with
// --resume and end as if it had never stopped. The solve moves through fixed steps (the
// sixes stage; then for each candidate the twenties stage round by round, the refinement,
// the restart search sweep by sweep), each deterministic; the checkpoint holds the results
// of the finished steps and the state at the last finished round or sweep.
#pragma once

#include <cstdint>
#include <istream>
#include <initializer_list>
#include <string>
#include <vector>

#include "solve/key/candidate.h"
#include "solve/key/key.h"
#include "solve/key/motions.h"
#include "solve/outcome/solution.h"
#include "solve/plan/solve_settings.h"
#include "solve/twenties/twenties_stage.h"
#include "stats/ngram.h"

namespace purple {

constexpr const char* CHECKPOINT_FILE = "purple-solve.checkpoint";

// Where a candidate's search stands.
enum class CandidateStep {
    twenties,  // the twenties stage, at `motions`
    restarts,  // the restart search, after `restart_sweeps` sweeps with `restart_best`
    chains,    // the restart search with chains after the other two (as restarts)
};

struct Checkpoint {
    // The solve: the working folder its paths are relative to, its inputs and the options that
    // decide its files (paths, switch1_from, candidates, json, exhaustive, html; the rest is not
    // kept), and a fingerprint of the inputs' contents with those options.
    std::string directory;
    SolveSettings solve;
    std::uint64_t fingerprint = 0;

    std::vector<SixesCandidate> candidates;  // empty: the sixes stage is not done
    FullKey best;                            // the solve's best key when `candidate`'s step began
    int candidate = 0;
    CandidateStep step = CandidateStep::twenties;
    MotionState motions[MOTION_COUNT];  // step twenties
    int restart_sweeps = 0;             // step restarts
    FullKey restart_best;
    // With --html only: the best score after each stage before `candidate`'s step began, for
    // the page's line of them.
    std::vector<StageScore> progress;
};

// Fingerprints (FNV-1a) of inputs: bytes, and a file's size and bytes (false when it cannot be
// read), mixed into `hash` from FINGERPRINT_START.
constexpr std::uint64_t FINGERPRINT_START = 0xcbf29ce484222325ULL;
void mix_bytes(std::uint64_t& hash, const void* data, std::size_t size);
bool mix_file(std::uint64_t& hash, const std::string& path);

// FOLDER/FILE_NAME, the working folder when FOLDER is empty.
std::string checkpoint_path(const std::string& folder, const char* file_name);

// A checkpoint file is its text (checkpoint_text, day_checkpoint_text), then the line
// "folder DEVICE INODE" of the folder it was written in, then "checksum HEX": FNV-1a over every
// byte before that last line. sealed_checkpoint_text adds the two lines for FOLDER (false when
// the folder cannot be looked at); open_sealed_checkpoint takes them off again, false with a
// one-line reason when the checksum does not match (a file cut, edited or corrupted), when the
// file has none (an older purple-solve's), or when FOLDER is not the folder the file was written
// in (a checkpoint copied from elsewhere; a folder moved or renamed is still the same folder).
bool sealed_checkpoint_text(const std::string& folder, const std::string& text, std::string& sealed);
bool open_sealed_checkpoint(const std::string& folder, const std::string& sealed, std::string& text,
                            std::string& error);

// Removes the temporary files FOLDER/FILE_NAME.PID.tmp that a writer killed before its rename
// left, those of processes no longer running.
void remove_stale_checkpoint_files(const std::string& folder, const char* file_name);

// What both kinds of checkpoint file (this one and a day's) share: a line "NAME VALUE", the
// lines of the options that decide the files and the inputs' fingerprint, and reading the
// file FOLDER/FILE_NAME (false with a one-line reason when it cannot be read).
bool read_checkpoint_line(std::istream& lines, const char* name, std::string& value);
std::string checkpoint_options_text(const SolveSettings& solve, std::uint64_t fingerprint);
bool read_checkpoint_options(std::istream& lines, SolveSettings& solve, std::uint64_t& fingerprint);
bool read_checkpoint_file(const std::string& folder, const char* file_name, std::string& text, std::string& error);

// Reads FOLDER/FILE_NAME, opens it (open_sealed_checkpoint) and takes its text with
// read_text(text, error); false with a one-line reason, which names the file when it does not
// open or its text does not read.
template <typename ReadText>
bool load_checkpoint_file(const std::string& folder, const char* file_name, ReadText read_text, std::string& error) {
    std::string sealed, text;
    if (!read_checkpoint_file(folder, file_name, sealed, error)) return false;
    if (open_sealed_checkpoint(folder, sealed, text, error) && read_text(text, error)) return true;
    error = checkpoint_path(folder, file_name) + ": " + error;
    return false;
}

// Writes `text`, sealed for FOLDER, as FOLDER/FILE_NAME whole or not at all (a new file, flushed
// to the disk, renamed over the old, and the folder flushed); false without writing when one of
// `paths` (kept in the text one a line) holds a line break.
bool write_checkpoint_file(const std::string& folder, const char* file_name, const std::string& text,
                           std::initializer_list<const std::string*> paths);


// A fingerprint of the bytes of the cipher file and the statistics source with the options
// that decide the result. False when a file cannot be read.
bool solve_fingerprint(const SolveSettings& solve, std::uint64_t& fingerprint);

// The checkpoint as text, and back. read_checkpoint_text is false with a one-line reason in
// `error` for anything but a whole, consistent checkpoint.
std::string checkpoint_text(const Checkpoint& checkpoint);
bool read_checkpoint_text(const std::string& text, Checkpoint& checkpoint, std::string& error);

// Every score the checkpoint holds (the best key's, the restart search's best key's, each
// motion's record's) is its key's score on `ciphertext`; false with a one-line reason for the
// first one that is not.
bool checkpoint_scores_hold(const Checkpoint& checkpoint, const Ciphertext& ciphertext, const NgramTable& trigrams,
                            std::string& error);

// Writes FOLDER/purple-solve.checkpoint whole or not at all (a new file renamed over the old);
// false without writing when its text would not read back.
bool write_checkpoint(const std::string& folder, const Checkpoint& checkpoint);

// Reads FOLDER/purple-solve.checkpoint. False with a one-line reason in `error`.
bool load_checkpoint(const std::string& folder, Checkpoint& checkpoint, std::string& error);

}  // namespace purple
