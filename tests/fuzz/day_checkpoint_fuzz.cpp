// The day checkpoint reader on arbitrary text: it never reads past what it is given, and what it
// accepts it writes back in a form that reads to the same checkpoint.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "solve/resume/day_checkpoint.h"

using namespace purple;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DayCheckpoint checkpoint;
    std::string error;
    if (!read_day_checkpoint_text(text, checkpoint, error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(error.empty());
    FUZZ_REQUIRE(!checkpoint.messages.empty());
    FUZZ_REQUIRE(checkpoint.next_message <= static_cast<int>(checkpoint.messages.size()));
    const std::string written = day_checkpoint_text(checkpoint);
    DayCheckpoint again;
    FUZZ_REQUIRE(read_day_checkpoint_text(written, again, error));
    FUZZ_REQUIRE(day_checkpoint_text(again) == written);
    return 0;
}
