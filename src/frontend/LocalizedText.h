#pragma once
// A scene label with no game role of its own (the death screen's buttons, the menu's captions)
// that still speaks the chosen language: it takes its English or Spanish text when it starts, as
// every screen does.
#include <string>

#include "platform/core/Component.h"

namespace game {

class LocalizedText : public platform::Component {
public:
    LD_COMPONENT(LocalizedText)
    std::string English;
    std::string Spanish;

    void Describe(platform::Fields& f) override;
    void Start() override;
};

}  // namespace game
