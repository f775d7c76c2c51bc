#pragma once
// The program's command line: what to run (the game, or a script headless) and how.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct CommandLine {
    bool help = false;
    std::optional<std::string> script;      // --script FILE: run headless
    std::optional<std::string> scene;       // --scene NAME: open this scene instead of the first
    std::optional<std::uint64_t> seed;      // --seed N
    std::optional<std::string> prefs;       // --prefs PATH: the durable store's file
    bool fullscreen = false;                // --fullscreen
    std::optional<int> frames;              // --frames N: stop after N frames
    std::optional<std::string> screenshot;  // --screenshot FILE.png
    std::optional<std::string> record;      // --record FILE
    std::optional<std::string> content;     // --content DIR: scenes, templates, ... from here
    bool offline = false;                   // --offline: no network for the purchase service
};

// The content the game runs: --content DIR; else the content installed beside the program
// (`cmake --install` puts it at the same place relative to the program, so an installed game can
// be moved as a whole); else, for the program in its build tree, the source tree's content/.
std::filesystem::path ContentDir(const CommandLine& c);
// The same, with the program's directory given (empty when it cannot be told).
std::filesystem::path ContentDir(const CommandLine& c, const std::filesystem::path& programDir);
// The directory of the running program, read from the system; empty when it cannot be told.
std::filesystem::path ProgramDir();

struct ParsedCommandLine {
    CommandLine options;
    std::string error;  // empty when the line was good
};

// Arguments after the program name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);
ParsedCommandLine ParseCommandLine(int argc, char** argv);
std::string HelpText();

}  // namespace app
