#include "platform/render/RenderPass.h"

#include <cmath>
#include <numbers>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Particles.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace platform {

namespace {

// A held button darkens so the player sees the press; a switched-off one fades.
constexpr float kPressedShade = 0.75f;
constexpr float kDisabledAlpha = 0.45f;

Vec2 Abs(Vec2 v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// `camera`: the scene's main camera, or null.
void SetCamera(const Object* camera, DrawList& list) {
    WorldCamera cam;
    Color background{0.035f, 0.039f, 0.078f, 1};
    if (const Object* o = camera) {
        if (const auto* c = o->Get<Camera>(); c && c->enabled()) {
            cam.centre = o->position().xy();
            if (c->viewHeight > 0) cam.viewHeight = c->viewHeight;
            background = c->background;
        }
    }
    list.SetCamera(cam);
    list.SetBackground(background);
}

void AddTriangle(DrawList& list, const Sprite& s, Vec2 centre, Vec2 size, float rotation) {
    // Pointing up from the base; turned about the object's pivot, not the centroid.
    const Vec2 corners[3] = {
        {-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {0, size.y / 2}};
    Vec2 p[3];
    for (int i = 0; i < 3; ++i) {
        const Vec2 r = Rotate(corners[i], rotation);
        p[i] = {centre.x + r.x, centre.y + r.y};
    }
    list.AddTriangle(DrawSpace::World, p[0], p[1], p[2], s.color, s.order);
}

void AddSprite(DrawList& list, const Object& o, const Sprite& s) {
    if (!s.visible() || s.color.a <= 0) return;
    const Vec3 scale = o.lossyScale();
    const Vec2 size = Abs(Mul(s.size, {scale.x, scale.y}));
    const Vec2 centre = o.position().xy();
    const float rotation = o.localRotation();
    const float unit = std::fabs(scale.x);  // strokes and corners follow the width
    constexpr auto W = DrawSpace::World;
    switch (s.shape) {
        case SpriteShape::Rect:
            list.AddRect(W, centre, size, s.color, s.order).Rotated(rotation);
            break;
        case SpriteShape::RoundRect:
            list.AddRoundRect(W, centre, size, s.radius * unit, s.color, s.order).Rotated(rotation);
            break;
        case SpriteShape::Circle:
            list.AddEllipse(W, centre, size, s.color, s.order).Rotated(rotation);
            break;
        case SpriteShape::Triangle:
            AddTriangle(list, s, centre, size, rotation);
            break;
        case SpriteShape::Outline:
            list.AddOutline(W, centre, size, s.thickness * unit, s.color, s.order)
                .Rotated(rotation);
            break;
        case SpriteShape::Pixels:
            if (!s.art) return;
            list.AddPixels(W, centre, size, s.art->grid, s.color, s.order).Rotated(rotation).flat =
                s.mode() == DrawMode::Silhouette;
            break;
    }
}

// Live particles in world space, at the order of the emitter's own sprite (a trail sits with
// the character it follows), else 0.
void AddParticles(DrawList& list, const Object& o, const Particles& p) {
    const auto* sprite = o.Get<Sprite>();
    const int order = sprite ? sprite->order : 0;
    for (const Particle& q : p.live()) {
        if (q.color.a <= 0 || q.size <= 0) continue;
        if (q.shape == ParticleShape::Circle)
            list.AddEllipse(DrawSpace::World, q.position, {q.size, q.size}, q.color, order);
        else
            list.AddRect(DrawSpace::World, q.position, {q.size, q.size}, q.color, order);
    }
}

Color ButtonShade(const Object& o, Color c) {
    const auto* b = static_cast<const Button*>(o.GetPart("button"));
    if (!b) return c;
    if (!b->interactable) return {c.r, c.g, c.b, c.a * kDisabledAlpha};
    if (b->pressed()) return {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
    return c;
}

void AddImage(DrawList& list, const Object& o, const Image& img, const CanvasPlacement& at) {
    const Color color = ButtonShade(o, img.color);
    if (color.a <= 0) return;
    const Vec2 centre = CanvasToDrawSpace(at.position);
    const Vec2 size = Mul(img.size, at.scale);
    constexpr auto U = DrawSpace::Ui;
    switch (img.shape) {
        case ImageShape::Rect:
            list.AddRect(U, centre, size, color, img.order).Rotated(at.rotation);
            break;
        case ImageShape::RoundRect:
            list.AddRoundRect(U, centre, size, img.radius * at.scale.x, color, img.order)
                .Rotated(at.rotation);
            break;
        case ImageShape::Circle:
            list.AddEllipse(U, centre, size, color, img.order).Rotated(at.rotation);
            break;
    }
}

HAlign ToHAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left:
            return HAlign::Left;
        case TextAlign::Right:
            return HAlign::Right;
        case TextAlign::Center:
            break;
    }
    return HAlign::Center;
}

void AddLabel(DrawList& list, const Label& label, const CanvasPlacement& at) {
    if (label.text.empty() || label.color.a <= 0) return;
    TextStyle style;
    style.fontSize = label.fontSize * at.scale.y;
    style.hAlign = ToHAlign(label.align);
    style.vAlign = VAlign::Middle;
    style.wrap = label.wrap;
    list.AddText(DrawSpace::Ui, label.text, CanvasToDrawSpace(at.position),
                 Mul(label.size, at.scale), style, label.color, label.order)
        .Rotated(at.rotation);
}

// A track, the part of it up to the knob, and the knob on top, inside the track's ends.
void AddSlider(DrawList& list, const Slider& s, const CanvasPlacement& at) {
    const Vec2 size = Mul(s.size, at.scale);
    const Vec2 centre = CanvasToDrawSpace(at.position);
    const float trackH = size.y * 0.3f;
    const float left = centre.x - size.x / 2;
    const auto travel = Slider::KnobTravel({centre, size});
    const float knobX = travel.left + (travel.right - travel.left) * s.Fraction();
    const float filled = knobX - left;
    Color fill = s.color;
    if (!s.interactable) fill.a *= kDisabledAlpha;
    constexpr auto U = DrawSpace::Ui;
    list.AddRoundRect(U, centre, {size.x, trackH}, trackH / 2, s.trackColor, s.order);
    if (s.Fraction() > 0)
        list.AddRoundRect(U, {left + filled / 2, centre.y}, {filled, trackH}, trackH / 2, fill,
                          s.order);
    const float knob = size.y * (s.dragging() ? Slider::kDraggedKnobShare : Slider::kKnobShare);
    // The keyboard's slider: a soft halo round the knob, in the knob's own colour.
    if (s.focused()) {
        Color halo = fill;
        halo.a *= 0.35f;
        const float ring = size.y * 1.25f;
        list.AddEllipse(U, {knobX, centre.y}, {ring, ring}, halo, s.order);
    }
    list.AddEllipse(U, {knobX, centre.y}, {knob, knob}, fill, s.order);
}

// The keyboard's and the controller's button: a ring round its hit box, bright inside and dark
// outside, so it reads on light buttons and dark screens alike, above the button's own face.
void AddFocusRing(DrawList& list, const Object& o, const Button& b, const CanvasPlacement& at) {
    constexpr float kGap = 14, kBright = 10, kDark = 5;
    constexpr Color kRing{1.0f, 0.85f, 0.1f, 1.0f}, kEdge{0.04f, 0.05f, 0.16f, 1.0f};
    int order = 0;
    if (const auto* img = o.Get<Image>())
        order = img->order;
    else if (const auto* label = o.Get<Label>())
        order = label->order;
    const Vec2 centre = CanvasToDrawSpace(at.position);
    const Vec2 box = Mul(b.HitSize(), at.scale);
    constexpr auto U = DrawSpace::Ui;
    const Vec2 inner{box.x + 2 * kGap, box.y + 2 * kGap};
    list.AddOutline(U, centre, {inner.x + 2 * kBright, inner.y + 2 * kBright}, kBright, kRing,
                    order + 2);
    list.AddOutline(U, centre, {inner.x + 2 * (kBright + kDark), inner.y + 2 * (kBright + kDark)},
                    kDark, kEdge, order + 2);
}

// The engine part a component is, by its script-mode name: one virtual call where a chain of
// dynamic_casts would try every drawable type on every component of every object.
void AddPart(DrawList& list, const Object& o, const Component& c) {
    const std::string_view part = c.PartName();
    if (part.empty()) return;  // a game component draws nothing itself
    if (part == "sprite") return AddSprite(list, o, static_cast<const Sprite&>(c));
    if (part == "particles") return AddParticles(list, o, static_cast<const Particles&>(c));
    const bool image = part == "image", label = part == "label", slider = part == "slider";
    const auto* button = part == "button" ? static_cast<const Button*>(&c) : nullptr;
    if (button && !button->focused()) return;
    if (!image && !label && !slider && !button) return;
    const auto at = PlaceOnCanvas(o);
    if (!at) return;
    if (image) AddImage(list, o, static_cast<const Image&>(c), *at);
    if (label) AddLabel(list, static_cast<const Label&>(c), *at);
    if (slider) AddSlider(list, static_cast<const Slider&>(c), *at);
    if (button) AddFocusRing(list, o, *button, *at);
}

}  // namespace

void BuildDrawList(World& world, DrawList& list) {
    list.Clear();
    // The camera is found on the way, as World::MainCamera finds it (the first active object
    // so tagged), rather than by a second pass over every object's tag.
    const Object* camera = nullptr;
    for (const auto& obj : world.objects()) {
        const bool active = obj->activeInHierarchy();
        if (!camera && active && obj->tag() == "MainCamera") camera = obj.get();
        if (obj->pendingDestroy() || !active) continue;
        for (const auto& c : obj->components())
            if (c->enabled()) AddPart(list, *obj, *c);
    }
    SetCamera(camera, list);
}

}  // namespace platform
