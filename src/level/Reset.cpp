#include "level/Reset.h"

#include "level/PersonajeController.h"
#include "platform/core/Describe.h"

namespace game {

void Reset::Describe(platform::Fields& f) {
    f.ref("PjScript", PjScript);
    f.op("Resetear", &Reset::Resetear);
}

void Reset::Resetear() { PjScript->Resetear(); }

}  // namespace game
