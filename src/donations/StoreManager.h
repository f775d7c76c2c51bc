#pragma once
// The donation store screen: its texts in the chosen language, three donate buttons that ask
// the run's purchase client for a donation, the result banner's OK button and the exit button.
// It has its own audio player for its sounds.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/ui/Label.h"

namespace game {

class IAP_Purchase;

class StoreManager : public platform::Component {
public:
    LD_COMPONENT(StoreManager)

    std::vector<platform::Ref<platform::Label>> Donate_txt;  // the three buttons' captions
    platform::Ref<platform::Label> Title;
    platform::Ref<platform::Label> TitleShadow;
    platform::Ref<platform::Label> Explain2;
    platform::Asset<platform::AudioClip> ExitSound;
    platform::Asset<platform::AudioClip> ButtonSound;
    platform::Ref<platform::Animator> Transition;    // "Transition" leaves the screen
    platform::Ref<platform::Animator> CartelCompra;  // the result banner; "Entrar" shows it

    void Describe(platform::Fields& f) override;
    void Start() override;

    void OkButton();
    void ExitButton();
    void DonationOne();
    void DonationFive();
    void DonationTen();

private:
    void SetLanguage();
    // The run's purchase client; none when no scene that carries one has been loaded, or
    // while the screen is being left.
    IAP_Purchase* Client();
};

}  // namespace game
