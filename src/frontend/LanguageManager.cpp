#include "frontend/LanguageManager.h"

#include "frontend/SceneNames.h"
#include "level/progress.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using progress::LevelSuffix;

void LanguageManager::Describe(platform::Fields& f) {
    f.ref("ScreenTransition", ScreenTransition).required();
    f.op("EnglishButton", &LanguageManager::EnglishButton);
    f.op("SpanishButton", &LanguageManager::SpanishButton);
}

void LanguageManager::Start() {
    world().display().orientation = platform::Orientation::Portrait;
    world().display().targetFrameRate = 60;
    // Once a language has been chosen this screen has nothing to ask: no transition, the menu
    // replaces it at the end of this very frame.
    if (world().prefs().GetInt(progress::kFirstTimePlaying) == 1)
        world().LoadScene(scenes::kMainMenu);
}

void LanguageManager::EnglishButton() {
    world().prefs().SetInt(progress::kLanguage, 0);
    Transicionar();
}

void LanguageManager::SpanishButton() {
    world().prefs().SetInt(progress::kLanguage, 1);
    Transicionar();
}

// A second press while the transition runs stores the language again: the last press wins.
void LanguageManager::Transicionar() {
    platform::PrefStore& prefs = world().prefs();
    prefs.SetInt(progress::LevelKey(1, LevelSuffix::Unlocked), 1);
    prefs.SetInt(progress::kFirstTimePlaying, 1);
    platform::PlayOwn(*this);
    prefs.SetFloat(progress::kMusicVolume, 1.0f);
    prefs.SetFloat(progress::kSfxVolume, 1.0f);
    ScreenTransition->SetBool("Transition", true);
}

}  // namespace game
