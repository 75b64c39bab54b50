// A reporter whose lines and progress a test can read back.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/reporter.h"

namespace purple {

struct TextReporter {
    std::shared_ptr<std::string> collected = std::make_shared<std::string>();
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    Reporter reporter() const {
        Reporter made;
        made.line = made.progress = [text = collected, lock = mutex](std::string_view part) {
            std::lock_guard<std::mutex> guard(*lock);
            text->append(part);
        };
        return made;
    }
    std::string text() const { return *collected; }
};

}  // namespace purple
