// libFuzzer target for script mode: the input is a script, run on the game's own content and
// components. Whatever the script says (unknown commands, bad paths, fields set to anything,
// operations called at any moment, scenes loaded by any name), the run ends in a clean result
// or a clear error, never in a crash, a hang or undefined behaviour.
// Run: tools/fuzz.sh script SECONDS
#include <cstdint>
#include <sstream>
#include <string_view>

#include "app/GameRegistry.h"
#include "app/ScriptRunner.h"
#include "frontend/MenuManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::ScriptOptions o;
    o.contentDir = LD_CONTENT_DIR;
    o.registerComponents = game::RegisterGameComponents;
    o.maxRunSeconds = 5;    // a run's steps add up; keep each input quick
    o.screenshots = false;  // a fuzzed name must not write files anywhere
    game::MenuManager::ResetClassState();
    std::ostringstream out;
    app::ScriptRunner(o).Run(std::string_view(reinterpret_cast<const char*>(data), size), out);
    return 0;
}
