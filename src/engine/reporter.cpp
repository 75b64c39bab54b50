/*
 * Builds sets of output callbacks and sends formatted messages through them. The say functions
 * pick a sink, falling back to the line callback where theirs is not set, and share one formatter
 * that runs only when a sink exists. Records and progress go straight to their own callback and
 * are dropped without one.
 */
#include "engine/reporter.h"

#include <cstdarg>
#include <string>

namespace purple {

Reporter console_reporter(std::FILE* console) {
    Reporter reporter;
    // The stream pointer is captured, not owned: it must stay open as long as the reporter or a
    // copy of it is used.
    auto print = [console](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), console);
        std::fflush(console);
    };
    reporter.line = print;
    reporter.progress = print;
    return reporter;
}

Reporter console_reporter(std::FILE* console, std::FILE* errors, const char* program) {
    Reporter reporter = console_reporter(console);
    // Copied into a string because the callback outlives this call, and the caller's characters
    // may not.
    const std::string name = program;
    reporter.error = [errors, name](std::string_view text) {
        std::fflush(nullptr);  // what the console holds comes first
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
            // Every line gets its own prefix, and a missing last newline is added: with program
            // "p", "a\nb" is written as "p: a\n" and "p: b\n". Empty text writes nothing.
            std::string line = name + ": " + std::string(text.substr(at, stop - at));
            if (line.back() != '\n') line += '\n';
            std::fwrite(line.data(), 1, line.size(), errors);
            at = stop;
        }
        std::fflush(errors);
    };
    return reporter;
}

Reporter quiet_reporter() {
    return Reporter{};
}

namespace {

// printf into a string.
std::string format_text(const char* format, std::va_list arguments) {
    std::va_list again;
    // The first vsnprintf uses up `arguments`, so a second pass needs its own copy, made
    // beforehand.
    va_copy(again, arguments);
    char small[512];
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    if (length < 0) {
        va_end(again);
        return std::string();
    }
    // The length leaves out the terminating zero: 511 characters fit in the buffer, 512 need the
    // second pass.
    if (static_cast<std::size_t>(length) < sizeof small) {
        va_end(again);
        return std::string(small, static_cast<std::size_t>(length));
    }
    // One byte more for the zero that vsnprintf writes; pop_back takes it off again.
    std::string large(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    large.pop_back();
    return large;
}

// Formats as printf does and hands the text to `sink` when it is set.
void say_to(const std::function<void(std::string_view)>& sink, const char* format, std::va_list arguments) {
    if (sink) sink(format_text(format, arguments));
}

}  // namespace

void say(const Reporter& reporter, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    say_to(reporter.line, format, arguments);
    va_end(arguments);
}

void say_detail(const Reporter& reporter, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    say_to(reporter.detail ? reporter.detail : reporter.line, format, arguments);
    va_end(arguments);
}

void say_error(const Reporter& reporter, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    say_to(reporter.error ? reporter.error : reporter.line, format, arguments);
    va_end(arguments);
}

void report_record(const Reporter& reporter, std::int32_t score) {
    if (reporter.record) reporter.record(score);
}

void report_progress(const Reporter& reporter, std::string_view text) {
    if (reporter.progress) reporter.progress(text);
}

}  // namespace purple
