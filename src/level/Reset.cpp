#include "level/Reset.h"

#include "level/LevelManager.h"
#include "level/PersonajeController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Describe.h"

namespace game {

void Reset::Describe(platform::Fields& f) {
    f.ref("PjScript", PjScript).required();
    f.op("Resetear", &Reset::Resetear);
}

void Reset::Resetear() {
    // The death screen's panel stays within reach while it hides; a second press then (or a
    // press before the screen is up) would reset the character in the middle of the new run's
    // first dash and leave it off its lane.
    if (!PjScript->DeathScreen->GetBool("Death")) return;
    // Nor once the death screen's exit has started.
    if (const LevelManager* level = PjScript->LvlScript.get())
        if (level->Leaving()) return;
    PjScript->Resetear();
}

}  // namespace game
