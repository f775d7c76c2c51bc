// Modal layers: while one is up, keys, touches, slider steps and the focus-loss click reach only
// the controls beneath it; presses held behind it when it came up end without a call; the
// topmost of two layers has the input; a layer that is hidden, disabled or gone takes nothing.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UiSystem.h"

using namespace platform;
using namespace rendertest;
using T = InputEvent::Type;

namespace {

// A screen (a full-screen "Play" button on keys 1 and Escape, a pause button for focus loss, a
// volume slider) under a dialogue (a modal layer with an "Ok" button on Return and Escape).
struct ModalFixture : UiFixture {
    Button* play = nullptr;
    Slider* volume = nullptr;
    Object* dialog = nullptr;
    Modal* modal = nullptr;

    ModalFixture() {
        play = &AddButton("Play", {0, 0}, {1080, 1920});
        play->keys = {"1", "Escape"};
        AddButton("Pause", {0, 800}, {100, 100}, 1).keys = {"FocusLost"};
        volume = &AddSlider("Volume", {0, -600}, {600, 80}, 0, 1);
        dialog = &world.CreateObject("Dialog", canvas);
        modal = &dialog->Add<Modal>();
        AddButton("Ok", {0, 0}, {400, 150}, 0, dialog).keys = {"Return", "Escape"};
        dialog->SetActive(false);
        Step();
    }
    void Tap(float x, float y) {
        Down(1, x, y);
        Up(1, x, y);
    }
    void Press(const std::string& key) {
        Key(T::KeyDown, key);
        Key(T::KeyUp, key);
    }
    // Every bound call of one frame of input.
    Calls Frame(const std::function<void()>& input) {
        input();
        Step();
        return TakeCalls();
    }
};

TEST_F(ModalFixture, WhileALayerIsUpOnlyItsControlsTakeInput) {
    struct Case {
        const char* name;
        std::function<void(ModalFixture&)> input;
        Calls behind, up;  // without the layer, and with it up
    };
    const Calls playTapped{"Down:Play", "Up:Play", "Click:Play"};
    const Calls okTapped{"Down:Ok", "Up:Ok", "Click:Ok"};
    const Case cases[] = {
        {"a key bound only behind", [](ModalFixture& f) { f.Press("1"); }, playTapped, {}},
        {"a key bound in both", [](ModalFixture& f) { f.Press("Escape"); }, playTapped, okTapped},
        {"a touch beside the layer's controls",
         [](ModalFixture& f) { f.Tap(0.2f, 0.1f); },
         playTapped,
         {}},
        {"a touch on its control", [](ModalFixture& f) { f.Tap(0.5f, 0.5f); }, playTapped,
         okTapped},
        {"focus lost",
         [](ModalFixture& f) { f.Push(T::FocusLost, 0, 0, 0); },
         {"Down:Pause", "Up:Pause", "Click:Pause"},
         {}},
    };
    for (const Case& c : cases) {
        dialog->SetActive(false);
        EXPECT_EQ(Frame([&] { c.input(*this); }), c.behind) << c.name;
        dialog->SetActive(true);
        EXPECT_EQ(Frame([&] { c.input(*this); }), c.up) << c.name;
    }
}

TEST_F(ModalFixture, TheSliderBehindALayerIsNeitherSteppedNorDragged) {
    dialog->SetActive(true);
    Press("Right");
    Press("Tab");
    Step();
    EXPECT_EQ(volume->value, 0);
    EXPECT_EQ(world.GetSystem<UiSystem>()->FocusedSlider(), nullptr);
    Down(1, 0.5f, 0.5f + 600.0f / 1920);  // on the track
    Move(1, 0.7f, 0.5f + 600.0f / 1920);
    Up(1, 0.7f, 0.5f + 600.0f / 1920);
    Step();
    EXPECT_EQ(volume->value, 0);
    EXPECT_TRUE(probe->levels.empty());

    dialog->SetActive(false);
    Press("Right");
    Step();
    EXPECT_GT(volume->value, 0) << "with the layer gone the keyboard reaches it again";
}

// A key or a finger already holding a control behind when the layer comes up (the click that
// opened a dialogue, a second key of the same frame) lets go without onUp or onClick.
TEST_F(ModalFixture, PressesHeldBehindWhenItComesUpEndWithoutACall) {
    Key(T::KeyDown, "1");
    Down(2, 0.2f, 0.1f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Play", "Down:Play"}));
    dialog->SetActive(true);
    Key(T::KeyUp, "1");
    Up(2, 0.2f, 0.1f);
    Step();
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(play->pressed());
}

TEST_F(ModalFixture, TheTopmostOfTwoLayersHasTheInput) {
    Object& banner = world.CreateObject("Banner", canvas);
    banner.Add<Modal>().order = 60;
    AddButton("Thanks", {0, 0}, {400, 150}, 0, &banner).keys = {"Return", "Space"};
    modal->order = 500;
    dialog->SetActive(true);
    // The dialogue is older in scene order, yet on top by its order.
    EXPECT_EQ(Frame([&] { Press("Return"); }), (Calls{"Down:Ok", "Up:Ok", "Click:Ok"}));
    EXPECT_EQ(Frame([&] { Press("Space"); }), Calls{});
    world.Destroy(*dialog);
    EXPECT_EQ(Frame([&] { Press("Space"); }), (Calls{"Down:Thanks", "Up:Thanks", "Click:Thanks"}));
}

TEST_F(ModalFixture, ALayerWithACoverIsUpWhileTheCoverIsActiveAndNeverWhenDisabled) {
    dialog->SetActive(true);
    Object& dim = world.CreateObject("Dim", dialog);
    modal->cover = dim.handle();
    dim.SetActive(false);
    EXPECT_FALSE(modal->Up());
    EXPECT_EQ(Frame([&] { Press("1"); }), (Calls{"Down:Play", "Up:Play", "Click:Play"}));
    dim.SetActive(true);
    EXPECT_TRUE(modal->Up());
    EXPECT_EQ(Frame([&] { Press("1"); }), Calls{});
    modal->SetEnabled(false);
    EXPECT_EQ(Frame([&] { Press("1"); }), (Calls{"Down:Play", "Up:Play", "Click:Play"}));
}

}  // namespace
