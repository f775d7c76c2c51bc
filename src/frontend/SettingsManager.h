#pragma once
// The settings screen: the music and effects volumes on two sliders and the language on two
// buttons, and a switch for reduced motion. Every change is stored at once (the other screens read
// the store when they start), and a sample sound confirms each volume at its new level.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game {

class SettingsManager : public platform::Component {
public:
    LD_COMPONENT(SettingsManager)

    // 0 the title, 1 its second copy, 2 the music label, 3 the effects label.
    std::vector<platform::Ref<platform::Label>> Textos;
    platform::Ref<platform::Slider> MusicBar;  // 0..1
    platform::Ref<platform::Slider> SfxBar;    // 0..1
    platform::Ref<platform::Animator> Transition;
    platform::Ref<platform::AudioPlayer> Tick;       // the effects sample
    platform::Ref<platform::AudioPlayer> TickMusic;  // the music sample
    platform::Ref<platform::Image> ButtonEnglish;
    platform::Ref<platform::Image> ButtonSpanish;
    // The reduced-motion switch below the language row; its label says whether it is on.
    platform::Ref<platform::Image> ButtonReduceMotion;
    platform::Ref<platform::Label> ReduceMotionTxt;
    platform::Asset<platform::AudioClip> ExitSound;
    platform::Asset<platform::AudioClip> ButtonSound;

    void Describe(platform::Fields& f) override;
    void Start() override;

    // Bound to the sliders' changes: each reads its slider, stores it and plays its sample.
    void SetMusicVolume();
    void SetSfxVolume();
    void SpanishButton();
    void EnglishButton();
    void ExitButton();
    void ReduceMotionButton();

private:
    void SetLanguage();
    void ChooseLanguage(int language);
    void ShowReduceMotion();
};

}  // namespace game
