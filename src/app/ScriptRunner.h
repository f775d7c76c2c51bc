#pragma once
// Script mode: the game run headless from a script of commands, for tests and tools.
//   lanedash --script FILE
// One command a line (see ScriptCommands.cpp for the list): load scenes, step frames, call
// operations, write fields, send touches and keys, print and expect values. Prints
// "N passed, N failed" at the end; the exit code is 0 when every expectation held, 1 when one
// failed, 2 at a fault in the script itself ("error: line N: ...").
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/core/Registry.h"

namespace app {

struct CommandLine;

struct ScriptOptions {
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    // The durable store's file; empty: an in-memory store.
    std::string prefsPath;
    // The scene `launch` opens; empty: the first scene named in content/game.json.
    std::string firstScene;
    // Registers the component classes scenes name (the game's, or a test's own).
    std::function<void(platform::Registry&)> registerComponents;
};

class ScriptRunner {
public:
    explicit ScriptRunner(ScriptOptions options) : options_(std::move(options)) {}

    // Runs a whole script on a fresh engine, writing its output line by line; returns the
    // exit code.
    int Run(std::string_view script, std::ostream& out) const;

private:
    ScriptOptions options_;
};

// `lanedash --script FILE`: the game's content and components, the command line's seed, prefs
// file and scene.
int RunScriptMode(const CommandLine& commandLine);

}  // namespace app
