/*
 * Spreads the listed nodes along a row once, at Start.
 */
#include "ui/SortParticles.h"

SortParticles::SortParticles(std::string name, std::vector<eng::Node*> elements)
    : Node(std::move(name)), particles(std::move(elements)) {}

void SortParticles::Start() {
    for (size_t i = 0; i < particles.size(); ++i) {
        eng::Node* element = particles[i];
        if (!element || element->IsDestroyed()) continue;
        auto& position = element->Rect().anchoredPosition;
        // The offset is added to the element's own x: index 2 at x 5 goes to 45. Skipped entries
        // still use up their index.
        position = {position.x + 20.0f * static_cast<float>(i), 0.0f};
    }
}
