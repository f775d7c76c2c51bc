// Level-wide behaviour found by playing: the background pulse at every stage change, the dash
// keys kept from a hidden character under the tutorial panel, every player at its stored volume
// from its first sound.
#include <algorithm>

#include "FieldFixture.h"
#include "field/MapManager_2.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"

namespace level_test {
namespace {

template <class G>
class StagePulseTest : public FieldLevelTest<G> {
protected:
    // The brightest the background's flash gets over the next `seconds`.
    float FlashOver(double seconds) {
        // Alpha is sampled after each frame, so a short pulse is caught even if it has faded by
        // the end. The frames stepped here are used up, and a later call watches the time that
        // follows.
        float most = 0;
        for (int i = 0; i < this->Frames(seconds); ++i) {
            this->engine.Step(1);
            most = std::max(most, this->template Part<platform::Sprite>("Mapa/Flash").color.a);
        }
        return most;
    }
    // Both checkpoints run in one load of the scene: the clock is set to the first, then jumped to
    // the second in the level the first pass left behind.
    void Check(const char* scene, float first, float second) {
        this->SetPref("Tutorial", 1);
        this->Open(scene);
        for (float checkpoint : {first, second}) {
            this->gen().ActualSpeed = 0;
            this->lvl().Habilitado = true;
            this->SetClock(checkpoint);
            this->engine.Step(1);
            this->gen().RegenerarObstaculos();
            this->gen().RegenerarObstaculos();
            // The order of these two checks matters. The first uses up 0.9 s after the rebuilds,
            // so the second looks only at 0.9 to 1.4 s; a pulse that comes too early fails here.
            EXPECT_LT(FlashOver(0.9), 0.05f) << scene << ": no pulse before " << checkpoint;
            EXPECT_GT(FlashOver(0.5), 0.2f)
                << scene << ": a pulse as stage begins after " << checkpoint;
        }
    }
};

using Level1Pulse = StagePulseTest<game::MapManager>;
using Level2Pulse = StagePulseTest<game::MapManager_2>;

TEST_F(Level1Pulse, BackgroundPulsesAtEveryStageChange) {
    // At 6 and again at 23, the flash must stay under 0.05 for 0.9 s, then pass 0.2 within the
    // next half second.
    Check("Nivel 1", 6, 23);
}
TEST_F(Level2Pulse, BackgroundPulsesAtEveryStageChange) {
    Check("Nivel 2", 5, 23);
}

TEST_F(LevelTest, TutorialPanelKeepsTouchesAndKeysFromTheCharacter) {
    OpenLevel1(false);
    engine.Step(Frames(0.5));  // the panel is up
    for (const char* key : {"Right", "Left", "A", "D"}) TapKey(key);
    // One touch near each side edge, so a dash either way would be noticed.
    for (float x : {0.1f, 0.9f}) {
        platform::InputEvent e{};
        e.type = platform::InputEvent::Type::PointerDown;
        e.x = x;
        e.y = 0.9f;
        world().input().push_back(e);
        engine.Step(1);
        // Only the type changes, so the release lands where the press did, one frame later.
        e.type = platform::InputEvent::Type::PointerUp;
        world().input().push_back(e);
        engine.Step(1);
    }
    // The lane alone could read 1 again after a dash out and back, so the return state is checked
    // too.
    EXPECT_EQ(pj().CarrilActual, 1);
    EXPECT_EQ(IsReturning(), 0) << "no dash began";

    TapKey("Return");  // OK
    engine.Step(Frames(1.2));
    // The same key now has to work, which shows that the panel, not a dead input path, held it
    // back before.
    TapKey("Right");
    EXPECT_EQ(pj().CarrilActual, 2) << "the keys reach the character once play begins";
}

TEST_F(LevelTest, EveryPlayerStartsAtItsStoredVolume) {
    auto* device = dynamic_cast<platform::HeadlessAudioDevice*>(
        &world().GetSystem<platform::AudioSystem>()->device());
    ASSERT_NE(device, nullptr);
    auto heard = [&](platform::AudioPlayer& p) {
        const auto* ch = device->Find(p.voice());
        // A player with no voice on the device reads as -1, which matches no expected volume, so a
        // sound that never started fails too.
        return ch ? ch->volume : -1.0f;
    };
    for (const char* scene : {"Nivel 1", "Nivel 2"}) {
        for (int tutorial : {0, 1}) {
            prefs().SetInt("Tutorial", tutorial);
            // Music and effects get different volumes, both below full, so a swapped key or a
            // default of 1 shows up. Both values are exact in binary, which lets the checks
            // compare with equality.
            prefs().SetFloat("MusicVolume", 0.5f);
            prefs().SetFloat("SfxVolume", 0.25f);
            LoadLevel(scene);
            engine.Step(1);
            // The panel's two sounds are checked only when the tutorial is still unseen and the
            // scene has this generator; other runs go straight to the music.
            if (tutorial == 0 && Any<game::MapManager>()) {
                EXPECT_EQ(heard(Part<platform::AudioPlayer>("Effects")), 0.25f) << "open sound";
                engine.Step(Frames(0.5));  // the panel is up
                TapKey("Return");
                EXPECT_EQ(heard(Part<platform::AudioPlayer>("Effects")), 0.25f) << "ok sound";
                engine.Step(Frames(1.1));
            }
            ASSERT_TRUE(lvl().LevelMusic) << scene;
            EXPECT_EQ(heard(*lvl().LevelMusic), 0.5f) << scene << " music from its first frame";
            TapKey("Right");
            engine.Step(Frames(0.1));  // the dash sounds after its flash
            EXPECT_EQ(heard(Part<platform::AudioPlayer>("Personaje")), 0.25f) << scene;
            // The pause sound is read before another frame runs, so it must have the stored volume
            // as soon as it starts.
            lvl().PauseSystem();
            EXPECT_EQ(heard(Part<platform::AudioPlayer>("LevelManager")), 0.25f) << scene;
            lvl().Resume();
            engine.Step(Frames(0.3));
        }
    }
}

// A save edited by hand (or by another build) may hold volumes outside 0..1: the level plays
// them at 0..1, the retry button's click too.
TEST_F(LevelTest, StoredVolumesOutsideZeroToOneAreHeardWithin) {
    auto* device = dynamic_cast<platform::HeadlessAudioDevice*>(
        &world().GetSystem<platform::AudioSystem>()->device());
    ASSERT_NE(device, nullptr);
    const std::pair<float, float> stored[] = {{5.0f, -1.0f}, {-1.0f, 5.0f}};
    // Each pair puts one volume above the range and the other below: 5 and -1 must be heard as 1
    // and 0, then the other way round.
    for (const auto& [music, sfx] : stored) {
        // The level is loaded again after the volumes are stored, so the load under test starts
        // with them.
        OpenLevel1();
        prefs().SetFloat("MusicVolume", music);
        prefs().SetFloat("SfxVolume", sfx);
        LoadLevel1();
        engine.Step(1);
        // This stops the test if the music is silent, before its voice is looked up and
        // dereferenced without a null check.
        ASSERT_TRUE(lvl().LevelMusic->IsPlaying());
        EXPECT_EQ(device->Find(lvl().LevelMusic->voice())->volume, music > 1 ? 1.0f : 0.0f);
        TouchCharacter();
        engine.Step(Frames(3));  // the death screen is up
        // Voices are counted because the click may be at volume 0, as with the stored -1; it must
        // still take a voice.
        const std::size_t before = device->ActiveVoices().size();
        TapKey("Return");  // retry, with its click
        EXPECT_GT(device->ActiveVoices().size(), before) << "the click plays";
        for (const platform::Voice v : device->ActiveVoices()) {
            const float volume = device->Find(v)->volume;
            EXPECT_TRUE(volume >= 0.0f && volume <= 1.0f) << volume;
        }
    }
}

}  // namespace
}  // namespace level_test
