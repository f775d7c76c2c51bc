#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The diagnostic log: plain lines for developers, never shown to the player. Tools read the
// last line and the count; the desktop game also echoes lines to stderr.
class Log {
public:
    void Write(std::string line) {
        if (echo_) echo_(line);
        lines_.push_back(std::move(line));
    }
    const std::vector<std::string>& lines() const { return lines_; }
    void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
    bool echoes() const { return echo_ != nullptr; }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> echo_;
};

}  // namespace platform
