#pragma once
// The player's character: dashes between the three lanes on touches of the screen halves,
// stays while the touch is held (never longer than MaxStay), dashes back, replays a touch made
// just before it got back; dies on obstacles, retries, and in level 4 plays the ending.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/render/Particles.h"
#include "platform/render/Sprite.h"

namespace game {

class LevelManager;

class PersonajeController : public platform::Component {
public:
    LD_COMPONENT(PersonajeController)

    platform::Asset<platform::AudioClip> DeathSound;
    platform::Asset<platform::AudioClip> DashSound;
    platform::Asset<platform::AudioClip> RecordSound;
    platform::Ref<LevelManager> LvlScript;
    platform::ObjectHandle MapScript;
    std::vector<float> Carriles{-3.0f, 0.0f, 3.0f};
    float DashSpeed = 40;
    float MaxStay = 0.6f;
    platform::Ref<platform::Particles> DashParticles;
    platform::Ref<platform::Particles> DeathEffect;
    platform::Ref<platform::Particles> PropulEffect;
    platform::Ref<platform::Animator> CameraAnim;
    platform::Ref<platform::Animator> RecordTxt;
    platform::Ref<platform::Animator> PorcentajeTxt;
    platform::Ref<platform::Animator> DeathScreen;
    platform::Ref<platform::Animator> LvlUnlockText;
    platform::Ref<platform::Animator> AchievementsUnlocked;
    platform::Ref<platform::Animator> NextLvlAt;
    int CarrilActual = 1;
    int CarrilDefault = 1;
    bool Inverted = false;
    bool AllObjectsOut = false;
    bool MostrandoTitulos = false;

    void Describe(platform::Fields& f) override;
    void Start() override;
    void OnContactBegin(platform::Object& other) override;
    void OnOverlapBegin(platform::Object& other) override;
    void OnOverlapEnd(platform::Object& other) override;
    // The level's generator declares everything the character calls on it.
    std::string CheckContent() override;

    void RightButton();
    void LeftButton();
    void SoltarDerecha();
    void SoltarIzquierda();
    void Resetear();

    // Whether the death sequence or the ending holds the character (no pause meanwhile).
    bool Dying() const { return dying_; }
    // While the character stays in a side lane: how much of MaxStay is left, 1 down to 0;
    // otherwise -1. For drawing only.
    float StayLeft() const;

private:
    void IniciarRightDash();
    void IniciarLeftDash();
    platform::Routine MoverPersonaje(float To, int Direction);
    void MarkPress();
    void CoyoteTime();
    void SetInverted(bool on);
    void PersonajeBlanco();
    void PersonajeNormalColor();
    // ChangeMapScript's argument: what it asks of the level's generator.
    static constexpr int kStopField = 1;     // ActualSpeed := 0
    static constexpr int kRestoreSpeed = 2;  // ActualSpeed := InitialSpeed
    static constexpr int kBeginAgain = 3;    // BeginAgain(): the field rebuilt for a retry
    void ChangeMapScript(int what);
    platform::Routine Morir();
    void Burst();
    void CameraAtRest();
    platform::Routine EndGame();
    // The ending's flickers drawn as one steady fade in (reduced motion): from the first
    // flicker to the last.
    static constexpr float kEndingFlickerSeconds = 1.5f;
    platform::Routine FadeIn(float seconds);
    // The level-4 generator's speed, during the ending.
    void SetEndingSpeed(float speed);
    void PlaceX(float x);
    void SetColliderEnabled(bool on);
    void BurstControllerEnabled(bool on);
    void ShowGoalText(const char* english, const char* spanish);
    // The banner steps of Morir.
    void ShowRecord();
    void CheckUnlock();
    void ShowAchievementGoal();
    void HideRecord();
    void ShowBanner(platform::Animator& banner);

    platform::Ref<platform::Sprite> myRenderer;
    platform::DrawMode shaderGUItext{};
    platform::DrawMode shaderSpritesDefault{};
    float DistX = 0;
    float TotalDesp = 0;
    float StayTime = 0;
    float TimePressed = 0;
    float VelTitles = 0;
    int IsReturning = 0;
    platform::RoutineHandle CambiarCarril;
    bool CanMove = true;
    bool RightPressed = false;
    bool RightButttonPressed = false;
    bool LeftButtonPressed = false;
    bool LevelUnlocked = false;
    bool NewAchievement = false;
    bool dying_ = false;
    bool staying_ = false;  // in the stay of a side lane, for StayLeft
    double pressedAt_ = 0;  // TimePressed on the exact game clock
};

}  // namespace game
