#include "engine/reporter.h"

#include <cstdarg>
#include <string>

namespace purple {

Reporter console_reporter(std::FILE* console) {
    Reporter reporter;
    auto print = [console](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), console);
        std::fflush(console);
    };
    reporter.line = print;
    reporter.progress = print;
    return reporter;
}

Reporter quiet_reporter() {
    return Reporter{};
}

void say(const Reporter& reporter, const char* format, ...) {
    if (!reporter.line) return;
    char small[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        va_end(again);
        reporter.line(std::string_view(small, static_cast<std::size_t>(length)));
        return;
    }
    std::string large(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    large.pop_back();
    reporter.line(large);
}

void report_record(const Reporter& reporter, std::int32_t score) {
    if (reporter.record) reporter.record(score);
}

void report_progress(const Reporter& reporter, std::string_view text) {
    if (reporter.progress) reporter.progress(text);
}

}  // namespace purple
