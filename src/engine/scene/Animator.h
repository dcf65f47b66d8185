#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"

namespace eng {

// Named triggers that play tween sequences on a target node (its parent unless told otherwise).
// A clip starts its tweens (with delays for the later steps) and returns them, so the animator
// can tell whether it is still playing and stop it when another trigger fires.
//
//     auto* anim = panel->AddChild<eng::Animator>("LevelUpAnimator");
//     anim->AddClip("ShopLevelUpTrigger", [](eng::Node& target) {
//         return std::vector<eng::Tween>{eng::Tween::Scale(&target, 1.2f, 0.2f),
//                                        eng::Tween::Scale(&target, 1.0f, 0.2f).Delay(0.2f)};
//     });
//     anim->SetTrigger("ShopLevelUpTrigger");
class Animator : public Node {
public:
    using Clip = std::function<std::vector<Tween>(Node& target)>;

    explicit Animator(std::string name = "Animator") : Node(std::move(name)) {}

    void AddClip(std::string trigger, Clip clip);
    bool HasClip(std::string_view trigger) const;
    // Plays the trigger's clip, first stopping the clip that is playing (where it is).
    // An unknown trigger is logged and changes nothing. Returns whether a clip started.
    bool SetTrigger(std::string_view trigger);
    // Stops the playing clip (complete = true jumps its tweens to their ends).
    void Stop(bool complete = false);
    bool IsPlaying() const;
    const std::string& CurrentTrigger() const { return current_; }

    // nullptr: the parent.
    void SetTarget(Node* target) { target_ = target; }
    Node* Target() const { return target_ ? target_ : Parent(); }

private:
    std::map<std::string, Clip, std::less<>> clips_;
    std::vector<Tween> playing_;
    std::string current_;
    Node* target_ = nullptr;
};

}  // namespace eng
