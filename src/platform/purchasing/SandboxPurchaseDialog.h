#pragma once
// The sandbox store's purchase dialogue, shown over the game (content/templates/
// SandboxPurchase.json): the product and its price, "Confirm" and "Cancel". It lives outside
// every scene until it is answered, then closes through its animation ("Open" false) and goes;
// answered before its animation ever ran, it goes at once. A modal layer (platform/ui/Modal.h)
// on its root keeps every key and touch off the game until it has gone. Real time, so it works
// the same while the game is paused.
#include <functional>

#include "platform/core/Component.h"
#include "platform/purchasing/PurchaseService.h"
#include "platform/ui/Label.h"

namespace platform {

class SandboxPurchaseDialog : public Component {
public:
    LD_COMPONENT(SandboxPurchaseDialog)

    Ref<Label> ProductTxt;
    Ref<Label> PriceTxt;
    // The sheet's own words, set from the listing in the game's language.
    Ref<Label> TitleTxt, NoteTxt, ConfirmTxt, CancelTxt;

    // What it says besides the product; an empty text keeps the template's.
    struct Texts {
        std::string title, note, confirm, cancel;
    };

    void Describe(Fields& f) override;

    // Opens on this product; `answered` hears the player's choice once (true: confirmed).
    void Ask(const Product& product, const Texts& texts,
             std::function<void(bool confirmed)> answered);

    void Confirm();
    void Cancel();
    // The closing animation's last event: the dialogue goes.
    void Closed();

private:
    void Answer(bool confirmed);

    std::function<void(bool)> answered_;
    bool open_ = false;
};

}  // namespace platform
