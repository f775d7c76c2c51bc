/*
 * Drives AudioPlayer components through a world whose audio system plays into a headless device,
 * and checks both ends: what the player reports and what the device's channel holds. The fixture
 * builds the world, registers audio and hands over the device; a test then makes a player, calls
 * it directly or by operation name, and steps frames of 1/60 s. The device moves on and field
 * changes are synced in those frames, so whether a check comes before or after a step is part of
 * what it tests. Scene loads, load errors, the declared field names and vibration are covered the
 * same way.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"

using namespace platform;

namespace {

// A headless world with the audio system on the silent device, as tests and script mode run.
struct Players : ::testing::Test {
    Registry registry;
    Content content{LD_SOURCE_DIR "/tests/audio/content"};
    MemoryPrefs prefs;
    World world{registry, content, prefs};
    // Not owned: the audio system receives the device, and this pointer only lets tests look
    // inside it.
    HeadlessAudioDevice* dev = nullptr;

    Players() {
        RegisterAudio(registry, content);
        auto d = std::make_unique<HeadlessAudioDevice>();
        // Taken before the move below, which leaves d null.
        dev = d.get();
        AddAudioSystem(world, std::move(d));
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    // Leaves the player stopped. Each call creates a new object, so a loop that calls it again
    // with the same name gets a separate player.
    AudioPlayer& Make(const std::string& name, const std::string& clip, bool loop = false) {
        auto& p = world.CreateObject(name).Add<AudioPlayer>();
        p.SetClip({clip, content.Get<AudioClip>(clip)});
        p.SetLoop(loop);
        return p;
    }

    // Null when the player's voice has no live channel. A paused voice still has one, so null
    // means stopped.
    const HeadlessAudioDevice::Channel* Channel(const AudioPlayer& p) const {
        return dev->Find(p.voice());
    }

    // Reads the field by name, as a tool would. An unknown name fails the test; a value that is
    // not a bool reads as false.
    static bool Field(AudioPlayer& p, const char* name) {
        Value v;
        EXPECT_TRUE(GetField(p, name, v)) << name;
        const bool* b = v.As<bool>();
        return b && *b;
    }
};

TEST_F(Players, OperationsByNameMoveThroughTheStates) {
    auto& p = Make("Music", "song", true);
    struct Stepped {
        const char* op;
        bool playing, paused;
    };
    // Repeats and ops that do not apply (resume while stopped, pause twice) are in the list:
    // a script or a button may well call them.
    const Stepped steps[] = {{"Play", true, false},   {"Pause", false, true},
                             {"Pause", false, true},  {"Resume", true, false},
                             {"Stop", false, false},  {"Resume", false, false},
                             {"Pause", false, false}, {"Play", true, false}};
    for (const auto& [op, playing, paused] : steps) {
        ASSERT_EQ(CallOperation(p, op, {}), "") << op;
        Step();  // the state must survive the frame's sync with the device
        EXPECT_EQ(Field(p, "playing"), playing) << op;
        EXPECT_EQ(Field(p, "paused"), paused) << op;
        EXPECT_EQ(p.IsPlaying(), playing) << op;
        const auto* ch = Channel(p);
        // A channel must exist exactly while the player is playing or paused, so a stop that left
        // the sound on the device would fail here.
        ASSERT_EQ(ch != nullptr, playing || paused) << op;
        if (ch) {
            EXPECT_EQ(ch->paused, paused) << op;
        }
    }
}

TEST_F(Players, PausedSoundHoldsItsPlace) {
    auto& p = Make("Music", "song", true);
    p.Play();
    Step(6);
    p.Pause();
    // Copied as a number, 6 frames (0.1 s) in. The later comparison with it is sound because 12
    // played frames are only 0.2 s of a 2 s clip, so the loop has not wrapped back.
    const double at = Channel(p)->position;
    Step(30);
    EXPECT_DOUBLE_EQ(Channel(p)->position, at);
    p.Resume();
    Step(6);
    EXPECT_GT(Channel(p)->position, at);
}

TEST_F(Players, OneShotEndsAfterItsLengthInRealTime) {
    // blip lasts 0.5 s. The game's time scale does not hold sound back: a paused game's menu
    // clicks still end.
    for (float scale : {1.0f, 0.0f}) {
        world.clock().SetTimeScale(scale);
        auto& p = Make("Sfx", "blip");
        p.Play();
        // 30 frames would land exactly on the 0.5 s end, where rounding decides; 28 and 32 stay
        // two frames clear on either side.
        Step(28);  // 0.47 s
        EXPECT_TRUE(p.IsPlaying()) << scale;
        Step(4);  // 0.53 s
        EXPECT_FALSE(p.IsPlaying()) << scale;
        EXPECT_FALSE(Field(p, "playing")) << scale;
        // The player lets go of its voice as well, rather than keeping a handle to an ended sound.
        EXPECT_FALSE(p.voice()) << scale;
        EXPECT_TRUE(dev->ActiveVoices().empty()) << scale;
    }
}

TEST_F(Players, LoopKeepsGoingPastItsLength) {
    auto& p = Make("Music", "song", true);  // 2 s
    p.Play();
    // 150 frames are 2.5 s: one wrap at 2 s, then half a second into the second pass.
    Step(150);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(Channel(p)->loopsDone, 1);
}

TEST_F(Players, VolumeReachesWhatIsPlaying) {
    auto& p = Make("Music", "song", true);
    p.SetVolume(0.5f);
    p.Play();
    EXPECT_FLOAT_EQ(Channel(p)->volume, 0.5f);
    p.SetVolume(0.25f);  // at once
    EXPECT_FLOAT_EQ(Channel(p)->volume, 0.25f);
    // An animation track or a tool writes the field itself: the frame's sync carries it over.
    ASSERT_EQ(SetField(p, "volume", Value(0.75f)), "");
    Step();
    EXPECT_FLOAT_EQ(Channel(p)->volume, 0.75f);
    // A slider binding calls the operation with its value.
    ASSERT_EQ(CallOperation(p, "SetVolume", std::vector<Value>{Value(2.0f)}), "");
    // 2.0 is clamped to 1 in the player itself, not only on the device's channel.
    EXPECT_FLOAT_EQ(p.volume(), 1.0f);
    EXPECT_FLOAT_EQ(Channel(p)->volume, 1.0f);
}

TEST_F(Players, PlayAgainRestartsOnOneVoice) {
    auto& p = Make("Music", "song", true);
    p.Play();
    Step(30);
    p.Play();
    // Checked before any frame runs, so the restarted sound is exactly at 0 and not at the 0.5 s
    // the first play had reached.
    EXPECT_DOUBLE_EQ(Channel(p)->position, 0);
    Step();
    // The song loops, so a first voice left running would still be here and make this 2.
    EXPECT_EQ(dev->ActiveVoices().size(), 1u);
}

TEST_F(Players, SoundStopsWithItsPlayer) {
    // Each way a player goes away or is switched off.
    struct Ending {
        const char* name;
        // A plain function pointer, which lambdas convert to only without captures; that is why
        // the world and player come in as arguments.
        void (*end)(World&, AudioPlayer&);
    };
    const Ending endings[] = {
        {"destroyed", [](World& w, AudioPlayer& p) { w.Destroy(p.object()); }},
        {"parent destroyed",
         [](World& w, AudioPlayer& p) {
             auto& parent = w.CreateObject("Parent");
             // The player's object becomes a child, so it goes away only through its parent.
             p.object().SetParent(&parent);
             w.Destroy(parent);
         }},
        {"disabled", [](World&, AudioPlayer& p) { p.SetEnabled(false); }},
        {"clip changed",
         [](World& w, AudioPlayer& p) {
             p.SetClip({"blip", w.content().Get<AudioClip>("blip")});
         }},
    };
    for (const auto& e : endings) {
        auto& p = Make("Music", "song", true);
        p.Play();
        Step();
        // Holds on each pass because the one before ended with no active voices.
        ASSERT_EQ(dev->ActiveVoices().size(), 1u) << e.name;
        // Some endings destroy the player, so p must not be used after this call.
        e.end(world, p);
        Step();
        EXPECT_TRUE(dev->ActiveVoices().empty()) << e.name;
    }
}

TEST_F(Players, SceneLoadStopsSceneSoundsOnly) {
    world.LoadSceneNow("players");
    Step();
    auto* music = world.Find("Music")->Get<AudioPlayer>();
    auto* sfx = world.Find("Sfx")->Get<AudioPlayer>();
    ASSERT_TRUE(music->IsPlaying());  // playOnStart
    EXPECT_FALSE(sfx->IsPlaying());
    EXPECT_FLOAT_EQ(Channel(*music)->volume, 0.5f);
    EXPECT_TRUE(Channel(*music)->loop);
    // Kept by value: the scene's objects may not outlive the next load, but the device can still
    // be asked about the voice.
    const Voice sceneMusic = music->voice();

    auto& keeper = Make("Keeper", "song", true);
    world.DontDestroyOnLoad(keeper.object());
    keeper.Play();
    auto* audio = world.GetSystem<AudioSystem>();
    const Voice click = audio->PlayOneShot(content.Get<AudioClip>("blip"));

    world.LoadScene("empty");
    Step();
    EXPECT_EQ(dev->State(sceneMusic), VoiceState::Stopped);
    EXPECT_TRUE(keeper.IsPlaying());
    // One frame has passed of blip's 0.5 s.
    EXPECT_EQ(dev->State(click), VoiceState::Playing);  // a click runs out on its own
    // The keeper's song and the click, with nothing left from the old scene.
    EXPECT_EQ(dev->ActiveVoices().size(), 2u);
}

TEST_F(Players, AVolumeKeySetsTheVolumeBeforeTheFirstSound) {
    // Set before the load, since the key is expected to have taken effect by the time the load
    // returns.
    prefs.SetFloat("MusicVolume", 0.3f);
    world.LoadSceneNow("players");
    auto* keyed = world.Find("Keyed")->Get<AudioPlayer>();
    EXPECT_FLOAT_EQ(keyed->volume(), 0.3f) << "before any start";
    keyed->Play();  // played by another part's start, before its own
    EXPECT_FLOAT_EQ(Channel(*keyed)->volume, 0.3f);
    EXPECT_FLOAT_EQ(world.Find("Music")->Get<AudioPlayer>()->volume(), 0.5f) << "no key: as set";
}

TEST_F(Players, NothingToPlayIsQuiet) {
    auto& p = world.CreateObject("Empty").Add<AudioPlayer>();
    p.Play();
    Step();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(dev->ActiveVoices().empty());
    // A world without the audio system (a tool that only checks scenes) plays nothing.
    World silent{registry, content, prefs};
    auto& q = silent.CreateObject("Lonely").Add<AudioPlayer>();
    // A real clip, so the missing audio system is the only reason for silence.
    q.SetClip({"blip", content.Get<AudioClip>("blip")});
    q.Play();
    silent.Frame(1.0 / 60.0);
    EXPECT_FALSE(q.IsPlaying());
}

TEST_F(Players, ABadClipStopsTheSceneLoadNamingTheSoundFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"bad_clip", R"(content/sounds/bad_note.json: tracks[0].notes[1]: "Q4" is not a note)"},
        {"missing_clip", "content/sounds/nowhere.json: no such sounds file"},
    };
    for (const auto& [scene, reason] : cases) {
        try {
            world.LoadSceneNow(scene);
            // Reached only if the load returns without throwing.
            ADD_FAILURE() << scene << " loaded";
        } catch (const LoadError& e) {
            const std::string what = e.what();
            // The message must name the scene file as well as the sound file, so the fault can be
            // traced from either end.
            EXPECT_NE(what.find(std::string(scene) + ".json"), std::string::npos) << what;
            EXPECT_NE(what.find(reason), std::string::npos) << what;
        }
    }
}

TEST_F(Players, DeclaresTheNamesToolsRead) {
    auto& p = Make("Music", "song");
    std::map<std::string, FieldRole> roles;
    for (const auto& f : ListFields(p)) roles[f.name] = f.role;
    const std::map<std::string, FieldRole> expected = {
        {"clip", FieldRole::Ref},       {"volume", FieldRole::Value},
        {"loop", FieldRole::Value},     {"playOnStart", FieldRole::Value},
        {"playing", FieldRole::State},  {"paused", FieldRole::State},
        {"volumeKey", FieldRole::Value}};
    // Compares the whole map, so an added field or a changed role fails as well as a missing one.
    EXPECT_EQ(roles, expected);
    for (const char* op : {"Play", "Stop", "Pause", "Resume", "SetVolume"})
        EXPECT_TRUE(HasOperation(p, op)) << op;
    EXPECT_EQ(p.PartName(), "audio");
    Value clip;
    ASSERT_TRUE(GetField(p, "clip", clip));
    ASSERT_NE(clip.As<AssetName>(), nullptr);
    EXPECT_EQ(clip.As<AssetName>()->name, "song");
}

}  // namespace

namespace {

// A sound marked to vibrate asks the device for it each time it is heard, for its seconds; a
// silenced one (an effects volume of 0) and an unmarked one do not.
TEST_F(Players, AVibratingSoundVibratesOnlyWhenHeard) {
    std::vector<double> asked;
    world.GetSystem<AudioSystem>()->SetVibrator([&](double s) { asked.push_back(s); });
    auto& thud = Make("Thud", "thud");
    auto& blip = Make("Blip", "blip");
    thud.Play();
    blip.Play();
    thud.SetVolume(0);
    thud.Play();
    thud.SetVolume(0.5f);
    thud.Play();
    // Of the four plays, the first and last thud each ask for 0.2 s; blip is unmarked and the
    // middle thud is at volume 0. No frame is stepped, so the request is made within Play itself.
    EXPECT_EQ(asked, (std::vector<double>{0.2, 0.2}));
}

TEST(AudioClipVibrate, OutOfRangeOrNotANumberIsRefusedNamingTheFile) {
    // Below the range, above it, and not a number: all three give the same message, starting with
    // the path passed in.
    for (const char* bad :
         {R"({"vibrate": -0.1, "wave": "sine", "freq": 80, "duration": 0.1})",
          R"({"vibrate": 2, "wave": "sine", "freq": 80, "duration": 0.1})",
          R"({"vibrate": "long", "wave": "sine", "freq": 80, "duration": 0.1})"}) {
        try {
            LoadAudioClip(Json::parse(bad), "sounds/x.json", "x");
            ADD_FAILURE() << bad;
        } catch (const LoadError& e) {
            EXPECT_STREQ(e.what(), "sounds/x.json: vibrate: expected seconds from 0 to 1") << bad;
        }
    }
    EXPECT_EQ(LoadAudioClip(
                  Json::parse(R"({"vibrate": 0.015, "wave": "sine", "freq": 80, "duration": 0.1})"),
                  "sounds/x.json", "x")
                  ->vibrate,
              0.015);
}

}  // namespace
