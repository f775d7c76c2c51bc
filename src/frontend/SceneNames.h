#pragma once
// Every scene the game loads by name, and which scene each lane of the main menu opens. This
// is the only place scene names are written in code; content names the same files.
#include <array>
#include <string_view>

namespace game::scenes {

inline constexpr std::string_view kMainMenu = "MainMenu";

// Menu lanes 0 to 7, left to right: the four levels, then the achievements, settings, store
// and credits screens.
inline constexpr std::array<std::string_view, 8> kLaneScenes = {
    "Nivel 1", "Nivel 2", "Nivel 3", "Nivel 4", "Logros", "Settings", "Tienda", "Titles"};

// The scene that a lane opens; empty for a lane the menu does not have.
constexpr std::string_view LaneScene(int lane) {
    if (lane < 0 || lane >= static_cast<int>(kLaneScenes.size())) return {};
    return kLaneScenes[static_cast<std::size_t>(lane)];
}

}  // namespace game::scenes
