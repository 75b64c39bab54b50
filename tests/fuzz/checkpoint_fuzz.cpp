// The checkpoint reader on arbitrary text: it never reads past what it is given, and what it
// accepts it writes back in a form that reads to the same checkpoint.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "solve/resume/checkpoint.h"

using namespace purple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Checkpoint checkpoint;
    std::string error;
    if (!read_checkpoint_text(text, checkpoint, error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(error.empty());
    FUZZ_REQUIRE(!checkpoint.candidates.empty() || checkpoint.candidate == 0);
    FUZZ_REQUIRE(checkpoint.candidates.empty() || checkpoint.candidate < static_cast<int>(checkpoint.candidates.size()));
    const std::string written = checkpoint_text(checkpoint);
    Checkpoint again;
    FUZZ_REQUIRE(read_checkpoint_text(written, again, error));
    FUZZ_REQUIRE(checkpoint_text(again) == written);
    return 0;
}
