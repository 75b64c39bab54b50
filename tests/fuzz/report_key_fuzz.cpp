// purple-machine's --key-from reader on arbitrary report files: the input is the report.
// Whatever it holds, a record that purple-climb's report writer appends to it is then the
// key read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/machine_key.h"
#include "attacks/intake.h"
#include "fuzz_check.h"
#include "fuzz_key.h"

using namespace purple;

namespace {

std::string working_folder;
std::string report_path;

void remove_working_folder() {
    unlink(report_path.c_str());
    rmdir(working_folder.c_str());
}

void write_report(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(report_path.c_str(), "wb");
    FUZZ_REQUIRE(out != nullptr);
    FUZZ_REQUIRE(std::fwrite(data, 1, size, out) == size);
    FUZZ_REQUIRE(std::fclose(out) == 0);
}

// Ends the report's last line, so that what is appended starts a line of its own.
void end_last_line(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[size - 1] == '\n') return;
    std::FILE* out = std::fopen(report_path.c_str(), "ab");
    FUZZ_REQUIRE(out != nullptr);
    FUZZ_REQUIRE(std::fputc('\n', out) == '\n');
    FUZZ_REQUIRE(std::fclose(out) == 0);
}

// Whether a line (carriage returns dropped, as the reader drops them) starts a record.
bool holds_record(const std::uint8_t* data, std::size_t size) {
    std::string line;
    for (std::size_t k = 0; k <= size; ++k) {
        if (k == size || data[k] == '\n') {
            if (line.rfind("Score:", 0) == 0) return true;
            line.clear();
        } else if (data[k] != '\r') {
            line += static_cast<char>(data[k]);
        }
    }
    return false;
}

// Some good key that depends on the input's size.
MachineKey key_for(std::size_t size) {
    MachineKey key;
    for (int i = 0; i < SIXES_LETTERS; ++i) key.letters.sixes[i] = static_cast<std::uint8_t>('A' + (i + size) % 26);
    for (int i = 0; i < TWENTIES_LETTERS; ++i)
        key.letters.twenties[i] = static_cast<std::uint8_t>('A' + (SIXES_LETTERS + i + size) % 26);
    key.settings.sixes_start = static_cast<int>(size % SWITCH_POSITIONS);
    for (int s = 0; s < TWENTIES_SWITCHES; ++s)
        key.settings.twenties_start[s] = static_cast<int>((size / SWITCH_POSITIONS + 7 * s) % SWITCH_POSITIONS);
    const int fast = static_cast<int>(size % 3);
    const int medium = (fast + 1 + static_cast<int>(size / 3 % 2)) % 3;
    key.settings.motion = Motion{fast, medium, 3 - fast - medium};
    return key;
}

void append_record(const MachineKey& key, std::int32_t score) {
    std::int32_t sixes[SIXES_LETTERS];
    std::int32_t twenties[TWENTIES_LETTERS];
    for (int i = 0; i < SIXES_LETTERS; ++i) sixes[i] = key.letters.sixes[i];
    for (int i = 0; i < TWENTIES_LETTERS; ++i) twenties[i] = key.letters.twenties[i];
    int positions[TWENTIES_SWITCHES];
    for (int s = 0; s < TWENTIES_SWITCHES; ++s) positions[s] = key.settings.twenties_start[s] + 1;
    FUZZ_REQUIRE(append_twenties_record(report_path.c_str(), score, key.settings.motion, sixes, twenties, 1,
                                        key.settings.sixes_start + 1, positions));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/purple-fuzz-XXXXXX");
    FUZZ_REQUIRE(mkdtemp(pattern.data()) != nullptr);
    working_folder = pattern;
    report_path = working_folder + "/report.txt";
    std::atexit(remove_working_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write_report(data, size);
    const std::string report = "report '" + report_path + "'";
    MachineKey key;
    std::string error;
    const bool loaded = load_report_key(report_path, key, error);
    if (loaded) {
        check_key(key);
    } else {
        FUZZ_REQUIRE(error.rfind(report, 0) == 0);
        if (!holds_record(data, size)) FUZZ_REQUIRE(error == report + " holds no record");
    }
    FUZZ_REQUIRE(loaded || !error.empty());

    // The key read, or another, written as the run's new last record is read back.
    const MachineKey written = loaded ? key : key_for(size);
    end_last_line(data, size);
    append_record(written, static_cast<std::int32_t>(size));
    MachineKey read;
    FUZZ_REQUIRE(load_report_key(report_path, read, error));
    FUZZ_REQUIRE(same_key(read, written));
    return 0;
}
