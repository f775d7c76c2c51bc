#pragma once
// The purchase service of a platform without a store (the game in a web browser): every
// initialisation is answered, at the next delivery, with PurchasingUnavailable, so nothing can
// ever be bought and no purchase dialogue or price is shown. HasStore() says so to a store
// screen that wants to tell the player.
#include <vector>

#include "platform/purchasing/PurchaseService.h"

namespace platform {

class NoStore final : public PurchaseService {
public:
    void Initialize(PurchaseListener& listener, const CatalogueConfig& config) override;
    void Forget(PurchaseListener& listener) override;
    void DeliverNotices() override;
    bool HasStore() const override { return false; }

private:
    std::vector<PurchaseListener*> waiting_;     // one answer owed per initialisation
    std::vector<PurchaseListener*> delivering_;  // this round's; null once forgotten
};

}  // namespace platform
