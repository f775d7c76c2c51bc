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

// The content the game runs: --content DIR, else the game's own.
std::filesystem::path ContentDir(const CommandLine& c);

struct ParsedCommandLine {
    CommandLine options;
    std::string error;  // empty when the line was good
};

// Arguments after the program name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);
ParsedCommandLine ParseCommandLine(int argc, char** argv);
std::string HelpText();

}  // namespace app
