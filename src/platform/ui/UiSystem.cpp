#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Slider.h"

namespace platform {

// Names of different length are never equal, since both ends are given to std::equal. The casts
// matter because std::tolower is undefined for a negative char.
bool SameKey(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

namespace {

// A button is as high as what it shows: its Image's order, else its Label's.
int ButtonOrder(const Button& b) {
    if (const auto* img = b.object().Get<Image>()) return img->order;
    if (const auto* label = b.object().Get<Label>()) return label->order;
    return 0;
}

// Left steps a focused slider down, Right up; other keys do not step.
int StepDirection(std::string_view key) {
    if (SameKey(key, "Right")) return 1;
    if (SameKey(key, "Left")) return -1;
    return 0;
}

bool TakesKeys(const Slider& s, const Modal* layer) {
    return s.Reachable() && PlaceOnCanvas(s.object()).has_value() &&
           (!layer || layer->Holds(s.object()));
}

std::optional<CanvasRect> RectOf(const Object& o, Vec2 size) {
    auto place = PlaceOnCanvas(o);
    if (!place) return std::nullopt;
    return CanvasRect{place->position, place->Scaled(size)};
}

// Keys that press the focused button.
bool ConfirmKey(std::string_view key) {
    return SameKey(key, "Return") || SameKey(key, "Space");
}

// Controls whose centres are this close in height read as one row (canvas pixels).
constexpr float kRowTolerance = 40;

}  // namespace

const Modal* UiSystem::InputLayer(const World& world) const {
    const Modal* top = nullptr;
    // Later in scene order wins ties, as for controls.
    world.ForEach<Modal>([&](const Modal& m) {
        if (m.Up() && (!top || m.order >= top->order)) top = &m;
    });
    return top;
}

bool UiSystem::Admits(const Modal* layer, const Object& o) {
    return !layer || layer->Holds(o);
}

UiSystem::Hit UiSystem::ControlAt(const World& world, Vec2 p) const {
    Hit best;
    int bestOrder = 0;
    bool bestReachable = false;
    const Modal* layer = InputLayer(world);
    // Later in scene order wins ties, so a plain forward scan keeps the last of equal orders.
    for (const auto& obj : world.objects()) {
        if (obj->pendingDestroy() || !obj->activeInHierarchy() || !Admits(layer, *obj)) continue;
        for (const auto& c : obj->components()) {
            Hit h;
            int order = 0;
            std::optional<CanvasRect> rect;
            bool reachable = false;
            if (auto* b = dynamic_cast<Button*>(c.get())) {
                if (!b->Present()) continue;
                rect = RectOf(*obj, b->HitSize());
                h.button = b;
                order = ButtonOrder(*b);
                reachable = b->Reachable();
            } else if (auto* s = dynamic_cast<Slider*>(c.get())) {
                if (!s->Present()) continue;
                rect = RectOf(*obj, s->size);
                if (rect) rect = s->HitRect(*rect);
                h.slider = s;
                order = s->order;
                reachable = s->Reachable();
            } else {
                continue;
            }
            if (!rect || !rect->Contains(p)) continue;
            if (best && order < bestOrder) continue;
            h.rect = *rect;
            best = h;
            bestOrder = order;
            bestReachable = reachable;
        }
    }
    // A non-interactable control on top swallows the touch.
    return bestReachable ? best : Hit{};
}

void UiSystem::Input(World& world) {
    focusChecked_ = false;  // the scene played on since the last frame's input
    // A bound call may queue more input; index, and copy each event out, rather than iterate.
    auto& queue = world.input();
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const InputEvent e = queue[i];
        Route(world, e);
    }
    DropLostFocus(world);
    RepeatHeldStep(world);
}

void UiSystem::SceneUnloading(World&) {
    // The scene's controls are going away with their presses; persistent ones forget theirs.
    for (auto& f : fingers_)
        if (f.button) f.button->Drop();
    for (auto& k : keys_)
        if (k.button) k.button->Drop();
    fingers_.clear();
    keys_.clear();
    Focus(nullptr, nullptr);
    stepping_.reset();
}

void UiSystem::Route(World& world, const InputEvent& e) {
    using T = InputEvent::Type;
    focusChecked_ = false;  // routed outside a frame's input, the scene may have changed
    switch (e.type) {
        case T::PointerDown:
            PointerDown(world, e);
            break;
        case T::PointerMove:
            PointerMove(world, e);
            break;
        case T::PointerUp:
            PointerUp(world, e);
            break;
        case T::KeyDown:
            KeyDown(world, e);
            break;
        case T::KeyUp:
            KeyUp(world, e);
            break;
        case T::FocusLost:
            LoseFocus(world);
            break;
    }
}

void UiSystem::Drag(Slider& s, Vec2 p) const {
    if (!s.Reachable()) return;
    auto rect = RectOf(s.object(), s.size);
    if (!rect) return;
    s.SetValue(s.ValueAt(p.x, *rect));
}

void UiSystem::PointerDown(World& world, const InputEvent& e) {
    // A down on a finger that is still held means its up was lost: end that press unclicked.
    EndFinger(world, e.finger, std::nullopt);
    const Vec2 p = PointerToCanvas(e.x, e.y);
    const Hit hit = ControlAt(world, p);
    if (!hit) return;
    FingerHold hold{e.finger, MakeRef(hit.button), MakeRef(hit.slider)};
    fingers_.push_back(hold);
    if (hit.button) {
        hit.button->Press();
    } else {
        Focus(nullptr, hit.slider);
        hit.slider->SetDragging(true);
        Drag(*hit.slider, p);
    }
}

void UiSystem::PointerMove(World& world, const InputEvent& e) {
    for (auto& f : fingers_)
        if (f.finger == e.finger && f.slider && Admits(InputLayer(world), f.slider->object()))
            Drag(*f.slider, PointerToCanvas(e.x, e.y));
}

void UiSystem::PointerUp(World& world, const InputEvent& e) {
    EndFinger(world, e.finger, PointerToCanvas(e.x, e.y));
}

void UiSystem::EndFinger(World& world, int finger, std::optional<Vec2> at) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const FingerHold& f) { return f.finger == finger; });
    if (it == fingers_.end()) return;
    const FingerHold hold = *it;
    fingers_.erase(it);
    const Modal* layer = InputLayer(world);
    if (Slider* s = hold.slider.get()) {
        if (at && Admits(layer, s->object())) Drag(*s, *at);
        s->SetDragging(false);
    }
    if (Button* b = hold.button.get()) {
        if (!b->Reachable() || !Admits(layer, b->object())) return b->Drop();
        b->Release(at && ControlAt(world, *at).button == b);
    }
}

void UiSystem::KeyDown(World& world, const InputEvent& e) {
    for (const auto& k : keys_)
        if (SameKey(k.key, e.key)) return;  // a held key repeating
    if (stepping_ && SameKey(stepping_->key, e.key)) return;
    if (ConfirmKey(e.key) && PressFocused(world, e.key)) return;
    // A key bound to a button is the button's, whatever has the focus.
    if (Button* best = ButtonForKey(world, e.key)) {
        keys_.push_back({e.key, MakeRef(best)});
        best->Press();
        return;
    }
    NavigationKeyDown(world, e.key);
}

bool UiSystem::PressFocused(World& world, std::string_view key) {
    DropLostFocus(world);  // a dialogue may have come up over it since
    Button* b = focus_.button.get();
    if (!b || !b->Reachable()) return false;
    keys_.push_back({std::string(key), MakeRef(b)});
    b->Press();
    return true;
}

bool UiSystem::NavigationKeyDown(World& world, std::string_view key) {
    const bool back = SameKey(key, "Up"), on = SameKey(key, "Down") || SameKey(key, "Tab");
    const int direction = StepDirection(key);
    if (!back && !on && direction == 0) return false;
    DropLostFocus(world);  // the frame's play or an earlier event may have covered it since
    if (back || on) return MoveFocus(world, back ? -1 : 1);
    if (Slider* s = focus_.slider.get()) {
        StepSlider(world, *s, key, direction);
        return true;
    }
    if (focus_.button) return MoveInRow(world, direction);
    // Nothing focused: a screen's first slider answers the arrows at once.
    for (const Control& c : FocusOrder(world)) {
        if (!c.slider) continue;
        Focus(nullptr, c.slider);
        StepSlider(world, *c.slider, key, direction);
        return true;
    }
    return MoveFocus(world, 1);
}

void UiSystem::StepSlider(World& world, Slider& s, std::string_view key, int direction) {
    s.StepBy(direction);
    stepping_ = StepHold{std::string(key), direction, world.clock().RealTime() + kRepeatDelay};
}

std::vector<UiSystem::Control> UiSystem::FocusOrder(const World& world) const {
    std::vector<Control> order;
    for (const auto& obj : world.objects()) {
        if (obj->pendingDestroy() || !obj->activeInHierarchy()) continue;
        for (const auto& c : obj->components()) {
            Control control;
            if (auto* b = dynamic_cast<Button*>(c.get()))
                control.button = b;
            else if (auto* s = dynamic_cast<Slider*>(c.get()))
                control.slider = s;
            else
                continue;
            const auto place = PlaceOnCanvas(*obj);
            if (!place) continue;
            control.centre = place->position;
            if (Focusable(world, control)) order.push_back(control);
        }
    }
    // Reading order: rows from the top, each from the left; scene order among equals.
    std::stable_sort(order.begin(), order.end(), [](const Control& a, const Control& b) {
        if (std::abs(a.centre.y - b.centre.y) > kRowTolerance) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return order;
}

// Reachable, with something to hit, and on top where it stands: what a finger can press.
bool UiSystem::Focusable(const World& world, const Control& c) const {
    if (c.button) {
        const Button& b = *c.button;
        if (!b.focusable || !b.Reachable()) return false;
        // One that calls nothing only keeps taps off what is below it (a dialogue's dim).
        if (b.onDown.empty() && b.onUp.empty() && b.onClick.empty()) return false;
        const Vec2 size = b.HitSize();
        if (size.x <= 0 || size.y <= 0) return false;
        return ControlAt(world, c.centre).button == &b;
    }
    return c.slider && TakesKeys(*c.slider, InputLayer(world)) &&
           ControlAt(world, c.centre).slider == c.slider;
}

void UiSystem::DropLostFocus(const World& world) {
    if (!focus_ || focusChecked_) return;
    Control c{focus_.button.get(), focus_.slider.get(), {}};
    const Object* o = c.button ? &c.button->object() : c.slider ? &c.slider->object() : nullptr;
    const auto place = o ? PlaceOnCanvas(*o) : std::nullopt;
    if (place) c.centre = place->position;
    if (!place || !Focusable(world, c)) Focus(nullptr, nullptr);
    focusChecked_ = true;
}

// Next (+1) or previous (-1) control in reading order after the focused one, wrapping; from
// no focus, the first (or the last).
bool UiSystem::MoveFocus(World& world, int direction) {
    const std::vector<Control> order = FocusOrder(world);
    if (order.empty()) {
        Focus(nullptr, nullptr);
        return false;
    }
    const auto at = std::find_if(order.begin(), order.end(), [&](const Control& c) {
        return (c.button && c.button == focus_.button.get()) ||
               (c.slider && c.slider == focus_.slider.get());
    });
    const int n = static_cast<int>(order.size());
    int i = direction > 0 ? 0 : n - 1;
    if (at != order.end()) i = (static_cast<int>(at - order.begin()) + direction + n) % n;
    const Control& next = order[static_cast<std::size_t>(i)];
    FocusFromOrder(next);
    return true;
}

// The nearest control of the focused one's row on that side; none there: the focus stays.
bool UiSystem::MoveInRow(World& world, int direction) {
    const std::vector<Control> order = FocusOrder(world);
    const auto at = std::find_if(order.begin(), order.end(), [&](const Control& c) {
        return c.button && c.button == focus_.button.get();
    });
    if (at == order.end()) return false;
    const Control* best = nullptr;
    for (const Control& c : order) {
        if (&c == &*at || std::abs(c.centre.y - at->centre.y) > kRowTolerance) continue;
        const float dx = (c.centre.x - at->centre.x) * static_cast<float>(direction);
        if (dx <= 0) continue;
        if (!best || dx < (best->centre.x - at->centre.x) * static_cast<float>(direction))
            best = &c;
    }
    if (best) FocusFromOrder(*best);
    return true;
}

// A control of FocusOrder passed the very test DropLostFocus makes, against the scene as it is.
void UiSystem::FocusFromOrder(const Control& c) {
    Focus(c.button, c.slider);
    focusChecked_ = true;
}

void UiSystem::Focus(Button* b, Slider* s) {
    focusChecked_ = false;
    if (Slider* old = focus_.slider.get()) old->SetFocused(false);
    if (Button* old = focus_.button.get()) old->SetFocused(false);
    focus_.button = MakeRef(b);
    focus_.slider = MakeRef(s);
    if (s) s->SetFocused(true);
    if (b) b->SetFocused(true);
    stepping_.reset();
}

void UiSystem::RepeatHeldStep(World& world) {
    if (!stepping_) return;
    Slider* s = focus_.slider.get();
    if (!s || !TakesKeys(*s, InputLayer(world))) {
        stepping_.reset();
        return;
    }
    const double now = world.clock().RealTime();
    if (now < stepping_->next) return;
    stepping_->next = now + kRepeatEvery;
    s->StepBy(stepping_->direction);
}

Button* UiSystem::ButtonForKey(const World& world, std::string_view key, bool focusLoss) const {
    Button* best = nullptr;
    int bestOrder = 0;
    const Modal* layer = InputLayer(world);
    for (const auto& obj : world.objects()) {
        if (obj->pendingDestroy() || !obj->activeInHierarchy() || !Admits(layer, *obj)) continue;
        for (const auto& c : obj->components()) {
            auto* b = dynamic_cast<Button*>(c.get());
            if (!b || !(focusLoss ? b->ReachableOnFocusLoss() : b->Reachable())) continue;
            const bool bound = std::any_of(b->keys.begin(), b->keys.end(),
                                           [&](const std::string& k) { return SameKey(k, key); });
            if (!bound || !PlaceOnCanvas(*obj)) continue;  // a hidden canvas takes no keys
            const int order = ButtonOrder(*b);
            if (best && order < bestOrder) continue;
            best = b;
            bestOrder = order;
        }
    }
    return best;
}

void UiSystem::KeyUp(World& world, const InputEvent& e) {
    if (stepping_ && SameKey(stepping_->key, e.key)) stepping_.reset();
    auto it = std::find_if(keys_.begin(), keys_.end(),
                           [&](const KeyHold& k) { return SameKey(k.key, e.key); });
    if (it == keys_.end()) return;
    const Ref<Button> button = it->button;
    keys_.erase(it);
    Button* b = button.get();
    if (!b) return;
    if (b->Reachable() && Admits(InputLayer(world), b->object()))
        b->Release(true);
    else
        b->Drop();
}

void UiSystem::LoseFocus(World& world) {
    ReleaseAll(InputLayer(world));
    // The player is gone; a control bound to focus loss (a pause button) acts at once, quietly.
    if (Button* b = ButtonForKey(world, kFocusLostKey, /*focusLoss=*/true)) {
        b->Press(false);
        b->Release(true);
    }
}

void UiSystem::ReleaseAll(const Modal* layer) {
    stepping_.reset();
    auto fingers = std::move(fingers_);
    auto keys = std::move(keys_);
    fingers_.clear();
    keys_.clear();
    const auto release = [layer](Button& b) {
        b.Reachable() && Admits(layer, b.object()) ? b.Release(false) : b.Drop();
    };
    for (auto& f : fingers) {
        if (Slider* s = f.slider.get()) s->SetDragging(false);
        if (Button* b = f.button.get()) release(*b);
    }
    for (auto& k : keys)
        if (Button* b = k.button.get()) release(*b);
}

}  // namespace platform
