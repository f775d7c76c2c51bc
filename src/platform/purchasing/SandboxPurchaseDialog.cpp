#include "platform/purchasing/SandboxPurchaseDialog.h"

#include "platform/anim/Animator.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace platform {

void SandboxPurchaseDialog::Describe(Fields& f) {
    f.ref("ProductTxt", ProductTxt).ref("PriceTxt", PriceTxt);
    f.ref("TitleTxt", TitleTxt).ref("NoteTxt", NoteTxt);
    f.ref("ConfirmTxt", ConfirmTxt).ref("CancelTxt", CancelTxt);
    f.state("open", open_);
    f.op("Confirm", &SandboxPurchaseDialog::Confirm).op("Cancel", &SandboxPurchaseDialog::Cancel);
    f.op("Closed", &SandboxPurchaseDialog::Closed);
}

namespace {
void Say(const Ref<Label>& label, const std::string& text) {
    if (label && !text.empty()) label->SetText(text);
}
}  // namespace

void SandboxPurchaseDialog::Ask(const Product& product, const Texts& texts,
                                std::function<void(bool)> answered) {
    if (ProductTxt) ProductTxt->SetText(product.title.empty() ? product.id : product.title);
    if (PriceTxt) PriceTxt->SetText(product.price);
    Say(TitleTxt, texts.title);
    Say(NoteTxt, texts.note);
    Say(ConfirmTxt, texts.confirm);
    Say(CancelTxt, texts.cancel);
    answered_ = std::move(answered);
    open_ = true;
    if (auto* anim = object().Get<Animator>()) anim->SetBool("Open", true);
}

void SandboxPurchaseDialog::Confirm() {
    Answer(true);
}

void SandboxPurchaseDialog::Cancel() {
    Answer(false);
}

void SandboxPurchaseDialog::Answer(bool confirmed) {
    // One answer per purchase: a second tap while it closes is nobody's.
    if (!open_) return;
    open_ = false;
    auto* anim = object().Get<Animator>();
    // Answered before its animator has taken "Open" (a key in the frame that opened it or the
    // next), it never showed: "Open" true and false again before the animator read it leaves it
    // resting in its entry pose, and its closing animation, whose end removes it, never plays.
    // It goes now.
    if (!anim || anim->AtEntry())
        world().Destroy(object());
    else
        anim->SetBool("Open", false);
    if (auto answered = std::move(answered_)) answered(confirmed);
}

void SandboxPurchaseDialog::Closed() {
    // An event arriving while a question is open leaves the object alive.
    if (!open_) world().Destroy(object());
}

}  // namespace platform
