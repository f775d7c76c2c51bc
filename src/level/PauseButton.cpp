#include "level/PauseButton.h"

#include "level/LevelManager.h"
#include "level/PersonajeController.h"
#include "platform/core/Describe.h"
#include "platform/core/Object.h"

namespace game {

void PauseButton::Describe(platform::Fields& f) {
    f.ref("Level", Level);
    f.op("Available", &PauseButton::Available);
}

bool PauseButton::Available() const {
    const LevelManager* lvl = Level.get();
    if (!lvl || !lvl->enabled() || !lvl->started() || !lvl->Habilitado) return false;
    if (const PersonajeController* pj = lvl->PjScript.get())
        if (pj->MostrandoTitulos || pj->Dying()) return false;
    if (const platform::Animator* cover = lvl->ScreenTransition.get())
        if (cover->GetBool("Transition") || cover->GetFloat("Pause") < 1) return false;
    return true;
}

void PauseButton::Update() {
    if (auto* button = object().Get<platform::Button>()) button->interactable = Available();
}

}  // namespace game
