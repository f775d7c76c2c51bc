#pragma once
// Runs the built game program and collects what it printed, for tests of its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchDir.h"

namespace rendertest {

inline std::filesystem::path GameProgram() {
    return LD_BINARY_DIR "/src/lanedash";
}

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// A fresh directory for one test's files.
using test_support::ScratchDir;

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program with these arguments, with no display and no sound device.
inline ProgramRun RunGame(const std::string& args, const std::filesystem::path& dir) {
    ProgramRun run;
    if (!std::filesystem::exists(GameProgram())) {
        ADD_FAILURE() << GameProgram() << " is missing: build the lanedash target first";
        return run;
    }
    const auto log = dir / "output.txt";
    const std::string cmd =
        "cd " + Quote(dir.string()) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
        Quote(GameProgram().string()) + " " + args + " > " + Quote(log.string()) + " 2>&1";
    const int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    run.output = ss.str();
    return run;
}

}  // namespace rendertest
