/*
 * Holds the row steps that need no generator type; the RowOps templates call them with the
 * generator's own rows and objects. Row slots may be empty, so each handle is tested before use.
 */
#include "field/RowField.h"

#include "level/progress.h"

namespace game::rows {

void MoveDown(Rows& rows, float step) {
    for (auto& row : rows)
        if (row) row->Translate({0, -step, 0});
}

void DestroyAll(platform::World& world, Rows& rows) {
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
            // The upper bound is excluded, so this draws piece 1 or 2. Piece 0 stays in every
            // normal row, because RebuildBatch reads its scale to space the next batch.
            const int k = world.random().Range(1, 3);
            return {k, k == 1 ? 8u : 9u, -0.164f};
        }
        if (rowName == "Obstaculo 2(Clone)") return {1, 9, -0.147f};
        return {1, 8, -4.86f};
    }
    // An alternative row goes as a whole: piece -1 makes the special obstacle take over the row's
    // slot and position, and localX is not used.
    if (rowName == "Obstaculo 1_3(Clone)") return {-1, 10};
    if (rowName == "Obstaculo 2_3(Clone)") return {-1, 7};
    return {-1, 6};
}

// For a first piece stretched to 18 the shift is 1.5, so a row at 9.5 ends up at 11.
void Lift(platform::Object& o, float dy) {
    const platform::Vec3 p = o.position();
    o.SetPosition({p.x, p.y + dy, 0});
}

}  // namespace game::rows
