#pragma once
// A modal layer (a dialogue, a result banner): while it is up, the UiSystem routes every key,
// touch, slider step and the focus-loss click only to the controls beneath its object; what
// they do not take is swallowed, and a control beneath it already held when it came up is let
// go without a call. When two layers are up, the one with the higher `order` has the input
// (equal orders: the later in scene order).
//
// It is up while its object is active and not being destroyed and the part is enabled, so a
// dialogue that lives until it has closed holds the input until it is gone. A layer that stays
// in the scene and is shown by its animation names its `cover` (the full-screen dim its
// animation makes active while it shows): it is up while the cover is active, or while one of
// the `raisedBy` bool parameters of the animator on its object is true, so it takes the input
// from the moment it is told to show, before its animation has run a frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform {

class Modal : public Component {
public:
    LD_COMPONENT(Modal)
    std::string_view PartName() const override { return "modal"; }
    void Describe(Fields& f) override;
    std::string CheckContent() override;

    // Whether it takes the input now.
    bool Up() const;
    // Whether `o` is its object or beneath it.
    bool Holds(const Object& o) const;

    ObjectHandle cover;
    std::vector<std::string> raisedBy;
    int order = 0;
};

}  // namespace platform
