#pragma once
// Script mode's hold on the sandbox store: the `purchase` command that tells it how to answer,
// and the `purchase.*` expressions that count what the game asked of it.
//   purchase network none|carrier|lan
//   purchase init ok|REASON               every later initialisation
//   purchase product ID available|unavailable|missing
//   purchase answer complete|other ID|fail REASON|dialogue   the next purchase (queued in order)
#include <span>
#include <string_view>

#include "app/ScriptLexer.h"
#include "platform/core/Value.h"

namespace platform {
class World;
}

namespace app::script {

void PurchaseCommand(platform::World& world, std::span<const Word> args);
// "purchase.inits" (initialisations requested so far) or "purchase.started" (purchases started
// so far); throws Error for any other name.
platform::Value PurchaseCount(const platform::World& world, std::string_view name);

}  // namespace app::script
