#pragma once
// The level controller: the clock that is the player's score, the background blink, pause and
// resume, the exit, records, unlocks and achievements, the level's texts in the chosen
// language, and the no-repeat random draw the obstacle generators use.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Label.h"

namespace game {

class PersonajeController;

class LevelManager : public platform::Component {
public:
    LD_COMPONENT(LevelManager)

    platform::Ref<PersonajeController> PjScript;
    platform::Asset<platform::AudioClip> ButtonSound;
    platform::Asset<platform::AudioClip> ExitSound;
    platform::Ref<platform::Animator> PauseMenu;
    platform::Ref<platform::Animator> ScreenTransition;
    platform::Ref<platform::Label> Seg;
    platform::Ref<platform::Label> Ms;
    platform::Ref<platform::Label> AchievementTxt;
    platform::Ref<platform::Label> NewRecordTxt;
    platform::Ref<platform::Label> SpeedUpTxt;
    platform::Ref<platform::Label> LevelUnlockedTxt;
    platform::Ref<platform::Label> PauseTxt, PauseShadowTxt;
    platform::Ref<platform::Label> ContinueTxt, ContinueShadowTxt;
    platform::Ref<platform::Label> ExitTxt, ExitShadowTxt;
    platform::Ref<platform::Sprite> MapSprite;
    platform::Color FromColor = platform::Color::Red();
    platform::Color ToColor = platform::Color::Green();
    int ActualLevel = 1;
    int LevelGoal = 30;
    int LevelAchievement = 35;
    float LerpSpeed = 1;
    float Milisegundos = 0;
    float Segundos = 0;
    bool Habilitado = true;
    std::string SegRecordTxt;
    std::string MsRecordTxt;
    platform::Ref<platform::AudioPlayer> LevelMusic;

    void Describe(platform::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PauseSystem();
    void Resume();
    void ExitButton();
    void ResetTime();
    bool IsNewRecord();
    bool IsLevelUnlocked();
    bool IsAchievement();
    // The run's whole seconds have reached the level's achievement time.
    bool AchievementTimeReached() const { return Segundos >= static_cast<float>(LevelAchievement); }
    int GetRealRandom(int From, int To);
    // The exit's screen transition has begun: the level is on its way out, and nothing may
    // start the run again under the closing cover.
    bool Leaving() const { return ScreenTransition && ScreenTransition->GetBool("Transition"); }
    // A continue's delay is under way: the menu has gone but the level is still paused.
    bool Resuming() const { return ResumeDelay.Running(); }

private:
    platform::Routine Init();
    platform::Routine Reanudar();
    void SetLanguage();
    void ParpadearColor();
    void Puntuacion();
    void ActualizarRecord(bool& stored);

    int RandomObstacle = 0;
    int RandomAnterior = 0;
    int RandomRepeat = 0;
    float ActualLerp = 0;
    float ActualTime = 0;
    // The one Reanudar that runs: a pause stops it, so play never resumes under a pause
    // that came in during the delay.
    platform::RoutineHandle ResumeDelay;
};

}  // namespace game
