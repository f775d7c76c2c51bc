// The render pass: what the world's sprites, camera and canvas turn into in the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/PartDrawers.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Label.h"
#include "support/AllocCounter.h"

using namespace platform;
using namespace rendertest;

namespace {

// Sets up small scenes in code, runs the render pass over them and compares the resulting draw
// commands, camera and background with values worked out by hand. PassFixture holds one draw list
// that Build refills from the world, so a test changes the scene, calls Build, and reads the
// result before building again. KeptListFixture goes further: it changes a fixed scene between two
// builds and checks the list of parts the pass kept against one made from scratch. The remaining
// tests cover heap use over repeated builds, the parsing of pixel art, and the messages given for
// art and scenes that fail to load.
struct PassFixture : UiFixture {
    DrawList list;

    // The position is local to the parent; with no parent the object stands at the top level, so
    // its position is also its world position.
    Sprite& AddSprite(const std::string& name, Vec3 at, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent);
        o.SetLocalPosition(at);
        return o.Add<Sprite>();
    }
    // Without a parent the label goes under the fixture's canvas rather than at the top level,
    // because a label on no canvas is not drawn.
    Label& AddLabel(const std::string& name, Vec2 at, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent ? parent : canvas);
        o.SetLocalPosition(at);
        return o.Add<Label>();
    }
    // The span looks into the shared list and copies nothing. A later Build refills that list, so
    // read the commands first, or copy out what has to outlive it, as Take and the face lambda do.
    std::span<const DrawCommand> Build() {
        BuildDrawList(world, list);
        return list.commands();
    }
    // DrawOrder yields indexes into the command list, which are turned into pointers here. It does
    // not build anything itself, so call Build first, and drop the pointers before the next Build.
    std::vector<const DrawCommand*> InDrawOrder() {
        std::vector<std::uint32_t> order;
        list.DrawOrder(order);
        std::vector<const DrawCommand*> out;
        for (auto i : order) out.push_back(&list.commands()[i]);
        return out;
    }
};

TEST_F(PassFixture, SpritesArePlacedByTheirNodeInWorldUnits) {
    Object& parent = world.CreateObject("Parent");
    parent.SetLocalPosition({2, 3});
    parent.SetLocalScale({2, 2, 1});
    auto& s = AddSprite("Child", {1, 0.5f}, &parent);
    s.object().SetLocalScale({1, -1, 1});  // a flip still draws a positive size
    s.object().SetLocalRotation(30);
    s.size = {1, 0.5f};
    s.color = Color::Red();
    s.order = 4;
    const auto& cmds = Build();
    ASSERT_EQ(cmds.size(), 1u);
    const auto& c = cmds[0];
    EXPECT_EQ(c.space, DrawSpace::World);
    EXPECT_EQ(c.shape, DrawShape::Rect);
    // The child's offset is scaled by the parent before the parent's position is added: x = 2 + 2
    // * 1 = 4 and y = 3 + 2 * 0.5 = 4.
    EXPECT_EQ(c.centre, (Vec2{4, 4}));
    // The parent's scale of 2 doubles 1 x 0.5 to 2 x 1. The child's y scale of -1 makes the
    // product negative, and the command must carry its magnitude.
    EXPECT_EQ(c.size, (Vec2{2, 1}));
    EXPECT_FLOAT_EQ(c.rotation, 30);
    EXPECT_EQ(c.color, Color::Red());
    EXPECT_EQ(c.order, 4);
}

TEST_F(PassFixture, ShapesMapToTheirCommands) {
    struct Case {
        SpriteShape shape;
        DrawShape expect;
    } cases[] = {{SpriteShape::Rect, DrawShape::Rect},
                 {SpriteShape::RoundRect, DrawShape::RoundRect},
                 {SpriteShape::Circle, DrawShape::Ellipse},
                 {SpriteShape::Triangle, DrawShape::Triangle},
                 {SpriteShape::Outline, DrawShape::Outline}};
    auto& s = AddSprite("S", {0, 0});
    s.object().SetLocalScale({2, 2, 1});
    s.radius = 0.25f;
    s.thickness = 0.1f;
    // One sprite is reused for the whole table, with a build after each change of shape, so this
    // also shows that a new shape takes effect on an object the pass has already drawn.
    for (const auto& c : cases) {
        s.shape = c.shape;
        const auto& cmds = Build();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].shape, c.expect);
    }
    s.shape = SpriteShape::RoundRect;
    // The node's scale of 2 applies to the corner radius as well as to the size: 0.25 * 2 = 0.5.
    // The outline's thickness below follows the same rule, 0.1 * 2 = 0.2.
    EXPECT_FLOAT_EQ(Build()[0].radius, 0.5f);  // corners scale with the node
    s.shape = SpriteShape::Outline;
    EXPECT_FLOAT_EQ(Build()[0].thickness, 0.2f);
}

TEST_F(PassFixture, TrianglePointsUpAndTurnsAboutTheObjectNotItsCentroid) {
    auto& s = AddSprite("T", {1, 1});
    s.shape = SpriteShape::Triangle;
    s.size = {2, 2};
    // Returns the third point, which is the apex, by value so that it survives the next Build. The
    // command's rotation must stay 0 because the turn is already worked into the points; a backend
    // applying it again would turn the triangle twice.
    auto apex = [&] {
        const auto& c = Build()[0];
        EXPECT_FLOAT_EQ(c.rotation, 0);
        return c.points[2];
    };
    EXPECT_EQ(apex(), (Vec2{1, 2}));
    // Half a turn about the object at (1, 1) takes the apex from (1, 2) to (1, 0). About the
    // centroid, a third of the way up at y = 0.667, it would land at y = -0.667 instead. The
    // checks allow a small error because the sine and cosine of the angle are rounded.
    s.object().SetLocalRotation(180);
    const Vec2 down = apex();
    EXPECT_NEAR(down.x, 1, 1e-5);
    EXPECT_NEAR(down.y, 0, 1e-5);
}

TEST_F(PassFixture, PixelArtKeepsItsGridAndModeChoosesTintOrSilhouette) {
    auto& s = AddSprite("Hero", {0, 0});
    s.shape = SpriteShape::Pixels;
    s.art.name = "hero";
    s.art.ptr = content.Get<PixelArt>("hero");
    s.color = Color::Cyan();
    const auto& normal = Build()[0];
    EXPECT_EQ(normal.shape, DrawShape::Pixels);
    // The command refers to the asset's own grid, so drawing the art does not copy its cells.
    EXPECT_EQ(normal.pixels, s.art->grid);
    EXPECT_FALSE(normal.flat);
    EXPECT_EQ(normal.color, Color::Cyan());
    s.SetMode(FindDrawMode("silhouette"));
    EXPECT_TRUE(Build()[0].flat);
    s.SetMode(FindDrawMode("normal"));
    EXPECT_FALSE(Build()[0].flat);
    // An unknown name falls back to Normal here and raises no error. Loading a scene is stricter:
    // there a bad mode name is refused, as the bad_mode case at the end checks.
    EXPECT_EQ(FindDrawMode("no such mode"), DrawMode::Normal);
    s.art = {};
    EXPECT_TRUE(Build().empty());  // "pixels" with no art draws nothing rather than a guess
}

TEST_F(PassFixture, HiddenThingsDrawNothing) {
    struct Case {
        const char* what;
        std::function<void(Sprite&, Label&)> hide;
    } cases[] = {
        {"sprite invisible", [](Sprite& s, Label&) { s.SetVisible(false); }},
        {"sprite disabled", [](Sprite& s, Label&) { s.SetEnabled(false); }},
        {"sprite clear", [](Sprite& s, Label&) { s.color = Color::Clear(); }},
        {"parent inactive", [](Sprite& s, Label&) { s.object().parent()->SetActive(false); }},
        {"label disabled", [](Sprite&, Label& l) { l.SetEnabled(false); }},
        {"label empty", [](Sprite&, Label& l) { l.SetText(""); }},
        {"canvas disabled",
         [](Sprite&, Label& l) { l.object().parent()->Get<Canvas>()->SetEnabled(false); }},
    };
    // The sprites hang under a parent of their own so that one case can switch the parent off
    // without touching the label, which lives under the canvas.
    Object& parent = world.CreateObject("Parent");
    for (const auto& c : cases) {
        auto& s = AddSprite(std::string("S-") + c.what, {0, 0}, &parent);
        auto& l = AddLabel(std::string("L-") + c.what, {0, 0});
        l.SetText("hola");
        ASSERT_EQ(Build().size(), 2u) << c.what;
        c.hide(s, l);
        // Exactly one command must be left: the hidden thing is gone and the other one is still
        // drawn. Zero would mean that hiding one had taken the other with it.
        EXPECT_EQ(Build().size(), 1u) << c.what;
        world.Destroy(s.object());
        world.Destroy(l.object());
        // Two cases switch off the parent or the canvas, which outlive the case, so both are
        // switched on again; otherwise the next case would fail its check for two commands. The
        // step runs a frame after the objects are destroyed and before the next pair is added.
        parent.SetActive(true);
        canvas->Get<Canvas>()->SetEnabled(true);
        Step();
    }
}

TEST_F(PassFixture, WorldDrawsByOrderThenSceneOrderAndTheCanvasOnTop) {
    auto& label = AddLabel("Label", {0, 0});
    label.SetText("x");
    label.order = -100;  // canvas orders never mix with world ones
    const int orders[] = {2, 0, 2, 1, 0};
    for (int i = 0; i < 5; ++i) AddSprite("S" + std::to_string(i), {float(i), 0}).order = orders[i];
    Build();
    std::vector<float> xs;
    // UI commands are centred in canvas pixels, not world units, so the label is recorded as -1, a
    // value none of the sprites has.
    for (const auto* c : InDrawOrder()) xs.push_back(c->space == DrawSpace::Ui ? -1 : c->centre.x);
    // Sprites sit at x equal to their index. Order 0 gives 1 and 4, order 1 gives 3, order 2 gives
    // 0 and 2, with ties kept in scene order. The label comes last even though its order of -100
    // is the lowest number.
    EXPECT_EQ(xs, (std::vector<float>{1, 4, 3, 0, 2, -1}));
}

// A part of a layer above the renderer, as the on-screen controls are: the pass knows only its
// name, and draws it through the drawer that layer gave, where it comes in scene order.
class Marker : public Component {
public:
    LD_COMPONENT(Marker)
    std::string_view PartName() const override { return "marker"; }
};

TEST_F(PassFixture, PartsFromAboveDrawThroughTheirDrawerInSceneOrder) {
    AddSprite("Before", {1, 0});
    Object& marked = world.CreateObject("Marked");
    marked.SetLocalPosition({2, 0});
    marked.Add<Marker>();
    AddSprite("After", {3, 0});
    EXPECT_EQ(Build().size(), 2u) << "a part nobody gave a drawer draws nothing";

    // The drawer is matched to the part by the text PartName returns, so the two strings must be
    // equal. It is given after a build has already passed over the marker, and the next build must
    // still pick it up.
    DrawersOf(world).Add(
        "marker", [](DrawList& list, const Object& o, const Component&, const void*) {
            list.AddRect(DrawSpace::World, o.position().xy(), {1, 1}, Color::Red(), 0);
        });
    std::vector<float> xs;
    // This reads the commands as the pass added them, not sorted by order, so 1, 2, 3 shows that
    // the drawer was called at the marker's own place between the two sprites.
    for (const auto& c : Build()) xs.push_back(c.centre.x);
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3}));
    marked.Get<Marker>()->SetEnabled(false);
    EXPECT_EQ(Build().size(), 2u) << "a disabled part is not asked";
}

// The pass keeps the drawable parts it found and walks the objects again only when the scene's
// make-up changes. After each change made between two frames, what it kept must be what a
// walk over the scene as it now is finds, and the frame must show the change.
struct KeptListCase {
    const char* what;
    std::size_t commands;  // what the frame after the change draws
    float viewHeight;      // the camera it finds
    // Naming the fixture with struct declares it ahead of its definition. That is needed because
    // the fixture takes KeptListCase as its parameter type, so neither could otherwise come first.
    std::function<void(struct KeptListFixture&)> change;
};

// At the start three things draw: First, Second and the label Title. The sprite under Hidden, the
// label under Loose and the marker do not, and each is there so that a case can bring it into
// view. The pointers refer to objects the world owns, so after a case destroys one, its pointer
// must not be used again.
struct KeptListFixture : PassFixture, ::testing::WithParamInterface<KeptListCase> {
    Object* parent = nullptr;
    Sprite* first = nullptr;
    Sprite* second = nullptr;
    Object* hidden = nullptr;  // inactive, with a sprite
    Object* spare = nullptr;   // an untagged camera ahead of the main one in scene order
    Object* camera = nullptr;
    Label* label = nullptr;
    Object* marked = nullptr;
    Object* loose = nullptr;  // holds a label, on no canvas

    KeptListFixture() {
        // Creation order is scene order here, so the spare camera has to be made before the main
        // one. Its view height of 7 against 12 tells which of the two the pass chose.
        spare = &world.CreateObject("Spare");
        spare->Add<Camera>().viewHeight = 7;
        parent = &world.CreateObject("Parent");
        first = &AddSprite("First", {1, 0}, parent);
        second = &AddSprite("Second", {2, 0}, parent);
        second->order = -1;
        hidden = &world.CreateObject("Hidden");
        hidden->SetActive(false);
        AddSprite("UnderHidden", {3, 0}, hidden);
        label = &AddLabel("Title", {0, 100});
        label->SetText("hola");
        marked = &world.CreateObject("Marked");
        marked->Add<Marker>();
        loose = &world.CreateObject("Loose");
        AddLabel("Stray", {0, 0}, loose).SetText("fuera");
        camera = &world.CreateObject("Camera");
        camera->SetTag("MainCamera");
        camera->Add<Camera>().viewHeight = 12;
    }

    struct Frame {
        std::vector<DrawCommand> commands;
        WorldCamera camera;
    };
    // Copies the commands and the camera out of the shared list, so a frame taken before a change
    // is still intact after the next build has refilled it.
    Frame Take() {
        const auto cmds = Build();
        return {{cmds.begin(), cmds.end()}, list.camera()};
    }
};

TEST_P(KeptListFixture, AChangeBetweenFramesDrawsAsAFreshWalkWould) {
    const KeptListCase& c = GetParam();
    // This build must come before the change: it makes the pass fill its kept list, which the
    // change could then leave out of date. Without it the build after the change would be the
    // first walk, and a missed refresh would go unnoticed.
    const Frame before = Take();
    ASSERT_EQ(before.commands.size(), 3u);  // two sprites and the label
    c.change(*this);
    const Frame after = Take();
    // A new list has nothing kept, so Refresh has to walk the scene as it stands. It gets the
    // world's own drawers, since which parts can be drawn depends on them. The comparisons below
    // are by position, so the same parts in another order also fail.
    RenderList walked;
    walked.Refresh(world, world.GetSystem<PartDrawers>());
    const RenderList& kept = RenderListOf(world);
    EXPECT_TRUE(std::ranges::equal(kept.parts(), walked.parts()));
    EXPECT_TRUE(std::ranges::equal(kept.cameras(), walked.cameras()));
    // The two lists could agree and both be wrong, so the frame is also checked against the count
    // and view height written by hand in the table.
    EXPECT_EQ(after.commands.size(), c.commands);
    EXPECT_FLOAT_EQ(after.camera.viewHeight, c.viewHeight);
}

// Each count starts from the three commands of the untouched scene, and 12 is the main camera's
// view height. Adding a canvas above the stray label gives 3 + 1 = 4, for example, while disabling
// the fixture's canvas takes Title away and gives 2. The lambdas take auto&, which makes f a
// dependent type, so member templates reached through it need the word template.
const KeptListCase kKeptListCases[] = {
    {"a sprite added to a drawn object", 4, 12, [](auto& f) { f.parent->template Add<Sprite>(); }},
    {"a second sprite on an object", 4, 12,
     [](auto& f) { f.first->object().template Add<Sprite>().color = Color::Red(); }},
    {"an object created with a sprite", 4, 12,
     [](auto& f) {
         f.AddSprite("New", {4, 0});
     }},
    {"a template's clone joined", 5, 12,
     [](auto& f) { f.world.Instantiate(*f.content.template Get<TemplateAsset>("Pair")); }},
    {"a child created under the hidden object", 3, 12,
     [](auto& f) {
         // The count stays at three because the new sprite is under an inactive object, even
         // though the scene's make-up has changed.
         f.AddSprite("New", {4, 0}, f.hidden);
     }},
    {"an object marked for removal", 2, 12, [](auto& f) { f.world.Destroy(f.first->object()); }},
    // Removed, and freed in the quiet frames after (a list still holding them would read freed
    // memory, which the sanitizer builds stop at).
    {"an object removed", 2, 12,
     [](auto& f) {
         f.world.Destroy(f.first->object());
         f.Step(3);
     }},
    {"a parent and its parts removed", 1, 12,
     [](auto& f) {
         // First and Second go with their parent, which leaves only the label: 3 - 2 = 1.
         f.world.Destroy(*f.parent);
         f.Step(3);
     }},
    {"a sprite disabled", 2, 12, [](auto& f) { f.second->SetEnabled(false); }},
    {"a sprite disabled and enabled again", 3, 12,
     [](auto& f) {
         f.second->SetEnabled(false);
         // The frame taken in between makes the pass see the sprite while it is disabled. Without
         // it the two changes would cancel out before the pass looked, and the return of a dropped
         // part would not be tested.
         f.Take();
         f.second->SetEnabled(true);
     }},
    {"a parent deactivated", 1, 12, [](auto& f) { f.parent->SetActive(false); }},
    {"a hidden object shown", 4, 12, [](auto& f) { f.hidden->SetActive(true); }},
    {"a sprite moved under the hidden object", 2, 12,
     [](auto& f) { f.first->object().SetParent(f.hidden); }},
    {"a sprite moved out from under the hidden object", 4, 12,
     [](auto& f) { f.hidden->child(0)->SetParent(nullptr); }},
    {"a label added on the canvas", 4, 12,
     [](auto& f) {
         f.AddLabel("More", {0, -100}).SetText("adios");
     }},
    {"a label moved off the canvas", 2, 12, [](auto& f) { f.label->object().SetParent(f.loose); }},
    {"a canvas given to a label's parent", 4, 12, [](auto& f) { f.loose->template Add<Canvas>(); }},
    {"the canvas disabled", 2, 12,
     [](auto& f) { f.canvas->template Get<Canvas>()->SetEnabled(false); }},
    {"a camera ahead of the main one tagged", 3, 7, [](auto& f) { f.spare->SetTag("MainCamera"); }},
    {"the main camera untagged", 3, WorldCamera{}.viewHeight,
     [](auto& f) { f.camera->SetTag(""); }},
    {"the main camera deactivated", 3, WorldCamera{}.viewHeight,
     [](auto& f) { f.camera->SetActive(false); }},
    {"a drawer given for a part already in the scene", 4, 12,
     [](auto& f) {
         // No object or part is touched here. Giving the drawer is the whole change, and it alone
         // must bring the marker that has been in the scene from the start into the kept list.
         DrawersOf(f.world).Add(
             "marker", [](DrawList& list, const Object& o, const Component&, const void*) {
                 list.AddRect(DrawSpace::World, o.position().xy(), {1, 1}, Color::Red(), 0);
             });
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptListFixture, ::testing::ValuesIn(kKeptListCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the rest become underscores: "a template's clone joined"
                             // turns into a_template_s_clone_joined. Names must be unique within
                             // the suite, so two descriptions may not differ in punctuation alone.
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(PassFixture, MainCameraSetsTheViewWhereverItIsParented) {
    Build();
    EXPECT_EQ(list.camera(), WorldCamera{});  // no camera: the origin, 20 units high
    Object& pivot = world.CreateObject("Pivot");
    pivot.SetLocalPosition({0, 5, -10});
    Object& cam = world.CreateObject("Main Camera", &pivot);
    cam.SetTag("MainCamera");
    cam.SetLocalPosition({1, 2, 0});
    auto& c = cam.Add<Camera>();
    c.viewHeight = 12;
    c.background = Color::Blue();
    Build();
    // The camera's place is the sum of its own and its parent's positions, (0 + 1, 5 + 2), and the
    // pivot's depth of -10 plays no part. After the pivot moves it is (3 + 1, 0 + 2) = (4, 2).
    EXPECT_EQ(list.camera().centre, (Vec2{1, 7}));
    EXPECT_FLOAT_EQ(list.camera().viewHeight, 12);
    EXPECT_EQ(list.background(), Color::Blue());
    pivot.SetLocalPosition({3, 0, 0});  // moving the parent moves the view
    Build();
    EXPECT_EQ(list.camera().centre, (Vec2{4, 2}));
    Object& other = world.CreateObject("Untagged");
    other.Add<Camera>().viewHeight = 99;  // only the tagged camera counts
    Build();
    EXPECT_FLOAT_EQ(list.camera().viewHeight, 12);
}

TEST_F(PassFixture, CanvasElementsLandInReferencePixelsFromTheTopLeft) {
    Object& panel = world.CreateObject("Panel", canvas);
    panel.SetLocalPosition({100, 200});
    panel.SetLocalScale({2, 2, 1});
    auto& label = AddLabel("Title", {10, -20}, &panel);  // canvas (120, 160)
    label.SetText("Hola\r\nmañana");
    label.fontSize = 40;
    label.size = {300, 100};
    label.align = TextAlign::Right;
    label.color = Color::Yellow();
    const auto& cmds = Build();
    ASSERT_EQ(cmds.size(), 1u);
    const auto& t = cmds[0];
    EXPECT_EQ(t.shape, DrawShape::Text);
    EXPECT_EQ(t.space, DrawSpace::Ui);
    // The label's offset is doubled by the panel: x = 100 + 2 * 10 = 120 and y = 200 - 2 * 20 =
    // 160. The canvas has its origin at the centre with y up, while commands count from the top
    // left with y down, so half of 1080 x 1920 is added and y changes sign, giving (660, 800).
    EXPECT_EQ(t.centre, (Vec2{540 + 120, 960 - 160}));
    EXPECT_EQ(t.size, (Vec2{600, 200}));
    // The font grows with the node just as the box does: 40 * 2 = 80.
    EXPECT_FLOAT_EQ(t.style.fontSize, 80);
    EXPECT_EQ(t.style.hAlign, HAlign::Right);
    EXPECT_EQ(t.style.vAlign, VAlign::Middle);
    EXPECT_EQ(t.text, "Hola\r\nmañana");  // the backend breaks the lines
    EXPECT_EQ(t.color, Color::Yellow());
}

TEST_F(PassFixture, ButtonFacesShowPressesAndSwitchedOffButtons) {
    Button& b = AddButton("Play", {0, 0}, {200, 100}, 3);
    b.object().Get<Image>()->color = {0.8f, 0.4f, 1.0f, 1};
    // Returns the colour by value because the next Build refills the list. The fallback for an
    // empty list keeps a failed count from turning into a read past the end.
    auto face = [&] {
        const auto& cmds = Build();
        EXPECT_EQ(cmds.size(), 1u);
        return cmds.empty() ? Color{} : cmds[0].color;
    };
    const Color up = face();
    EXPECT_EQ(up, (Color{0.8f, 0.4f, 1.0f, 1}));
    Down(1, 0.5f, 0.5f);
    // The press only reaches the button when the world runs a frame, so the step has to come
    // between the input and the build. The same holds for the release below.
    Step();
    const Color held = face();
    EXPECT_LT(held.r, up.r);
    EXPECT_FLOAT_EQ(held.a, 1);
    Up(1, 0.5f, 0.5f);
    Step();
    // The colour must match exactly, so the darker shade may exist only in the command; if it were
    // written back to the image, the face would stay dark after the release.
    EXPECT_EQ(face(), up);
    b.interactable = false;
    EXPECT_LT(face().a, 1);
}

TEST_F(PassFixture, SliderDrawsTrackFillAndKnobAtItsValue) {
    auto& s = AddSlider("Volume", {0, 0}, {600, 80}, 0, 4);
    s.SetValueWithoutNotify(1);
    const auto& cmds = Build();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].size.x, 600);  // track
    // The knob's centre travels 240 + 38 .. 840 - 38 (half the dragged knob in from each end).
    EXPECT_FLOAT_EQ(cmds[2].centre.x, 278 + 524 / 4.0f);      // knob a quarter along
    // The track spans 540 - 300 = 240 to 840. Value 1 in a range of 0 to 4 puts the knob at 278 +
    // 131 = 409, so the fill is 409 - 240 = 169 wide.
    EXPECT_FLOAT_EQ(cmds[1].size.x, cmds[2].centre.x - 240);  // fill up to the knob
    s.SetValueWithoutNotify(0);
    EXPECT_EQ(Build().size(), 2u);  // nothing to fill
    // At either end, resting or dragged, the knob stays on the track.
    for (float v : {0.0f, 4.0f})
        for (bool dragged : {false, true}) {
            s.SetValueWithoutNotify(v);
            s.SetDragging(dragged);
            // The knob is taken from the back because its index varies: at value 0 there is no
            // fill and it is the second command, at value 4 the third.
            const auto& knob = Build().back();
            EXPECT_GE(knob.centre.x - knob.size.x / 2, 240 - 1e-3f) << v << dragged;
            EXPECT_LE(knob.centre.x + knob.size.x / 2, 840 + 1e-3f) << v << dragged;
        }
    s.SetDragging(false);
    // The loop ends at value 4 and dragged. Going back to 0 removes the fill, so the three
    // commands expected below are the track, the halo and the knob, in that order.
    s.SetValueWithoutNotify(0);
    s.SetFocused(true);  // the keyboard's slider: a halo under the knob, at the knob
    const auto& focused = Build();
    ASSERT_EQ(focused.size(), 3u);
    EXPECT_GT(focused[1].size.x, focused[2].size.x);
    EXPECT_EQ(focused[1].centre.x, focused[2].centre.x);
    EXPECT_LT(focused[1].color.a, focused[2].color.a);
}

TEST_F(PassFixture, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 50; ++i)
        AddSprite("S" + std::to_string(i), {float(i % 7), 0}).order = i % 3;
    for (int i = 0; i < 5; ++i)
        AddLabel("L" + std::to_string(i), {0, float(i) * 100}).SetText("Go");
    AddButton("B", {0, -500}, {300, 100});
    AddSlider("V", {0, -700}, {600, 80}, 0, 1);
    // Two builds come before the counting so that the kept list and the buffers reach their full
    // size. The later builds reuse that storage, which is why the list belongs to the fixture and
    // is not made anew for each frame.
    Build();
    Build();
    test_support::CountAllocations allocations;
    for (int i = 0; i < 3; ++i) Build();
    EXPECT_EQ(allocations.count(), 0);
}

TEST(PixelArtTest, RowsBecomeAPaletteGrid) {
    const auto art = ParsePixelArt(nlohmann::ordered_json::parse(R"({
        "palette": {"a": "#ff0000", "b": "#00ff0080"},
        "rows": [".ab", "b a"]})"),
                                   "sprites/x.json", "x");
    // Cells run row by row, so the two rows of three become indexes 0 to 5. Both '.' and a space
    // mean transparent, while a is palette entry 0 and b is entry 1, which gives: transparent, 0,
    // 1, 1, transparent, 0.
    const PixelGrid& g = *art->grid;
    EXPECT_EQ(g.width, 3);
    EXPECT_EQ(g.height, 2);
    ASSERT_EQ(g.palette.size(), 2u);
    EXPECT_EQ(g.palette[0], Color::Red());
    // The last two hex digits are the alpha: 80 is 128 out of 255, about 0.502.
    EXPECT_NEAR(g.palette[1].a, 128.0f / 255, 1e-6);
    ASSERT_TRUE(g.valid());
    // Transparent cells point past the palette.
    EXPECT_GE(g.cells[0], g.palette.size());
    EXPECT_EQ(g.cells[1], 0);
    EXPECT_EQ(g.cells[2], 1);
    EXPECT_EQ(g.cells[3], 1);
    EXPECT_GE(g.cells[4], g.palette.size());
    EXPECT_EQ(g.cells[5], 0);
}

TEST(PixelArtTest, BadArtIsRefusedWithTheFileAndTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"rows": ["a"]})", "needs a \"palette\""},
        {R"({"palette": {"a": "#fff"}, "rows": ["a"]})", "palette \"a\""},
        {R"({"palette": {"ab": "red"}, "rows": ["a"]})", "must be one character"},
        {R"({"palette": {".": "red"}, "rows": ["a"]})", "must be one character"},
        {R"({"palette": {"a": "red"}, "rows": []})", "non-empty \"rows\""},
        {R"({"palette": {"a": "red"}, "rows": ["aa", "a"]})", "row 1 is 1 wide, row 0 is 2"},
        {R"({"palette": {"a": "red"}, "rows": ["ax"]})", "row 0: 'x' is not in the palette"},
        {R"({"palette": {"a": "red"}, "rows": [3]})", "row 0 is not text"},
        {R"({"palette": {"a": "red"}, "rows": [""]})", "rows are empty"},
        {R"([1])", "must be an object"},
    };
    for (const auto& c : cases) {
        try {
            ParsePixelArt(nlohmann::ordered_json::parse(c.json), "sprites/bad.json", "bad");
            // Reached only if the parser accepted the bad art, and it prints the JSON to show
            // which case that was. Only LoadError is caught, so an exception of another type ends
            // the test as a failure.
            ADD_FAILURE() << c.json;
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("sprites/bad.json: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

TEST_F(UiFixture, ScenesNameABadShapeModeOrAlign) {
    struct Case {
        const char* scene;
        const char* reason;
    } cases[] = {
        {"bad_shape", "Thing: Sprite: field \"shape\": \"hexagon\" is not one of \"rect\""},
        {"bad_mode",
         "Thing: Sprite: field \"mode\": \"ghost\" is not one of \"normal\", "
         "\"silhouette\""},
        {"bad_align", "Canvas/Text: Label: field \"align\": \"middle\" is not one of"},
        {"bad_art", "Thing: Sprite: field \"art\": "},
    };
    for (const auto& c : cases) {
        try {
            world.LoadSceneNow(c.scene);
            ADD_FAILURE() << c.scene;
        } catch (const LoadError& e) {
            // The expected text is matched as a part of the message, so a reason may stop early,
            // as bad_art does after the field's name. Each one opens with the path of the object,
            // such as Canvas/Text for a nested one, then the component and the field, so a mistake
            // in a scene can be found from the message alone.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
