/*
 * Chooses between two strings once, at start, so a language stored later does not change a label
 * already set.
 */
#include "frontend/LocalizedText.h"

#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"

namespace game {

void LocalizedText::Describe(platform::Fields& f) {
    f.value("English", English).value("Spanish", Spanish);
}

void LocalizedText::Start() {
    const bool english = world().prefs().GetInt(progress::kLanguage) == 0;
    // An object without a label is left alone.
    if (auto* label = object().Get<platform::Label>()) label->SetText(english ? English : Spanish);
}

}  // namespace game
