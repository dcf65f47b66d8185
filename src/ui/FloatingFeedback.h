#pragma once

#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "ui/FloatingLabel.h"

// Floating "+N" texts over a tile, served round-robin from a fixed pool made when the
// spawner is created, so nothing is created during play.
class FloatingFeedback : public eng::Node {
public:
    explicit FloatingFeedback(std::string name = "FloatingFeedback", int poolSize = 4);

    // Shows the next label of the pool at `position` (canvas units) with `text` and sets it
    // floating. The pool index moves on before use, so the first request takes entry 1.
    void SetTextAndFloatUp(eng::Vec2 position, const std::string& text);

    // Durations in seconds; yDistance is the rise as a fraction of the canvas height.
    void SetTuning(float scaleUpSpeed, float moveUpSpeed, float scaleDownSpeed, float yDistance);
    float ScaleUpSpeed() const { return _scaleUpSpeed; }
    float MoveUpSpeed() const { return _moveUpSpeed; }
    float ScaleDownSpeed() const { return _scaleDownSpeed; }
    float YDistance() const { return _yDistance; }

    const std::vector<FloatingLabel*>& Labels() const { return _labels; }
    int ReadyIndex() const { return _readyIndex; }

protected:
    void Awake() override;

private:
    int _poolSize;
    std::vector<FloatingLabel*> _labels;
    int _readyIndex = 0;
    float _scaleUpSpeed = 0.3f;
    float _moveUpSpeed = 0.3f;
    float _scaleDownSpeed = 0.3f;
    float _yDistance = 0.01f;
};
