/*
 * Turns the program's arguments into a CommandLine and picks the content directory the game runs
 * from. One table of flags drives both parsing and the help text: ParseCommandLine looks an
 * argument up there, takes the next one as its value if the entry names one, and hands that to the
 * entry's apply function, which checks and stores it. The first error message ends the parse and
 * is returned beside the options. ContentDir works on options already parsed and does not check
 * --content again.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <vector>

// Where `cmake --install` puts the content, relative to the installed program ("" in a build
// that is never installed, as the web page's).
#ifndef LD_INSTALLED_CONTENT
#define LD_INSTALLED_CONTENT ""
#endif

namespace app {

namespace {

// True only when the whole text is one number that fits T: "12x" stops at the x and fails, as do
// empty text, a leading space and a value out of range. A failed call may still have written to
// out (12 here), so read it only after true.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// The views must point at text that outlives the table; the entries below use string literals.
struct Flag {
    std::string_view name;
    std::string_view arg;  // empty: a switch
    std::string_view help;
    // Stores the argument (or sets the switch); returns an error message or "".
    std::function<std::string(CommandLine&, std::string_view)> apply;
};

// A flag's text; an empty one would silently mean "none".
std::string Text(std::optional<std::string>& slot, std::string_view v, std::string_view flag) {
    if (v.empty()) return std::string(flag) + " needs a value, got ''";
    slot = std::string(v);
    return "";
}

const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--help", "", "show this help",
         [](CommandLine& c, std::string_view) { return c.help = true, std::string(); }},
        {"--script", "FILE", "run a test script headless and exit with its result",
         [](CommandLine& c, std::string_view v) { return Text(c.script, v, "--script"); }},
        {"--scene", "NAME", "start in this scene instead of the first one",
         [](CommandLine& c, std::string_view v) { return Text(c.scene, v, "--scene"); }},
        {"--seed", "N", "seed the random source (a whole number 0 or more)",
         [](CommandLine& c, std::string_view v) {
             std::uint64_t n;
             if (!ParseNumber(v, n))
                 return "--seed needs a whole number, got '" + std::string(v) + "'";
             return c.seed = n, std::string();
         }},
        {"--prefs", "PATH", "keep preferences in this file",
         [](CommandLine& c, std::string_view v) { return Text(c.prefs, v, "--prefs"); }},
        {"--fullscreen", "", "fill the screen",
         [](CommandLine& c, std::string_view) { return c.fullscreen = true, std::string(); }},
        {"--frames", "N", "quit after N frames",
         [](CommandLine& c, std::string_view v) {
             int n;
             // The order matters: n has no value until ParseNumber succeeds, so the range test
             // comes second.
             if (!ParseNumber(v, n) || n < 1)
                 return "--frames needs a whole number 1 or more, got '" + std::string(v) + "'";
             return c.frames = n, std::string();
         }},
        {"--screenshot", "FILE.png", "save the last frame drawn as a PNG",
         [](CommandLine& c, std::string_view v) {
             // The length test runs first because substr would throw for a text shorter than 4. It
             // also refuses a bare ".png" (4 characters), while "a.png" (5) passes.
             if (v.size() < 5 || v.substr(v.size() - 4) != ".png")
                 return "--screenshot needs a file name ending in .png, got '" + std::string(v) +
                        "'";
             return Text(c.screenshot, v, "--screenshot");
         }},
        {"--record", "FILE", "record the session's input to a file",
         [](CommandLine& c, std::string_view v) { return Text(c.record, v, "--record"); }},
        {"--content", "DIR", "play the content (scenes, templates, sounds, ...) in DIR",
         [](CommandLine& c, std::string_view v) {
             // With an error code, a path that cannot be examined gives false instead of throwing.
             // An empty DIR tests "scenes" in the working directory and may pass here; Text then
             // refuses it.
             std::error_code ec;
             if (!std::filesystem::is_directory(std::filesystem::path(v) / "scenes", ec))
                 return "--content needs a directory with a scenes folder, got '" + std::string(v) +
                        "'";
             return Text(c.content, v, "--content");
         }},
        {"--offline", "", "play without a network (the store cannot reach its service)",
         [](CommandLine& c, std::string_view) { return c.offline = true, std::string(); }},
    };
    return flags;
}

// The whole argument must match, so "--seed=5" is not found. The pointer stays valid because the
// table is static and constant.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& f : Flags())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace

std::filesystem::path ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path ContentDir(const CommandLine& c, const std::filesystem::path& programDir) {
    if (c.content) return *c.content;
    const std::filesystem::path beside(LD_INSTALLED_CONTENT);
    // An empty programDir would make the join relative to the working directory, and an empty
    // beside would name the program's own directory.
    if (!beside.empty() && !programDir.empty()) {
        const std::filesystem::path installed = (programDir / beside).lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_directory(installed / "scenes", ec)) return installed;
    }
    return LD_CONTENT_DIR;
}

std::filesystem::path ContentDir(const CommandLine& c) {
    return ContentDir(c, ProgramDir());
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    ParsedCommandLine out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Flag* flag = FindFlag(args[i]);
        if (!flag) {
            out.error = args[i].starts_with("-")
                            ? "unknown option '" + std::string(args[i]) + "'"
                            : "unexpected argument '" + std::string(args[i]) + "'";
            return out;
        }
        std::string_view value;
        if (!flag->arg.empty()) {
            if (i + 1 >= args.size()) {
                out.error = std::string(flag->name) + " needs " + std::string(flag->arg);
                return out;
            }
            // Advances i past the value, so it is not looked up as a flag even when it starts with
            // a dash.
            value = args[++i];
        }
        out.error = flag->apply(out.options, value);
        if (!out.error.empty()) return out;
    }
    return out;
}

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return ParseCommandLine(std::span<const std::string_view>(args));
}

std::string HelpText() {
    std::string text =
        "usage: lanedash [options]\n"
        "Without --script the game opens in a window.\n\n";
    for (const Flag& f : Flags()) {
        std::string left = "  " + std::string(f.name);
        if (!f.arg.empty()) left += " " + std::string(f.arg);
        // Help starts at column 26, or two spaces after a longer flag: "  --screenshot FILE.png"
        // is 23 wide, so 25 is raised to 26.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + std::string(f.help) + "\n";
    }
    return text;
}

}  // namespace app
