/*
 * Turns a solve's state into text and back, and keeps that text in a file that can be checked
 * before a solve goes on from it. Writing builds the text, parses it once as a trial, seals it
 * with a folder line and a checksum, and replaces the file whole. Loading goes the other way: it
 * reads the file with a size limit, opens the seal, then parses strictly line by line. The writer
 * and the parser must agree on the order of the lines, so a change to one needs the same change in
 * the other. Fingerprints and checksums share one running hash, mix_bytes.
 */
#include "solve/resume/checkpoint.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "solve/key/key_text.h"
#include "solve/outcome/output_files.h"
#include "stats/input_file.h"

namespace purple {

namespace {

namespace fs = std::filesystem;

// Compared as a whole line, so a file with any other first line is refused before anything else is
// parsed.
constexpr const char* FIRST_LINE = "purple-solve checkpoint 1";

}  // namespace

// The hash continues from the value passed in, so the same bytes give the same result whether they
// come in one call or several. Callers that need a boundary to count must mix in a length
// themselves.
void mix_bytes(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < size; ++k) {
        hash ^= bytes[k];
        hash *= 0x100000001b3ULL;
    }
}

bool mix_file(std::uint64_t& hash, const std::string& path) {
    // Read as far as the largest input the solver takes, so that an endless stream ends at once.
    std::string text;
    if (read_file_at_most(path, MAX_SOURCE_FILE_BYTES, text) != FileRead::ok) return false;
    // The size goes in before the bytes so that the border between two files counts: "ab" then "c"
    // hashes differently from "a" then "bc".
    const std::uint64_t size = text.size();
    mix_bytes(hash, &size, sizeof size);
    mix_bytes(hash, text.data(), text.size());
    return true;
}

namespace {

bool is_letter(int code) {
    return code >= 'A' && code <= 'Z';
}

const char* candidate_step_name(CandidateStep step) {
    switch (step) {
        case CandidateStep::twenties: return "twenties";
        case CandidateStep::restarts: return "restarts";
        case CandidateStep::chains: return "chains";
    }
    return "";
}

bool read_candidate(std::istringstream& words, SixesCandidate& candidate) {
    std::string letters;
    // Read into a long and checked against the 32-bit range, so that the cast further down cannot
    // change the value.
    long score = 0;
    int by_likelihood = 0;
    if (!(words >> letters >> candidate.position >> score >> by_likelihood)) return false;
    if (score < INT32_MIN || score > INT32_MAX) return false;
    if (letters.size() != SIXES_LETTERS || candidate.position < 1 || candidate.position > SWITCH_POSITIONS ||
        by_likelihood < 0 || by_likelihood > 1)
        return false;
    for (int k = 0; k < SIXES_LETTERS; ++k) {
        const int code = static_cast<unsigned char>(letters[k]);
        // find gives the first place of a letter, so a repeat shows up as a different index: in
        // "ABCADE" the A at 3 is found at 0, and the line is refused.
        if (!is_letter(code) || letters.find(letters[k]) != static_cast<std::size_t>(k)) return false;
        candidate.sixes[k] = static_cast<std::uint8_t>(code);
    }
    candidate.score = static_cast<std::int32_t>(score);
    candidate.by_likelihood = by_likelihood;
    return true;
}

// Fills the checkpoint as it goes, so after a false return it may be half filled and must not be
// used.
bool read_body(std::istream& lines, Checkpoint& checkpoint, std::string& error) {
    std::string line;
    if (!std::getline(lines, line) || line != FIRST_LINE) return error = "not a purple-solve checkpoint", false;
    // Set in advance so that each plain return false below carries this reason; it is cleared only
    // at the very end.
    error = "damaged checkpoint";
    if (!read_checkpoint_line(lines, "directory", checkpoint.directory) ||
        !read_checkpoint_line(lines, "cipher_path", checkpoint.solve.cipher_path) ||
        !read_checkpoint_line(lines, "source_path", checkpoint.solve.source_path) ||
        !read_checkpoint_line(lines, "output_folder", checkpoint.solve.output_folder) ||
        !read_checkpoint_options(lines, checkpoint.solve, checkpoint.fingerprint))
        return false;
    std::string word;
    int count = 0;
    if (!std::getline(lines, line)) return false;
    std::istringstream counted(line);
    // The options must have been read by now, since solve.candidates sets the upper limit. The
    // limit also bounds the loop that follows.
    if (!(counted >> word >> count) || word != "candidates" || count < 0 ||
        count > checkpoint.solve.candidates + SIXES_PROBES)
        return false;
    for (int k = 0; k < count; ++k) {
        SixesCandidate candidate;
        if (!std::getline(lines, line)) return false;
        std::istringstream words(line);
        if (!(words >> word) || word != "candidate" || !read_candidate(words, candidate)) return false;
        checkpoint.candidates.push_back(candidate);
    }
    // With no candidates the sixes stage is not done, and the "best" and "at" lines are absent
    // from the text altogether.
    if (count > 0) {
        if (!std::getline(lines, line)) return false;
        std::istringstream best(line), at;
        // The last part of the condition already fetches the next line, the "at" line parsed
        // below.
        if (!(best >> word) || word != "best" || !read_full_key(best, checkpoint.best) || !std::getline(lines, line))
            return false;
        at.str(line);
        std::string step;
        // The candidate is an index from 0, so it must be below count; checkpoint_scores_hold
        // later indexes the list with it.
        if (!(at >> word >> checkpoint.candidate >> step) || word != "at" || checkpoint.candidate < 0 ||
            checkpoint.candidate >= count)
            return false;
        if (step == "twenties") {
            checkpoint.step = CandidateStep::twenties;
            // The limit for each motion's state depends on switch1_from, another reason why the
            // options come first.
            const int per_motion = stage_combinations(checkpoint.solve.switch1_from);
            for (int m = 0; m < MOTION_COUNT; ++m) {
                int index = -1;
                if (!std::getline(lines, line)) return false;
                std::istringstream words(line);
                // There must be one line for each motion, in order: the written index has to equal
                // m, so a missing or swapped line is refused.
                if (!(words >> word >> index) || word != "motion" || index != m ||
                    !read_motion_state(words, checkpoint.motions[m], per_motion))
                    return false;
            }
        } else if (step == "restarts" || step == "chains") {
            // Both steps keep their state in the same "restarts" line; only the word in the "at"
            // line tells them apart.
            checkpoint.step = step == "chains" ? CandidateStep::chains : CandidateStep::restarts;
            if (!std::getline(lines, line)) return false;
            std::istringstream words(line);
            if (!(words >> word >> checkpoint.restart_sweeps) || word != "restarts" || checkpoint.restart_sweeps < 0 ||
                !read_full_key(words, checkpoint.restart_best))
                return false;
        } else {
            return false;
        }
    }
    // Reads one line ahead: the loop stops at the first line that is not a stage, and that line
    // must then be "end".
    if (!std::getline(lines, line)) return false;
    // "stage SCORE NAME" lines, of a solve with --html.
    while (line.rfind("stage ", 0) == 0) {
        std::istringstream words(line.substr(6));
        long score = 0;
        StageScore stage;
        // get() takes exactly the one space after the score, so getline keeps the spaces inside
        // the name: "stage -1200 first pass" gives -1200 and "first pass". Stage lines are refused
        // when the options lack html.
        if (!checkpoint.solve.html || !(words >> score) || words.get() != ' ' || !std::getline(words, stage.stage) ||
            stage.stage.empty() || !std::getline(lines, line))
            return false;
        stage.best = static_cast<std::int32_t>(score);
        checkpoint.progress.push_back(stage);
    }
    // A text cut before "end" fails here or earlier, and so does one with a further line after it.
    if (line != "end" || std::getline(lines, line)) return false;
    error.clear();
    return true;
}

}  // namespace

bool read_checkpoint_line(std::istream& lines, const char* name, std::string& value) {
    std::string line;
    if (!std::getline(lines, line)) return false;
    // The value is all that follows the name and one space, so it may contain spaces or be empty:
    // "output_folder " gives an empty folder.
    const std::string prefix = std::string(name) + " ";
    if (line.rfind(prefix, 0) != 0) return false;
    value = line.substr(prefix.size());
    return true;
}

std::string checkpoint_options_text(const SolveSettings& solve, std::uint64_t fingerprint) {
    // Sixteen hex digits and the closing zero byte.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, fingerprint);
    // The html flag is added only when set. "options 1 3 0 1 1" means switch 1 from 1, 3
    // candidates, no json, exhaustive, html; without html the line ends after the fourth number.
    return "options " + std::to_string(solve.switch1_from) + " " + std::to_string(solve.candidates) + " " +
           std::to_string(solve.json) + " " + std::to_string(solve.exhaustive) + (solve.html ? " 1" : "") +
           "\nfingerprint " + hex + "\n";
}

bool read_checkpoint_options(std::istream& lines, SolveSettings& solve, std::uint64_t& fingerprint) {
    std::string line, word, hex;
    if (!std::getline(lines, line)) return false;
    std::istringstream options(line);
    int json = 0, exhaustive = 0;
    if (!(options >> word >> solve.switch1_from >> solve.candidates >> json >> exhaustive) || word != "options" ||
        solve.switch1_from < 1 || solve.switch1_from > SWITCH_POSITIONS || solve.candidates < 1 ||
        solve.candidates > 10 || json < 0 || json > 1 || exhaustive < 0 || exhaustive > 1)
        return false;
    // A 1 after them, and nothing else, only when --html was given.
    std::string html;
    // With no further word the extraction fails, html stays empty and the option is off. A word
    // other than "1", or anything after the "1", refuses the line.
    if (options >> html && (html != "1" || options >> word)) return false;
    solve.json = json;
    solve.exhaustive = exhaustive;
    solve.html = html == "1";
    // Exactly 16 lowercase hex digits always fit in 64 bits, so stoull below can neither throw nor
    // stop early.
    if (!read_checkpoint_line(lines, "fingerprint", hex) || hex.size() != 16 ||
        hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    fingerprint = std::stoull(hex, nullptr, 16);
    return true;
}

std::string checkpoint_path(const std::string& folder, const char* file_name) {
    return (fs::path(folder.empty() ? "." : folder) / file_name).string();
}

bool read_checkpoint_file(const std::string& folder, const char* file_name, std::string& text, std::string& error) {
    const FileRead read = read_file_at_most(checkpoint_path(folder, file_name), MAX_CHECKPOINT_BYTES, text);
    // Only an oversized file gets a reason of its own; every other failed read is reported as a
    // missing checkpoint.
    if (read == FileRead::too_large) {
        error = checkpoint_path(folder, file_name) + ": larger than " + std::to_string(MAX_CHECKPOINT_BYTES >> 20) +
                " MB, not a checkpoint";
        return false;
    }
    if (read != FileRead::ok) {
        error = "no checkpoint in " + (folder.empty() ? std::string(".") : folder) + " (a solve leaves " + file_name +
                " there until it ends)";
        return false;
    }
    return true;
}

bool solve_fingerprint(const SolveSettings& solve, std::uint64_t& fingerprint) {
    std::uint64_t hash = FINGERPRINT_START;
    if (!mix_file(hash, solve.cipher_path) || !mix_file(hash, solve.source_path)) return false;
    // json and html are not mixed in, so they can differ without changing the fingerprint. The
    // order of the two files and of these numbers is part of the hash, and the ints go in as they
    // lie in memory.
    const int options[] = {solve.switch1_from, solve.candidates, solve.exhaustive ? 1 : 0};
    mix_bytes(hash, options, sizeof options);
    fingerprint = hash;
    return true;
}

// Writes the lines in the order in which read_body expects them.
std::string checkpoint_text(const Checkpoint& checkpoint) {
    std::string text = std::string(FIRST_LINE) + "\n";
    text += "directory " + checkpoint.directory + "\ncipher_path " + checkpoint.solve.cipher_path + "\nsource_path " +
            checkpoint.solve.source_path + "\noutput_folder " + checkpoint.solve.output_folder + "\n";
    text += checkpoint_options_text(checkpoint.solve, checkpoint.fingerprint);
    text += "candidates " + std::to_string(checkpoint.candidates.size()) + "\n";
    for (const SixesCandidate& candidate : checkpoint.candidates)
        text += "candidate " + std::string(reinterpret_cast<const char*>(candidate.sixes), SIXES_LETTERS) + " " +
                std::to_string(candidate.position) + " " + std::to_string(candidate.score) + " " +
                std::to_string(candidate.by_likelihood) + "\n";
    if (!checkpoint.candidates.empty()) {
        text += "best " + full_key_text(checkpoint.best) + "\n";
        text += "at " + std::to_string(checkpoint.candidate) + " " + candidate_step_name(checkpoint.step) + "\n";
        // No line break is added after motion_state_text, so that text has to end its own line.
        // The other steps write a single line with the sweeps done and the best key.
        if (checkpoint.step == CandidateStep::twenties)
            for (int m = 0; m < MOTION_COUNT; ++m) text += "motion " + std::to_string(m) + " " + motion_state_text(checkpoint.motions[m]);
        else
            text += "restarts " + std::to_string(checkpoint.restart_sweeps) + " " + full_key_text(checkpoint.restart_best) + "\n";
    }
    // Written only with html, because read_body refuses stage lines without it.
    if (checkpoint.solve.html)
        for (const StageScore& stage : checkpoint.progress)
            text += "stage " + std::to_string(stage.best) + " " + stage.stage + "\n";
    return text + "end\n";
}

bool read_checkpoint_text(const std::string& text, Checkpoint& checkpoint, std::string& error) {
    // Starts from a fresh checkpoint so that nothing from an earlier read, such as old candidates,
    // is left among the new values.
    checkpoint = Checkpoint{};
    std::istringstream lines(text);
    return read_body(lines, checkpoint, error);
}

namespace {

std::string folder_name(const std::string& folder) {
    return folder.empty() ? std::string(".") : folder;
}

// "folder DEVICE INODE\n" for FOLDER; false when it cannot be looked at.
bool folder_line(const std::string& folder, std::string& line) {
    struct stat status;
    if (stat(folder_name(folder).c_str(), &status) != 0) return false;
    // Device and inode identify the folder itself rather than its name, which is why a rename
    // keeps the line valid.
    line = "folder " + std::to_string(static_cast<std::uintmax_t>(status.st_dev)) + " " +
           std::to_string(static_cast<std::uintmax_t>(status.st_ino)) + "\n";
    return true;
}

std::string checksum_line(const std::string& text) {
    std::uint64_t hash = FINGERPRINT_START;
    mix_bytes(hash, text.data(), text.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return std::string("checksum ") + hex + "\n";
}

// Flushes the folder's entries (a rename in it) to the disk, where the system allows it.
void sync_folder(const std::string& folder) {
    // The new name after a rename is stored in the folder, not in the file, so flushing the file
    // alone would not keep it through a power failure. A folder that cannot be opened is passed
    // over, and the caller is not told.
    const int descriptor = open(folder_name(folder).c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

bool sealed_checkpoint_text(const std::string& folder, const std::string& text, std::string& sealed) {
    std::string line;
    if (!folder_line(folder, line)) return false;
    sealed = text + line;
    // The checksum comes last so that it covers the folder line too. It is computed from the text
    // as it stands before the line is appended.
    sealed += checksum_line(sealed);
    return true;
}

bool open_sealed_checkpoint(const std::string& folder, const std::string& sealed, std::string& text,
                            std::string& error) {
    // The last line, and the one before it.
    const std::size_t last = sealed.size() < 2 ? std::string::npos : sealed.rfind('\n', sealed.size() - 2);
    // Both are places of line breaks. In "end\nfolder 1 2\nchecksum X\n", last is 14 and before is
    // 3: the folder line starts at before + 1 = 4 and is last - before = 11 long with its line
    // break.
    const std::size_t before = last == std::string::npos || last == 0 ? std::string::npos : sealed.rfind('\n', last - 1);
    // Tested before the checksum so that a text ending in "end" without a checksum line gets its
    // own message and not the one for a mismatch.
    if (sealed.size() >= 4 && sealed.compare(sealed.size() - 4, 4, "end\n") == 0 &&
        sealed.find("\nchecksum ") == std::string::npos) {
        error = "no checksum (written by an older purple-solve, or cut short): it cannot be checked; start the solve again";
        return false;
    }
    // The final line must equal, to the byte, the checksum line computed afresh over everything up
    // to and including the line break at last.
    if (last == std::string::npos || before == std::string::npos || sealed.back() != '\n' ||
        sealed.compare(last + 1, std::string::npos, checksum_line(sealed.substr(0, last + 1))) != 0) {
        error = "damaged checkpoint: its checksum does not match what it holds (cut short, edited or corrupted)";
        return false;
    }
    std::string line;
    if (sealed.compare(before + 1, 7, "folder ") != 0) {
        error = "damaged checkpoint: no folder line";
        return false;
    }
    // Fails both when the folder cannot be looked at and when its device or inode differs from the
    // line in the file.
    if (!folder_line(folder, line) || sealed.compare(before + 1, last - before, line) != 0) {
        error = "written in another folder: a checkpoint goes on only in the folder its solve wrote (moved or "
                "renamed is fine, copied is not)";
        return false;
    }
    // Keeps the line break at before, so the text comes back exactly as it was before sealing.
    text = sealed.substr(0, before + 1);
    return true;
}

void remove_stale_checkpoint_files(const std::string& folder, const char* file_name) {
    const std::string prefix = std::string(file_name) + ".";
    // The error code keeps the directory calls from throwing: a folder that cannot be listed ends
    // the loop, and the cleaning is simply left undone.
    std::error_code failure;
    for (fs::directory_iterator entry(folder_name(folder), failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        // The length test demands at least one character between the prefix and ".tmp".
        // "purple-solve.checkpoint.4711.tmp" passes and leaves the digits "4711".
        if (name.size() <= prefix.size() + 4 || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        // Nine digits at most stay within a 32-bit number, so neither stol nor the cast to pid_t
        // can overflow.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::stol(digits);
        // A live process (this one, or another solve) may still rename its file.
        if (pid == static_cast<long>(getpid()) || (pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)))
            continue;
        std::error_code ignored;
        fs::remove(entry->path(), ignored);
    }
}

bool write_checkpoint_file(const std::string& folder, const char* file_name, const std::string& text,
                           std::initializer_list<const std::string*> paths) {
    // Each path takes one line of the text, so a line break inside it would make its rest read as
    // the next line.
    for (const std::string* path : paths)
        if (path->find('\n') != std::string::npos) return false;
    std::string sealed;
    // Sealing comes first: if the folder cannot be looked at, the old file is left as it is.
    if (!sealed_checkpoint_text(folder, text, sealed) || !replace_file_whole(checkpoint_path(folder, file_name), sealed))
        return false;
    sync_folder(folder);
    return true;
}

bool checkpoint_scores_hold(const Checkpoint& checkpoint, const Ciphertext& ciphertext, const NgramTable& trigrams,
                            std::string& error) {
    // Without candidates there is no best key yet, so there is nothing to compare.
    if (checkpoint.candidates.empty()) return true;
    const auto holds = [&](const FullKey& key, const char* which) {
        // Scores the key anew on this ciphertext and these trigrams; the match must be exact.
        const std::int32_t score = score_key(key, ciphertext, trigrams);
        if (score == key.score) return true;
        error = std::string("the checkpoint's ") + which + " scores " + std::to_string(score) + ", not the " +
                std::to_string(key.score) + " it says";
        return false;
    };
    if (!holds(checkpoint.best, "best key")) return false;
    // Only the state of the current step was in the text: the restart key for restarts and chains,
    // the motion records for the twenties.
    if (checkpoint.step != CandidateStep::twenties) return holds(checkpoint.restart_best, "restart search's best key");
    // A twenties record is turned into a full key with the sixes position of the candidate being
    // worked on and the motion of its index.
    const int position = checkpoint.candidates[static_cast<std::size_t>(checkpoint.candidate)].position;
    for (int m = 0; m < MOTION_COUNT; ++m) {
        const MotionOutcome& outcome = checkpoint.motions[m].outcome;
        if (outcome.has_record &&
            !holds(key_from_twenties_record(outcome.best, position, stage_motion(m)), "twenties record"))
            return false;
    }
    return true;
}

bool write_checkpoint(const std::string& folder, const Checkpoint& checkpoint) {
    const SolveSettings& solve = checkpoint.solve;
    const std::string text = checkpoint_text(checkpoint);
    Checkpoint again;
    std::string error;
    // A trial read before anything is written: a state that would not parse leaves the previous
    // checkpoint file in place.
    if (!read_checkpoint_text(text, again, error)) return false;
    return write_checkpoint_file(folder, CHECKPOINT_FILE, text,
                                 {&checkpoint.directory, &solve.cipher_path, &solve.source_path, &solve.output_folder});
}

bool load_checkpoint(const std::string& folder, Checkpoint& checkpoint, std::string& error) {
    // The lambda runs only after the seal has opened, so a file that is missing or fails its
    // checksum leaves the caller's checkpoint untouched, while a text that fails to parse does
    // not.
    return load_checkpoint_file(
        folder, CHECKPOINT_FILE,
        [&](const std::string& text, std::string& why) { return read_checkpoint_text(text, checkpoint, why); }, error);
}

}  // namespace purple
