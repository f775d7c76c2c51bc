/*
 * Fills three labels from the stored language at start; the exit button loads no scene itself but
 * sets the animator's flag.
 */
#include "frontend/ExitToMenu.h"

#include "level/progress.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

void ExitToMenu::Describe(platform::Fields& f) {
    f.ref("ScreenTransition", ScreenTransition);
    f.ref("TitleTxt", TitleTxt).ref("NoteTxt", NoteTxt).ref("ExitTxt", ExitTxt);
    f.value("TitleEnglish", TitleEnglish).value("TitleSpanish", TitleSpanish);
    f.op("ExitButton", &ExitToMenu::ExitButton);
}

void ExitToMenu::Start() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    TitleTxt->SetText(en ? TitleEnglish : TitleSpanish);
    // The two escapes are the UTF-8 bytes of ó; the second ends at the x, which is not a hex
    // digit.
    NoteTxt->SetText(en ? "Coming soon" : "Pr\xC3\xB3ximamente");
    ExitTxt->SetText(en ? "Back" : "Volver");
    // The volume is read once, here, and an object without a player is skipped.
    if (auto* own = object().Get<platform::AudioPlayer>())
        own->SetVolume(world().prefs().GetFloat(progress::kSfxVolume));
}

void ExitToMenu::ExitButton() {
    platform::PlayOwn(*this);
    ScreenTransition->SetBool("Transition", true);
}

}  // namespace game
