/*
 * Holds the parts of the row machinery that need no generator type: field declarations, moving and
 * clearing rows, the choice of replacement pieces and the test for a free lane. The RowOps
 * templates call these with a generator's state, and nothing is kept here between calls. A row is
 * cloned, perhaps stretched, and perhaps given a special obstacle through ChooseExchange;
 * FreeSlide comes in later, when the character approaches that obstacle.
 */
#include "field/RowField.h"

#include <cmath>
#include <vector>

#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/physics/Collider.h"

namespace game::rows {

void RowState::DescribeRows(platform::Fields& f, std::size_t templates, Regeneration habilitado) {
    f.ref("NextLvlAt", NextLvlAt).required().ref("LvlManager", LvlManager).required();
    f.ref("DestroyerScript", DestroyerScript).required();
    f.ref("Obstaculos", Obstaculos).minCount(templates).required();
    f.ref("SpeedUp", SpeedUp).required();
    f.value("InitialSpeed", InitialSpeed).value("ActualSpeed", ActualSpeed);
    if (habilitado == Regeneration::SceneSet)
        f.value("Habilitado", Habilitado);
    else
        f.state("Habilitado", Habilitado);
    f.value("DefaultFrom", DefaultFrom).value("DefaultTo", DefaultTo);
    f.state("Transicion", Transicion).state("RandomObstacle", RandomObstacle);
    f.state("FromObst", FromObst).state("ToObst", ToObst).state("ContInhab", ContInhab);
    f.state("Dificultad", Dificultad).state("DefaultY", DefaultY).state("MoveSpeed", MoveSpeed);
    f.state("Primeros", Primeros).state("ActualObstacle", ActualObstacle);
}

void StretchRowState::DescribeRows(platform::Fields& f, std::size_t templates,
                                   Regeneration habilitado) {
    // The base fields are declared first, so a generator calls only the DescribeRows of the state
    // it derives from.
    RowState::DescribeRows(f, templates, habilitado);
    f.state("RndScale", RndScale).state("Childs", Childs).state("SumScale", SumScale);
    f.state("ActualChild", ActualChild);
}

void SpecialRowState::DescribeRows(platform::Fields& f, std::size_t templates,
                                   Regeneration habilitado) {
    StretchRowState::DescribeRows(f, templates, habilitado);
    f.ref("SlideHint", SlideHint);
    f.state("ActualMoveObstacle", ActualMoveObstacle).state("MinRnd", MinRnd);
    f.state("MaxRnd", MaxRnd).state("ProbSpecialObst", ProbSpecialObst);
}

void MoveDown(Rows& rows, float step) {
    for (auto& row : rows)
        if (row) row->Translate({0, -step, 0});
}

void DestroyAll(platform::World& world, Rows& rows) {
    // The handles stay in their slots, which the generator's next build overwrites.
    for (auto& row : rows)
        if (row) world.Destroy(*row);
}

platform::Object& CloneAt(platform::World& world, const platform::Asset<platform::TemplateAsset>& t,
                          float y) {
    platform::Object& row = world.Instantiate(*t.ptr);
    row.Teleport({row.position().x, y, 0});
    return row;
}

void SetBurst(LevelManager& lvl, bool on) {
    // The pulse is skipped without a sprite or an animator, and the stage change goes on.
    if (!lvl.MapSprite) return;
    if (auto* burst = lvl.MapSprite->object().Get<platform::Animator>())
        burst->SetBool("Burst", on);
}

void SetGoalText(platform::World& world, platform::Label& label, int next, const GoalTexts& t) {
    auto& prefs = world.prefs();
    const bool en = prefs.GetInt(progress::kLanguage) == 0;
    const bool open = prefs.GetInt(progress::LevelKey(next, progress::LevelSuffix::Unlocked)) == 1;
    if (en)
        label.SetText(open ? t.englishUnlocked : t.english);
    else
        label.SetText(open ? t.spanishUnlocked : t.spanish);
}

Exchange ChooseExchange(platform::World& world, int drawn, std::string_view rowName) {
    if (drawn <= 2) {
        if (rowName == "Obstaculo 1(Clone)") {
            // The upper bound is exclusive, so k is 1 or 2: piece 1 gives way to template 8, piece
            // 2 to template 9.
            const int k = world.random().Range(1, 3);
            return {k, k == 1 ? 8u : 9u, -0.164f};
        }
        if (rowName == "Obstaculo 2(Clone)") return {1, 9, -0.147f};
        // Any other name among the normal rows ends here, so renaming a template changes its
        // exchange without an error.
        return {1, 8, -4.86f};
    }
    // With piece -1 the caller swaps the whole row and places the special at the row's own
    // position, so localX goes unused.
    if (rowName == "Obstaculo 1_3(Clone)") return {-1, 10};
    if (rowName == "Obstaculo 2_3(Clone)") return {-1, 7};
    return {-1, 6};
}

void Lift(platform::Object& o, float dy) {
    const platform::Vec3 p = o.position();
    o.SetPosition({p.x, p.y + dy, 0});
}

namespace {

constexpr float kLane = 3;  // one slide of a moving piece, one lane
constexpr int kFold = 3;    // "Move" 3: neither lane is free, the piece folds away in place

struct Span {
    float left, right, bottom, top;
};

// The solid boxes under `o` that kill the character, leaving out `skip` and what is under it.
void SolidSpans(const platform::Object& o, const platform::Object* skip, std::vector<Span>& out) {
    // Returning before the recursion leaves out the whole subtree of `skip`, not just its own box.
    if (&o == skip) return;
    if (o.tag() == "Obstaculo" || o.tag() == "EndObstacle")
        if (const auto* c = o.Get<platform::Collider>(); c && !c->trigger) {
            const auto p = o.position();
            const auto s = o.lossyScale();
            // A mirrored object has a negative scale, so the half extents take absolute values:
            // size 2 at scale -3 gives 3. The offset below keeps its sign, which puts the box on
            // the mirrored side.
            const float w = std::fabs(c->size.x * s.x) / 2, h = std::fabs(c->size.y * s.y) / 2;
            const float x = p.x + c->offset.x * s.x, y = p.y + c->offset.y * s.y;
            out.push_back({x - w, x + w, y - h, y + h});
        }
    // Children are searched even when the object itself adds no box, since the tag may sit only on
    // the pieces.
    for (const platform::Object* child : o.children()) SolidSpans(*child, skip, out);
}

}  // namespace

int FreeSlide(const platform::Object& special, const platform::Object& mover, int drawn) {
    // A piece-sized special hangs in its row; a whole-row special is the row.
    const platform::Object& row = special.parent() ? *special.parent() : special;
    std::vector<Span> others, self;
    SolidSpans(row, &mover, others);
    SolidSpans(mover, nullptr, self);
    // Without a solid box of its own the mover can't collide, so the drawn move stands.
    if (self.empty()) return drawn;
    // Only the first box found counts, the mover's own before those of its children.
    const Span m = self.front();
    auto taken = [&](int move) {
        const float dx = move == 1 ? -kLane : kLane;
        // The slide is sideways, so only x is shifted. A mover spanning -1 to 1 that goes right
        // would span 2 to 4: a piece from 3.5 to 5 at the same height blocks it, while one
        // starting at exactly 4 only touches and doesn't.
        for (const Span& s : others)
            if (s.left < m.right + dx && m.left + dx < s.right && s.bottom < m.top &&
                m.bottom < s.top)
                return true;
        return false;
    };
    const int other = drawn == 1 ? 2 : 1;
    // The drawn side wins whenever it is free; the other is tested only after that fails.
    if (!taken(drawn)) return drawn;
    return taken(other) ? kFold : other;
}

}  // namespace game::rows
