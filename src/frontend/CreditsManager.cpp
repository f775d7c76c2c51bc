/*
 * Fills the credits labels once at start, from the stored language, and sets the object's own
 * audio player to the stored effects volume. Leaving only starts the screen transition, whose
 * animation later triggers the scene change.
 */
#include "frontend/CreditsManager.h"

#include "level/progress.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

namespace {

// The maker's line is the one whose size follows the language: the Spanish line is longer.
constexpr float kMakerSizeEnglish = 30;
constexpr float kMakerSizeSpanish = 27;

}  // namespace

// SetLanguage indexes Title from 0 to 5 with no check of its own, so the count required here must
// change together with it.
void CreditsManager::Describe(platform::Fields& f) {
    // The title, its copy and the four credit lines.
    f.ref("Title", Title).count(6).required().ref("Transition", Transition).required();
    f.op("ExitButton", &CreditsManager::ExitButton);
}

void CreditsManager::Start() {
    SetLanguage();
}

void CreditsManager::SetLanguage() {
    if (auto* own = object().Get<platform::AudioPlayer>())
        own->SetVolume(progress::Volume(world().prefs(), progress::kSfxVolume));
    // Only 0 selects English; any other stored value gives Spanish.
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    for (int i : {0, 1}) Title[i]->SetText(en ? "Credits" : "Creditos");
    Title[2]->SetText(en ? "Game made by\r\ntarquel" : "Juego hecho por\r\nTarquel");
    Title[3]->SetText(en ? "A pelorin software game" : "Un juego de Pelorin Software");
    Title[3]->SetFontSize(en ? kMakerSizeEnglish : kMakerSizeSpanish);
    Title[4]->SetText(en ? "Music of levels by\r\nOstrevan" : "Musica de niveles por\r\nOstrevan");
    Title[5]->SetText(en ? "Ending song by\r\nSallowmere" : "Cancion final por\r\nSallowmere");
}

void CreditsManager::ExitButton() {
    platform::PlayOwn(*this);
    // No scene is loaded here: LoadLevel::LoadNewLevel does that when the animation calls it.
    Transition->SetBool("Transition", true);
}

}  // namespace game
