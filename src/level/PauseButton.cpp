#include "level/PauseButton.h"

#include "level/LevelManager.h"
#include "level/PersonajeController.h"
#include "platform/core/Describe.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace game {

void PauseButton::Describe(platform::Fields& f) {
    f.ref("Level", Level);
    f.op("Available", &PauseButton::Available).op("TakesFocusLoss", &PauseButton::TakesFocusLoss);
}

bool PauseButton::Available() const {
    return Allows(false);
}

bool PauseButton::TakesFocusLoss() const {
    return Allows(true);
}

// The clock stopped means no pause (paused already, the death, the ending), except, when asked,
// during a continue's delay: still paused, it is held so rather than paused again.
bool PauseButton::Allows(bool duringResume) const {
    const LevelManager* lvl = Level.get();
    if (!lvl || !lvl->enabled() || !lvl->started()) return false;
    if (!lvl->Habilitado && !(duringResume && lvl->Resuming())) return false;
    if (const PersonajeController* pj = lvl->PjScript.get())
        if (pj->MostrandoTitulos || pj->Dying()) return false;
    if (lvl->Leaving()) return false;
    if (const platform::Animator* cover = lvl->ScreenTransition.get())
        if (cover->GetFloat("Pause") < 1) return false;
    return true;
}

void PauseButton::Start() {
    button_ = object().Get<platform::Button>();
    // Asked at each press: play that a routine lets go on after this frame's update (a
    // continue's delay, the cover lifting) is in reach for the next frame's input already.
    if (button_) {
        button_->SetReachRule([this] { return Available(); });
        button_->SetFocusLossRule([this] { return TakesFocusLoss(); });
    }
    for (const platform::Object* child : object().children())
        if (const auto* image = child->Get<platform::Image>()) iconAlpha_.push_back(image->color.a);
}

void PauseButton::Update() {
    const bool available = Available();
    if (button_) button_->interactable = available;  // how it looks, and what tools read
    if (available != iconLit_) LightIcon(available);
}

// The engine dims a control's own face when it is out of reach; the bars are images of their
// own, so they are dimmed here by the same factor.
void PauseButton::LightIcon(bool lit) {
    constexpr float kDimmed = 0.45f;
    iconLit_ = lit;
    std::size_t i = 0;
    for (platform::Object* child : object().children()) {
        auto* image = child->Get<platform::Image>();
        if (!image || i >= iconAlpha_.size()) continue;
        image->color.a = iconAlpha_[i++] * (lit ? 1.0f : kDimmed);
    }
}

}  // namespace game
