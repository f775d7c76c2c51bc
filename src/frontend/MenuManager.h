#pragma once
// The main menu: a character walks a carousel of eight lanes (the four levels, then the
// achievements, settings, store and credits screens) and the play button opens the lane it
// stands on. The lane and the camera's placement survive the trip to another screen and back.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace game {

class MenuManager : public platform::Component {
public:
    LD_COMPONENT(MenuManager)

    // Where the next start of the menu puts the character and the camera pivot, and whether
    // the pivot is travelling with the character. Class-wide so they outlive the menu scene for
    // the whole run of the game; never saved, so every launch starts on lane 0.
    static int CarrilMenu;
    static platform::Vec3 CameraMenuPosition;
    static bool CameraChildMenu;
    // For tests only: puts the class-wide memory back to the values of a fresh launch.
    static void ResetClassState();

    platform::Asset<platform::AudioClip> OkSound;
    platform::Asset<platform::AudioClip> ErrorSound;
    platform::Ref<platform::Label> ButtonTxt;
    std::vector<platform::Ref<platform::Label>> Records;  // levels 1 to 4
    std::vector<platform::ObjectHandle> Conditions;       // unlock notes of levels 2 to 4
    platform::Ref<platform::Animator> ScreenTransition;
    // The arrows' faces: on-screen controls, so the grey press tint goes on their Images.
    platform::Ref<platform::Image> ButtonRight, ButtonLeft;
    platform::ObjectHandle Personaje;
    platform::ObjectHandle CameraPivot;
    platform::ObjectHandle Mapa;                     // children 0 to 7 are the lanes
    std::vector<platform::ObjectHandle> Candando;    // lock icons of levels 2 to 4
    std::vector<platform::ObjectHandle> LevelsName;  // name plates of levels 1 to 4
    std::vector<float> Carriles;                     // lane x positions, left to right
    float Speed = 10;
    int CarrilActual = 0;

    void Describe(platform::Fields& f) override;
    void Start() override;

    void LeftButtonPressed();
    void RightButtonPressed();
    void ButtonNormalColor();
    void PlayButton();

private:
    void SetLanguage();
    void SetRecord();
    void LevelUnlockeds();
    void DesactivarCondiciones();
    static void SetNotePop(platform::Object& note, bool shown);
    void Caminar(bool right, platform::Ref<platform::Image>& arrow);
    void DimArrowsAtEnds();

    platform::Routine MoverPersonaje(bool right);
    void VerificarPadreCamara(bool right);
    void PersonajeBlanco();
    void PersonajeNormalColor();
    void Avanzar(bool right);
    void Llegar(bool right);
    void SoltarCamara();
    void SetCameraWalk(bool right, bool left);
    void VolverAlCarril();

    void Transicionar();
    void ErrorSoundPlay();

    platform::Ref<platform::Sprite> myRenderer;
    platform::Ref<platform::Sprite> CarrilSprite;
    platform::DrawMode shaderGUItext = platform::DrawMode::Silhouette;
    platform::DrawMode shaderSpritesDefault = platform::DrawMode::Normal;
    bool Moving = false;
    bool Right = false;
    bool CameraChild = false;
    // Set once a lane has been chosen: the screen is on its way out, so no new walk may carry
    // the character (and the scene that LoadLevel opens) to another lane meanwhile.
    bool Saliendo = false;
    platform::RoutineHandle Caminata;
    platform::Color Color1{1, 0, 0.8588f, 1};
    platform::Color Color2{0.7176f, 0, 0.6235f, 1};
};

}  // namespace game
