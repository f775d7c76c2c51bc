/*
 * Fills one registry by handing it to four register functions in turn; the desktop's engine
 * options carry this function.
 */
#include "app/GameRegistry.h"

#include "donations/RegisterDonations.h"
#include "field/RegisterField.h"
#include "frontend/RegisterFrontend.h"
#include "level/RegisterLevel.h"

namespace game {

void RegisterGameComponents(platform::Registry& registry) {
    RegisterLevel(registry);
    RegisterField(registry);
    RegisterFrontend(registry);
    RegisterDonations(registry);
}

}  // namespace game
