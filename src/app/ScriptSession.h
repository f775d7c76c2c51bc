#pragma once
// The state a script runs against: the engine, the output, and the tally of expectations.
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include "platform/core/Gamepad.h"

#include "app/ScriptExpr.h"
#include "app/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/FilePrefs.h"

namespace app::script {

class Session {
public:
    Session(const ScriptOptions& options, std::ostream& out);

    platform::Engine& engine() { return *engine_; }
    platform::World& world() { return engine_->world(); }
    Evaluator& eval() { return eval_; }
    // The script's game controller (`pad ...`), mapped as a real one is.
    platform::GamepadInput& pads() { return pads_; }
    const ScriptOptions& options() const { return options_; }

    // One line of output, flushed at once so a watcher sees progress as it happens.
    void Print(const std::string& line);
    void Passed() { ++passed_; }
    void Failed() { ++failed_; }
    int passed() const { return passed_; }
    int failed() const { return failed_; }
    int line() const { return line_; }
    void SetLine(int n) { line_ = n; }

    // Empties the store: the in-memory one in place; the file store by removing its file and
    // backup and opening it anew.
    void ClearPrefs();

private:
    const ScriptOptions& options_;
    std::ostream& out_;
    std::unique_ptr<platform::FilePrefs> filePrefs_;
    std::unique_ptr<platform::Engine> engine_;
    Evaluator eval_;
    platform::GamepadInput pads_;
    int passed_ = 0, failed_ = 0, line_ = 0;
};

// A command: the words after the command word.
using Command = std::function<void(Session&, std::span<const Word> args)>;

// Every command by its word.
const std::map<std::string, Command, std::less<>>& Commands();

}  // namespace app::script
