/*
 * Puts a one-time banner on screen: Show tests and sets the saved flag and picks the words, then
 * ShowFor, a routine, raises the animator's flag, waits and lowers it again.
 */
#include "level/Hint.h"

#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace game {

void Hint::Describe(platform::Fields& f) {
    f.value("Key", Key).value("English", English).value("Spanish", Spanish);
    f.value("Seconds", Seconds);
    f.state("showing", showing_);
    f.op("Show", &Hint::Show);
}

bool Hint::Show() {
    auto& prefs = world().prefs();
    if (Key.empty() || showing_ || prefs.GetInt(Key) != 0) return false;
    // Stored before the banner goes up, so a hint cut short by leaving the level still counts as
    // shown.
    prefs.SetInt(Key, 1);
    if (auto* label = object().Get<platform::Label>())
        label->SetText(prefs.GetInt(progress::kLanguage) == 0 ? English : Spanish);
    StartRoutine(ShowFor());
    return true;
}

platform::Routine Hint::ShowFor() {
    showing_ = true;
    auto* banner = object().Get<platform::Animator>();
    if (banner) banner->SetBool("Aparecer", true);
    co_await platform::WaitSeconds{Seconds};
    if (banner) banner->SetBool("Aparecer", false);
    showing_ = false;
}

}  // namespace game
