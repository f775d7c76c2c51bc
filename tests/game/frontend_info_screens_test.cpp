// The settings, achievements and credits screens through their real scenes: what each shows in
// either language, what the settings store and play, the locks, and the way back to the menu.
#include <array>
#include <string>
#include <vector>

#include "frontend/CreditsManager.h"
#include "frontend/LogrosManager.h"
#include "frontend/SceneNames.h"
#include "frontend/SettingsManager.h"
#include "frontend_fixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace frontend_test {
namespace {

using game::CreditsManager;
using game::LogrosManager;
using game::MenuManager;
using game::SettingsManager;
namespace progress = game::progress;
using platform::AudioPlayer;
using platform::Color;
using platform::InputEvent;
using platform::Vec3;

// Puts language, volumes and achievement flags into the stored preferences, opens a real scene and
// reads what its manager component shows, stores and plays. The preferences must be written before
// the scene is opened, because the screens take their starting state from them. Input goes in as
// pointer events, keys or handlers called by name, and an engine step lets the scene act on queued
// input before the checks. Sound is checked on the player and, through Heard, at the device. The
// round trips also rely on MenuManager::CarrilMenu, a static that outlives a scene change. The
// colour here marks the button of the language in use.
constexpr Color kInForce{0.53f, 0.53f, 0.53f, 1};

// Holds what the three screens' tests share: writing preferences, finding a screen's own audio
// player, reading the volume at the device, and aiming a finger at a slider by its geometry
// instead of by fixed coordinates.
class InfoScreenTest : public FrontendTest {
protected:
    // A player who chose a language on the first launch and then set the volumes.
    void Stored(int language, float music = 0.6f, float sfx = 0.85f) {
        // The two default volumes differ on purpose of the checks: a screen that mixed up the
        // music and effects keys would show 0.6 where 0.85 is expected.
        prefs().SetInt(progress::kLanguage, language);
        prefs().SetFloat(progress::kMusicVolume, music);
        prefs().SetFloat(progress::kSfxVolume, sfx);
    }
    // The player on the same object as the screen's component, which carries the button sounds.
    // The slider samples, Tick and TickMusic, are separate players.
    static AudioPlayer& Own(platform::Component& screen) {
        return *screen.object().Get<AudioPlayer>();
    }
    // The volume the sound device was given for what a player is playing: what is heard.
    float Heard(const AudioPlayer& p) {
        // The pointer form of the cast gives null for another kind of device, which then ends in
        // the same failure as a missing voice.
        auto* device = dynamic_cast<platform::HeadlessAudioDevice*>(
            &world().GetSystem<platform::AudioSystem>()->device());
        const auto* channel = device ? device->Find(p.voice()) : nullptr;
        // EXPECT is needed here, as ASSERT cannot be used in a function that returns a value. The
        // -1 returned after it matches no volume a test expects, so the caller's comparison fails
        // too.
        EXPECT_NE(channel, nullptr) << p.object().Path() << " is not playing";
        return channel ? channel->volume : -1;
    }
    // A finger put down on a slider's bar at a fraction of its length and held there.
    void PressBar(const platform::Slider& s, float fraction, int finger = 1) {
        // No release is sent, so the slider is still being dragged on return. A caller that wants
        // the finger lifted sends PointerUp with the same finger number.
        Pointer(InputEvent::Type::PointerDown, BarPoint(s, fraction), finger);
        engine.Step(1);
    }
    // Where the knob's centre is at that fraction of the bar.
    static platform::Vec2 BarPoint(const platform::Slider& s, float fraction) {
        // The bar's size is multiplied by its scale on the canvas, so the point falls on the bar
        // as it is laid out and not on its unscaled size.
        const auto at = platform::PlaceOnCanvas(s.object());
        const auto travel = platform::Slider::KnobTravel(
            {at->position, {s.size.x * at->scale.x, s.size.y * at->scale.y}});
        // Interpolates along the knob's travel: with a travel from 100 to 300, a fraction of 0.25
        // gives 150. Fractions 0 and 1 give the two ends.
        return {travel.left + fraction * (travel.right - travel.left), at->position.y};
    }
};

// --- settings ----------------------------------------------------------------------------------

class SettingsTest : public InfoScreenTest {
protected:
    // Can be called again within a test to see what a new opening makes of the stored values. The
    // reference from the earlier opening is then no longer used.
    SettingsManager& OpenSettings() {
        Open("Settings");
        return Only<SettingsManager>();
    }
    // The parts of the screen that change with the language, kept together so that a switch is
    // checked as a whole.
    struct Look {
        std::vector<std::string> texts;
        Color english, spanish;
    };
    // Copies the texts and colours, so the result stays as it was when the screen changes later.
    // The texts keep the order of Textos, and the comparison depends on that order.
    static Look LookOf(SettingsManager& s) {
        Look l{{}, s.ButtonEnglish->color, s.ButtonSpanish->color};
        for (auto& t : s.Textos) l.texts.push_back(t->text);
        return l;
    }
    // Compares part by part, so a failure tells whether the texts or one of the buttons is wrong.
    static void ExpectLook(const Look& actual, const Look& expected) {
        EXPECT_EQ(actual.texts, expected.texts);
        EXPECT_EQ(actual.english, expected.english);
        EXPECT_EQ(actual.spanish, expected.spanish);
    }
};

// Opens the screen once and touches nothing, so whatever is seen here comes from the start alone.
TEST_F(SettingsTest, StartShowsTheStoredValuesSilentlyAndWritesNothing) {
    Stored(0, 0.6f, 0.85f);
    SettingsManager& s = OpenSettings();
    EXPECT_FLOAT_EQ(s.MusicBar->value, 0.6f);
    EXPECT_FLOAT_EQ(s.SfxBar->value, 0.85f);
    // The samples have their volumes before the first move. The effects volume goes to two
    // players, Tick and the screen's own.
    EXPECT_FLOAT_EQ(s.TickMusic->volume(), 0.6f);
    EXPECT_FLOAT_EQ(s.Tick->volume(), 0.85f);
    EXPECT_FLOAT_EQ(Own(s).volume(), 0.85f);
    // Setting a slider's value can play its sample, as the silence test below shows with SetValue.
    // Placing the knobs at the start must not have that effect.
    EXPECT_FALSE(s.TickMusic->IsPlaying());
    EXPECT_FALSE(s.Tick->IsPlaying());
    ExpectLook(LookOf(s), {{"Settings", "Settings", "Music", "Sfx"}, kInForce, Color::White()});
}

// Each way a player moves a slider ends in the same place: the value stored at once and its
// sample played at it, the other volume untouched.
struct Move {
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits.
    const char* name;
    bool music;        // which slider
    const char* keys;  // keys pressed in turn ("" for none)
    float fraction;    // else a finger on the bar at this fraction
    // Where the slider must end, compared with a small tolerance because a finger's place goes
    // through canvas coordinates.
    float expected;
};

// Joins the settings helpers with the parameter that TEST_P needs.
class SliderMoveTest : public SettingsTest, public ::testing::WithParamInterface<Move> {};

// Makes the move by keys or by finger, checks everything while the last key or the finger is still
// down, then lets go and checks that the value stays.
TEST_P(SliderMoveTest, StoresTheValueAndPlaysTheSampleAtIt) {
    const Move& m = GetParam();
    Stored(0, 0.6f, 0.85f);
    SettingsManager& s = OpenSettings();
    // From here on the case is told by three references: the slider moved, the sample that must
    // sound and the one that must stay quiet.
    platform::Slider& bar = *(m.music ? s.MusicBar : s.SfxBar);
    AudioPlayer& sample = *(m.music ? s.TickMusic : s.Tick);
    AudioPlayer& other = *(m.music ? s.Tick : s.TickMusic);
    // Every press but the last is let go; the last is held, so its sample is still sounding.
    auto name = [](char k) { return k == 'L' ? "Left" : k == 'R' ? "Right" : "Down"; };
    const std::string keys = m.keys;
    if (!keys.empty()) {
        // Stops one short of the end: "LLLL" gives three taps here and a fourth press below that
        // is held.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) TapKey(name(keys[i]));
        Key(InputEvent::Type::KeyDown, name(keys.back()));
        engine.Step(1);
    } else {
        PressBar(bar, m.fraction);
    }
    // The key that must change and the one that must not, chosen by the slider under test.
    const auto key = m.music ? progress::kMusicVolume : progress::kSfxVolume;
    const auto otherKey = m.music ? progress::kSfxVolume : progress::kMusicVolume;
    EXPECT_NEAR(bar.value, m.expected, 1e-5f);
    // Compared exactly, unlike the line above: the expected position is approximate, but the
    // stored number must be the slider's own value.
    EXPECT_EQ(prefs().GetFloat(key), bar.value) << "stored as the slider gives it";
    EXPECT_FLOAT_EQ(prefs().GetFloat(otherKey), m.music ? 0.85f : 0.6f);
    EXPECT_TRUE(sample.IsPlaying());
    // The player's setting and the volume at the device are checked apart, since a new setting
    // might not reach a voice that is already sounding.
    EXPECT_EQ(sample.volume(), bar.value);
    EXPECT_EQ(Heard(sample), bar.value);
    EXPECT_FALSE(other.IsPlaying());
    // The button sounds follow the effects volume, and only it.
    EXPECT_FLOAT_EQ(Own(s).volume(), prefs().GetFloat(progress::kSfxVolume));
    // The finger is lifted where it was put down, so the release itself does not ask for another
    // position.
    if (keys.empty()) Pointer(InputEvent::Type::PointerUp, BarPoint(bar, m.fraction));
    if (!keys.empty()) Key(InputEvent::Type::KeyUp, name(keys.back()));
    engine.Step(1);
    EXPECT_NEAR(bar.value, m.expected, 1e-5f) << "letting go changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SliderMoveTest,
    ::testing::Values(Move{"MusicByFinger", true, "", 0.25f, 0.25f},
                      Move{"MusicToSilenceByFinger", true, "", 0.0f, 0.0f},
                      Move{"MusicByKeys", true, "LLLL", 0, 0.2f},  // 0.6 onto the steps down
                      Move{"EffectsByFinger", false, "", 0.25f, 0.25f},
                      Move{"EffectsToSilenceByKeys", false, "DDLLLLLLLLL", 0, 0.0f},
                      Move{"EffectsUpToTheEndByKeys", false, "DDRR", 0, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps one finger down through several positions and reads the preference after each, so a screen
// that stored the value only on release would fail.
TEST_F(SettingsTest, ADragWritesEveryValueAsTheSliderMoves) {
    Stored(0);
    SettingsManager& s = OpenSettings();
    PressBar(*s.MusicBar, 0.9f);
    // The positions follow the press at 0.9 without a release between them, one frame each, so
    // each must be stored on its own.
    for (float f : {0.8f, 0.55f, 0.3f, 0.1f}) {
        Pointer(InputEvent::Type::PointerMove, BarPoint(*s.MusicBar, f));
        engine.Step(1);
        EXPECT_NEAR(prefs().GetFloat(progress::kMusicVolume), f, 1e-5f) << "held at " << f;
        EXPECT_EQ(s.TickMusic->volume(), prefs().GetFloat(progress::kMusicVolume));
    }
    EXPECT_TRUE(s.MusicBar->dragging());
    // Lifted at the last position held. Only this ends the drag, as the checks on either side
    // show.
    Pointer(InputEvent::Type::PointerUp, BarPoint(*s.MusicBar, 0.1f));
    engine.Step(1);
    EXPECT_FALSE(s.MusicBar->dragging());
}

// Zero is the value that a missing preference also reads as, so it is followed from the store to
// the device and through a reopening.
TEST_F(SettingsTest, SilenceIsStoredAndHeardAsSilence) {
    Stored(0);
    SettingsManager& s = OpenSettings();
    // Set from code, without a finger or a key. The values are expected in the preferences at
    // once, before a frame has passed.
    s.SfxBar->SetValue(0);
    s.MusicBar->SetValue(0);
    EXPECT_EQ(prefs().GetFloat(progress::kSfxVolume), 0.0f);
    EXPECT_EQ(prefs().GetFloat(progress::kMusicVolume), 0.0f);
    engine.Step(1);
    // Heard gives -1 for a player that is not playing, so 0 here means that the sample sounds at
    // no volume and not that it was left out.
    EXPECT_EQ(Heard(*s.Tick), 0.0f);
    EXPECT_EQ(Heard(*s.TickMusic), 0.0f);
    TapControl(*s.ButtonSpanish);  // a button sound, at the effects volume
    EXPECT_EQ(Heard(Own(s)), 0.0f);
    // Reopened, the screen keeps the silence rather than a default.
    SettingsManager& again = OpenSettings();
    EXPECT_EQ(again.SfxBar->value, 0.0f);
    EXPECT_EQ(Own(again).volume(), 0.0f);
}

// Goes to Spanish, presses Spanish again and returns to English, comparing the whole look after
// each press.
TEST_F(SettingsTest, SpanishSwitchesEveryTextAndBothButtonsThenASecondPressOnlySounds) {
    Stored(0);
    SettingsManager& s = OpenSettings();
    TapControl(*s.ButtonSpanish);
    EXPECT_EQ(prefs().GetInt(progress::kLanguage), 1);
    // Against the English look the two button colours trade places: the button of the language in
    // use is the grey one.
    const Look spanish{
        {"Configuracion", "Configuracion", "Musica", "Efectos"}, Color::White(), kInForce};
    ExpectLook(LookOf(s), spanish);
    EXPECT_EQ(Own(s).clip().name, "button");
    EXPECT_TRUE(Own(s).IsPlaying());
    EXPECT_FLOAT_EQ(Heard(Own(s)), 0.85f);

    // A few frames pass so that the second press comes while time has moved on from the first
    // sound.
    engine.Step(3);
    // A voice stands for one playing of the sound. If the second press left the first sound
    // running, the voice would be the same and the check below would fail.
    const platform::Voice first = Own(s).voice();
    TapControl(*s.ButtonSpanish);
    ExpectLook(LookOf(s), spanish);
    EXPECT_TRUE(Own(s).IsPlaying());
    EXPECT_NE(Own(s).voice(), first) << "the sound starts again";

    // The way back shows that the English texts are set again and not merely left from the scene.
    TapControl(*s.ButtonEnglish);
    ExpectLook(LookOf(s), {{"Settings", "Settings", "Music", "Sfx"}, kInForce, Color::White()});
    EXPECT_EQ(prefs().GetInt(progress::kLanguage), 0);
}

// The switch below the language row: its words say the choice in the screen's language, a
// press stores it as 0 or 1 and the game draws with it at once, and the next scene starts
// with the stored choice.
TEST_F(SettingsTest, ReduceMotionSwitchStoresItsChoiceSaysItInBothLanguagesAndActsAtOnce) {
    // Stored writes nothing for reduced motion, so the screen starts from the value of an absent
    // preference, which is off.
    Stored(0);
    SettingsManager& s = OpenSettings();
    EXPECT_EQ(s.ReduceMotionTxt->text, "Reduce motion: Off");
    EXPECT_FALSE(world().display().reduceMotion);
    TapControl(*s.ButtonReduceMotion);
    EXPECT_EQ(prefs().GetInt(progress::kReduceMotion), 1);
    // Read straight after the tap, with no scene opened in between: the display must follow the
    // press itself.
    EXPECT_TRUE(world().display().reduceMotion);
    EXPECT_EQ(s.ReduceMotionTxt->text, "Reduce motion: On");
    EXPECT_EQ(Own(s).clip().name, "button");
    // The label joins two things, the language and the choice, so changing the language must write
    // it again and keep the choice.
    TapControl(*s.ButtonSpanish);
    EXPECT_EQ(s.ReduceMotionTxt->text, "Reducir movimiento: Sí");

    // Opening another scene shows that the setting lasts beyond the screen that made it.
    Open("MainMenu");
    EXPECT_TRUE(world().display().reduceMotion);
    SettingsManager& again = OpenSettings();
    // The language was stored by the earlier tap, so the reopened screen is in Spanish and
    // switching off reads "No".
    TapControl(*again.ButtonReduceMotion);
    EXPECT_EQ(prefs().GetInt(progress::kReduceMotion), 0);
    EXPECT_EQ(again.ReduceMotionTxt->text, "Reducir movimiento: No");
    Open("MainMenu");
    EXPECT_FALSE(world().display().reduceMotion);
}

// Leaves the settings by key and follows the transition as far as the menu's texts, to see that
// lane and language both arrive.
TEST_F(SettingsTest, TheMenuComesBackOnItsLaneInTheNewLanguage) {
    Stored(0);
    // The lane the menu opens on. Being static, it keeps its value while the settings scene
    // replaces the menu.
    MenuManager::CarrilMenu = 5;
    SettingsManager& s = OpenSettings();
    Call(s, "SpanishButton");
    TapKey("Escape");
    // Escape must sound as the way back, with another clip than the "button" of the language
    // buttons.
    EXPECT_EQ(Own(s).clip().name, "back");
    EXPECT_TRUE(s.Transition->GetBool("Transition"));
    // An assertion, because the lines after it look for a menu that exists only if the scene was
    // reached.
    ASSERT_TRUE(RunTransitionTo(game::scenes::kMainMenu));
    engine.Step(1);
    MenuManager& menu = Only<MenuManager>();
    EXPECT_EQ(menu.CarrilActual, 5);
    EXPECT_EQ(menu.ButtonTxt->text, "Seleccionar");
    EXPECT_EQ(menu.LevelsName[0]->child(0)->Get<platform::Label>()->text, "Nivel\r\n1");
}

// --- achievements -------------------------------------------------------------------------------

struct LockCase {
    const char* name;
    int language;
    std::array<int, 5> flags;  // "Achievement1" to "Achievement5"
    // Whether each lock is still there, written out for each case so that the test does not repeat
    // the rule it checks.
    std::array<bool, 5> locked;
};

// Runs the same check for each set of stored flags.
class LocksTest : public InfoScreenTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LocksTest, EachLockStaysUntilItsFlagIsOne) {
    const LockCase& c = GetParam();
    Stored(c.language);
    // The array counts from 0 and the keys from 1, so flags[0] is stored as the first achievement.
    for (int i = 0; i < 5; ++i) prefs().SetInt(progress::AchievementKey(i + 1), c.flags[i]);
    Open("Logros");
    LogrosManager& l = Only<LogrosManager>();
    engine.Step(1);  // destroyed objects leave the scene at the end of a frame
    for (int i = 0; i < 5; ++i) {
        // Checked in two ways: the manager's handle must know that the lock is gone, and a search
        // of the scene by name must not find it.
        EXPECT_EQ(l.Candados[i].Exists(), c.locked[i]) << "achievement " << i + 1;
        EXPECT_EQ(world().Find("Candado " + std::to_string(i + 1)) != nullptr, c.locked[i]);
    }
}

// OnlyOneCounts stores 2, -1, 1, 7 and 0, and only the third lock opens: any other number, even a
// positive one, leaves the lock. FourthInSpanish matters because Spanish also moves the fourth
// lock, which here is earned and removed.
INSTANTIATE_TEST_SUITE_P(
    Flags, LocksTest,
    ::testing::Values(
        LockCase{"NoneEarned", 0, {0, 0, 0, 0, 0}, {true, true, true, true, true}},
        LockCase{"SecondAndFifth", 0, {0, 1, 0, 0, 1}, {true, false, true, true, false}},
        LockCase{"SecondAndFifthInSpanish", 1, {0, 1, 0, 0, 1}, {true, false, true, true, false}},
        LockCase{"OnlyOneCounts", 0, {2, -1, 1, 7, 0}, {true, true, false, true, true}},
        LockCase{"FourthInSpanish", 1, {0, 0, 0, 1, 0}, {true, true, true, false, true}},
        LockCase{"AllEarned", 1, {1, 1, 1, 1, 1}, {false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens the screen in English and then in Spanish, using the English places as those of the scene
// to tell what Spanish moves.
TEST_F(InfoScreenTest, AchievementsSpeakTheLanguageAndSpanishMovesTheLongOnes) {
    // In the order of Texts: the title and its copy, then a name and a condition for each
    // achievement.
    const std::vector<std::string> english = {"Achievements",
                                              "Achievements",
                                              "-The crazed",
                                              "reach 35 seconds in level 1",
                                              "-The best",
                                              "reach 35 seconds in level 2",
                                              "-From another planet",
                                              "reach 30 seconds in level 3",
                                              "-probably impossible",
                                              "reach 25 seconds in level 4",
                                              "-The perfectionist",
                                              "Complete all achievements"};
    const std::vector<std::string> spanish = {"Logros",
                                              "Logros",
                                              "-El loco",
                                              "Llega a 35 segundos en el nivel 1",
                                              "-El mejor",
                                              "Llega a 35 segundos en el nivel 2",
                                              "-De otro planeta",
                                              "Llega a 30 segundos en el nivel 3",
                                              "-Probablemente imposible",
                                              "Llega a 25 segundos en el nivel 4",
                                              "-El perfeccionista",
                                              "Completa todos los logros"};
    // The three things Spanish moves. The lock is measured in the world, the two titles relative
    // to their parents.
    struct Placed {
        Vec3 lock4, title, copy;
    };
    auto texts = [](LogrosManager& l) {
        std::vector<std::string> t;
        for (auto& label : l.Texts) t.push_back(label->text);
        return t;
    };
    // Needs the fourth lock to exist, so this test stores no achievements.
    auto placed = [](LogrosManager& l) {
        return Placed{l.Candados[3]->position(), l.Texts[0]->object().localPosition(),
                      l.Texts[1]->object().localPosition()};
    };
    Stored(0);
    Open("Logros");
    EXPECT_EQ(texts(Only<LogrosManager>()), english);
    const Placed scene = placed(Only<LogrosManager>());

    Stored(1);
    Open("Logros");
    EXPECT_EQ(texts(Only<LogrosManager>()), spanish);
    const Placed es = placed(Only<LogrosManager>());
    EXPECT_EQ(es.lock4, (Vec3{11.5f, -3.44f, 0}));
    EXPECT_EQ(es.title, (Vec3{15, 231, 0}));
    EXPECT_EQ(es.copy, (Vec3{13.69f, 233.5f, 0}));
    EXPECT_NE(scene.lock4, es.lock4) << "the English lock sits in the scene's column";
    EXPECT_EQ(scene.lock4.y, es.lock4.y) << "on the same card";
    // The other locks are where the scene put them in either language.
    EXPECT_EQ(Only<LogrosManager>().Candados[2]->position().x, scene.lock4.x);
}

// Music is at 1 and effects at 0.3, so an exit sound that followed the wrong volume would be heard
// at 1.
TEST_F(InfoScreenTest, AchievementsExitSoundsAtTheEffectsVolume) {
    Stored(1, 1.0f, 0.3f);
    MenuManager::CarrilMenu = 4;
    Open("Logros");
    LogrosManager& l = Only<LogrosManager>();
    Call(l, "Exit");
    EXPECT_TRUE(l.Transition->GetBool("Transition"));
    EXPECT_TRUE(Own(l).IsPlaying());
    EXPECT_FLOAT_EQ(Heard(Own(l)), 0.3f);
}

// --- credits ------------------------------------------------------------------------------------

TEST_F(InfoScreenTest, CreditsInEitherLanguageWithTheMakersLineSized) {
    struct Case {
        int language;
        // A null entry means that the text is not checked in that case.
        std::array<const char*, 6> texts;
        float makerSize;
    };
    // The order matters: the last case follows the Spanish one, so a size of 27 that was carried
    // over would show. Its empty list leaves only the sizes and the volume to check.
    const Case cases[] = {
        {0,
         {"Credits", "Credits", "Game made by\r\ntarquel", "A pelorin software game",
          "Music of levels by\r\nOstrevan", "Ending song by\r\nSallowmere"},
         30},
        {1,
         {"Creditos", "Creditos", "Juego hecho por\r\nTarquel", "Un juego de Pelorin Software",
          "Musica de niveles por\r\nOstrevan", "Cancion final por\r\nSallowmere"},
         27},
        {0, {}, 30},  // back to English: the size comes back too
    };
    // Filled by the first case and kept as the reference for the later ones.
    std::vector<float> otherSizes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Stored(c.language, 1.0f, 0.4f);
        Open("Titles");
        CreditsManager& t = Only<CreditsManager>();
        for (std::size_t i = 0; i < 6; ++i)
            if (c.texts[i]) {
                EXPECT_EQ(t.Title[i]->text, c.texts[i]) << i;
            }
        EXPECT_EQ(t.Title[3]->fontSize, c.makerSize);
        std::vector<float> sizes;
        // The indexes leave out 3, the maker's line, whose size is checked on its own above.
        for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) sizes.push_back(t.Title[i]->fontSize);
        if (otherSizes.empty()) otherSizes = sizes;
        EXPECT_EQ(sizes, otherSizes) << "only the maker's line changes size";
        EXPECT_FLOAT_EQ(Own(t).volume(), 0.4f);
    }
}

// --- from the menu and back
// ------------------------------------------------------------------------

struct Trip {
    // The scene that the lane must lead to, also used for the test's name.
    const char* scene;
    // The menu's lane for the screen, which also tells Title which component to ask.
    int lane;
    int language;
    const char* title;  // what the screen calls itself
};

class RoundTripTest : public InfoScreenTest, public ::testing::WithParamInterface<Trip> {
protected:
    // Each screen keeps its title under a different member, so the lane picks the component. Lanes
    // other than 4 and 5 are taken as the credits, which fits the three lanes listed below.
    std::string Title() {
        if (GetParam().lane == 4) return Only<LogrosManager>().Texts[0]->text;
        if (GetParam().lane == 5) return Only<SettingsManager>().Textos[0]->text;
        return Only<CreditsManager>().Title[0]->text;
    }
};

// Goes from the menu to the screen and back using a key and a tap, with both transitions run to
// their end.
TEST_P(RoundTripTest, TheMenuLaneOpensTheScreenAndItsBackButtonReturnsThere) {
    const Trip& t = GetParam();
    Stored(t.language);
    // Set before the menu opens, so that it starts on this lane and no walking is needed.
    MenuManager::CarrilMenu = t.lane;
    Open(game::scenes::kMainMenu);
    TapKey("Return");
    ASSERT_TRUE(RunTransitionTo(t.scene));
    engine.Step(1);
    EXPECT_EQ(Title(), t.title);
    engine.RunSeconds(1);  // the screen has opened
    // The path is the same in the three scenes, so one lookup serves them all. The null check must
    // come before the button is used.
    const auto* back = world().FindPath("Canvas/Salir");
    ASSERT_NE(back, nullptr);
    TapControl(*back->Get<platform::Button>());
    ASSERT_TRUE(RunTransitionTo(game::scenes::kMainMenu));
    engine.Step(1);
    // The lane must have outlived both scene changes.
    EXPECT_EQ(Only<MenuManager>().CarrilActual, t.lane);
}

// Each screen comes once in each language, so scene and language together make unique names such
// as LogrosEnglish.
INSTANTIATE_TEST_SUITE_P(
    Lanes, RoundTripTest,
    ::testing::Values(Trip{"Logros", 4, 0, "Achievements"}, Trip{"Logros", 4, 1, "Logros"},
                      Trip{"Settings", 5, 0, "Settings"}, Trip{"Settings", 5, 1, "Configuracion"},
                      Trip{"Titles", 7, 0, "Credits"}, Trip{"Titles", 7, 1, "Creditos"}),
    [](const auto& info) {
        return std::string(info.param.scene) + (info.param.language == 0 ? "English" : "Spanish");
    });

}  // namespace
}  // namespace frontend_test
