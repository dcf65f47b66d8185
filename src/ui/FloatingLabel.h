#pragma once

#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"

// One "+N" text that pops up, rises and shrinks away; kept in a FloatingFeedback pool.
class FloatingLabel : public eng::Node {
public:
    // Rise distances are fractions of the canvas height, so the tuning reads the same
    // whatever the screen.
    static constexpr float kCanvasHeight = 1920.0f;

    explicit FloatingLabel(std::string name = "FloatingLabel");

    // Places the label's centre at `position` (canvas units), shows `text`, grows it from
    // nothing to full size in scaleUpSpeed seconds, then at once rises by yDistance (of the
    // canvas height) in moveUpSpeed seconds while shrinking back to nothing in scaleDownSpeed.
    // A label still on its way from an earlier call starts over.
    void FloatUp(eng::Vec2 position, const std::string& text, float scaleUpSpeed, float moveUpSpeed,
                 float scaleDownSpeed, float yDistance);

    eng::Label* Label() const { return _label; }

protected:
    void Awake() override;

private:
    eng::Label* _label = nullptr;
};
