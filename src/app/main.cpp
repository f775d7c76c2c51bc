// The program: parses the command line and hands over to the mode asked for.
#include <iostream>

#include "app/CommandLine.h"
#include "app/Desktop.h"
#include "app/ScriptRunner.h"

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "lanedash: " << parsed.error << " (see lanedash --help)\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::HelpText();
        return 0;
    }
    if (parsed.options.script) return app::RunScriptMode(parsed.options);
    return app::RunDesktop(parsed.options);
}
