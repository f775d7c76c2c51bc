#pragma once
// Script mode: the game run headless from a script of commands, for tests and tools.
//   lanedash --script FILE [--seed N] [--prefs PATH] [--scene NAME] [--content DIR] [--offline]
// One command a line; words split on spaces, "double quotes" group words (\r \n \" \\), a word
// starting with # starts a comment. Names are the game's class, field and operation names, so
// a script does not depend on how a scene is laid out.
//   seed N | dt SECONDS (0.0001 to 0.1) | prefs clear | prefs set-int KEY V | prefs set-float KEY V
//   launch (the first scene of content/game.json, or --scene) | load SCENE
//   step N | run SECONDS (frames of the current dt, rounded up; each at most a day of game
//   time and 5,184,000 frames)
//   call CLASS.OP [ARGS...] | call CLASS@OBJECT.OP(ARGS) | set PATH VALUE
//   touch down|up|move X Y (0..1 across the screen, y down) | key down|up NAME
//   pad connect | pad disconnect | pad down|up BUTTON (SDL's names) | pad axis leftx VALUE
//   print EXPR | expect EXPR OP VALUE (== != < <= > >= ~=)
//   dump (every object and component with all its declared fields; see app/ScriptDump.h)
//   purchase network|init|product|answer ... (the sandbox store; see app/ScriptPurchase.h)
// EXPR: scene time realtime timeScale frame | prefs.int KEY | prefs.float KEY | count.tag TAG |
// count.name NAME | count.contacts | log.last | log.count | purchase.inits | purchase.started | a
// path: CLASS or CLASS@OBJECT, then .FIELD, .OP(ARGS), [i]; objects have name tag active exists
// position localPosition localScale childCount child[i], their parts (label, sprite, collider, ...)
// and components by class name; components have their fields, enabled, object and dynamic members
// (param.NAME); routine handles have none and running; vectors x y z, colours r g b a. Prints "N
// passed, N failed" at the end; the exit code is 0 when every expectation held, 1 when one failed,
// 2 at a fault in the script itself ("error: line N: ...").
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/core/Registry.h"

namespace app {

struct CommandLine;

inline constexpr double kDayOfGameTime = 24 * 60 * 60;
// A day at 60 frames a second: a command of more frames would run for hours.
inline constexpr std::int64_t kMaxFramesPerCommand = 24 * 60 * 60 * 60;

struct ScriptOptions {
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    // The most game time one step or run command may take (a fuzzer keeps its runs short).
    double maxRunSeconds = kDayOfGameTime;
    // The most frames one step or run command may take, whatever the dt.
    std::int64_t maxFramesPerCommand = kMaxFramesPerCommand;
    // Whether screenshot commands may write files.
    bool screenshots = true;
    // The durable store's file; empty: an in-memory store.
    std::string prefsPath;
    // The scene `launch` opens; empty: the first scene named in content/game.json.
    std::string firstScene;
    // No network for the purchase service from the start (--offline).
    bool offline = false;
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

// A script file's text; the reason when it cannot be read, is not a regular file or is longer
// than kMaxScriptBytes.
inline constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
std::string ReadScript(const std::string& path, std::string& text);

// `lanedash --script FILE`: the game's components, the command line's content, seed, prefs file
// and scene.
int RunScriptMode(const CommandLine& commandLine);

}  // namespace app
