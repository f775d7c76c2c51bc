#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The diagnostic log: plain lines for developers, never shown to the player. Tools read the
// last line and the count; the desktop game also echoes lines to stderr. A game left running
// for days writes lines all along (the store's purchases): only the latest are kept.
class Log {
public:
    static constexpr std::size_t kKept = 1000;  // at least this many of the latest lines

    void Write(std::string line) {
        if (echo_) echo_(line);
        ++count_;
        if (lines_.size() == 2 * kKept)
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kKept));
        lines_.push_back(std::move(line));
    }
    // The latest lines, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Every line ever written.
    std::size_t count() const { return count_; }
    void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
    bool echoes() const { return echo_ != nullptr; }

private:
    std::vector<std::string> lines_;
    std::size_t count_ = 0;
    std::function<void(const std::string&)> echo_;
};

}  // namespace platform
