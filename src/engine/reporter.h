// Where a search's output goes: console text, new best records and progress lines, each through
// a callback, so that a caller can print them, collect them or drop them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace purple {

struct Reporter {
    std::function<void(std::string_view text)> line;      // console text: whole lines, as printed
    std::function<void(std::int32_t score)> record;       // a new best was written to its report
    std::function<void(std::string_view text)> progress;  // progress lines of a long stage
    // Why a run cannot go on: whole lines; when not set they go to `line` like any other.
    std::function<void(std::string_view text)> error;
    // The console line of each record as it is found, a line of detail among many: when not set
    // it goes to `line` like any other.
    std::function<void(std::string_view text)> detail;
};

// Prints lines and progress to `console`, flushed at once so that a run's progress shows also
// through a pipe; records are not shown (the console line that goes with one is).
Reporter console_reporter(std::FILE* console);

// console_reporter whose errors go to `errors`, each line after "PROGRAM: ", as a Debian tool's do.
Reporter console_reporter(std::FILE* console, std::FILE* errors, const char* program);

// Drops everything.
Reporter quiet_reporter();

// Formats as printf does and hands the text to reporter.line (when set).
void say(const Reporter& reporter, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same for an error: to reporter.error when set, else to reporter.line.
void say_error(const Reporter& reporter, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same for a record's line: to reporter.detail when set, else to reporter.line.
void say_detail(const Reporter& reporter, const char* format, ...) __attribute__((format(printf, 2, 3)));

void report_record(const Reporter& reporter, std::int32_t score);
void report_progress(const Reporter& reporter, std::string_view text);

}  // namespace purple
