// How the solver names the files it writes after its inputs, and the check that none of them
// is one of those inputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace purple {

// The name a cipher file's reports and solution start with: its file name (no folder) cut at
// its first '.'; "cipher" when that leaves nothing.
std::string output_base_name(const std::string& cipher_path);

// Where a solve writes when no -o is given: the folder of `input_path` (a cipher or traffic
// file; "" for the working folder) when it may be written there; else, as for examples
// installed read-only, the folder "NAME-solve" in the working folder, NAME the input's
// output_base_name.
std::string default_output_folder(const std::string& input_path);

struct Overwrite {
    std::string output;
    std::string input;
};

// The first of `outputs` (in order) that is one of `inputs` as a file, not as a name: the same
// device and inode when both exist (another path or a hard link counts), else the same
// canonical path; with that input; none when no output is. Empty inputs match nothing.
std::optional<Overwrite> first_overwrite(const std::vector<std::string>& outputs,
                                         const std::vector<std::string>& inputs);

}  // namespace purple
