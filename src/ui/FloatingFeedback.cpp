/*
 * Creates the pool of labels on Awake, all hidden, then hands them out in turn with the current
 * tuning. A negative pool size counts as zero, and requests are then dropped with a warning.
 */
#include "ui/FloatingFeedback.h"

#include "engine/core/Log.h"

FloatingFeedback::FloatingFeedback(std::string name, int poolSize)
    : Node(std::move(name)), _poolSize(poolSize < 0 ? 0 : poolSize) {}

void FloatingFeedback::Awake() {
    for (int i = 0; i < _poolSize; ++i) {
        _labels.push_back(AddChild<FloatingLabel>("FloatingLabel" + std::to_string(i)));
    }
    for (FloatingLabel* label : _labels) label->SetActive(false);
}

void FloatingFeedback::SetTuning(float scaleUpSpeed, float moveUpSpeed, float scaleDownSpeed, float yDistance) {
    _scaleUpSpeed = scaleUpSpeed;
    _moveUpSpeed = moveUpSpeed;
    _scaleDownSpeed = scaleDownSpeed;
    _yDistance = yDistance;
}

void FloatingFeedback::SetTextAndFloatUp(eng::Vec2 position, const std::string& text) {
    if (_labels.empty()) {
        eng::Log::Warning("FloatingFeedback - no labels in the pool of " + Name());
        return;
    }
    // A pool of 4 is used in the order 1, 2, 3, 0. The fifth request takes label 1 again, even if
    // it is still floating.
    _readyIndex = (_readyIndex + 1) % static_cast<int>(_labels.size());
    FloatingLabel* label = _labels[static_cast<size_t>(_readyIndex)];
    label->SetActive(true);
    label->FloatUp(position, text, _scaleUpSpeed, _moveUpSpeed, _scaleDownSpeed, _yDistance);
}
