#pragma once

namespace platform {
class Registry;
}

namespace game {

// The donation store's component classes: the store screen and the purchase client.
void RegisterDonations(platform::Registry& registry);

}  // namespace game
