/*
 * Adds the donation screen and the purchase client to the registry it is given.
 */
#include "donations/RegisterDonations.h"

#include "donations/IAP_Purchase.h"
#include "donations/StoreManager.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterDonations(platform::Registry& registry) {
    registry.Add<IAP_Purchase>();
    registry.Add<StoreManager>();
}

}  // namespace game
