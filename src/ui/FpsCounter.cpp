/*
 * Builds a stretched label for the frame rate and switches it off.
 */
#include "ui/FpsCounter.h"

FpsCounter::FpsCounter(std::string name) : Node(std::move(name)) {}

void FpsCounter::Awake() {
    _fpsText = AddChild<eng::Label>("FpsText");
    _fpsText->Rect().Stretch();
    _fpsText->SetActive(false);
}
