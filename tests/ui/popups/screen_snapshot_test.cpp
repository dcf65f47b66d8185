// A kept screen is reused only while its tree is exactly the one recorded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "ui/popups/ScreenSnapshot.h"

namespace {
// root
// ├─ a
// │  ├─ a1
// │  └─ a2
// │     └─ a2x
// └─ b
//    └─ b1
struct Tree {
  eng::Node root{"Root"};
  eng::Node* a = root.AddChild<eng::Node>("A");
  eng::Node* a1 = a->AddChild<eng::Node>("A1");
  eng::Node* a2 = a->AddChild<eng::Node>("A2");
  eng::Node* a2x = a2->AddChild<eng::Node>("A2x");
  eng::Node* b = root.AddChild<eng::Node>("B");
  eng::Node* b1 = b->AddChild<eng::Node>("B1");
};

// Frees the node and what is under it at once.
void Free(eng::Node* node) {
  eng::Node holder("Holder");
  node->SetParent(&holder);
}
}  // namespace

TEST(ScreenSnapshot, ReusableOnlyWhileTheRecordedNodesAloneFormTheTreeInOrder) {
  struct Case {
    const char* edit;
    std::function<void(Tree&)> apply;
    bool reusable;
  };
  const Case cases[] = {
      {"untouched", [](Tree&) {}, true},
      {"a leaf added deep down", [](Tree& t) { t.a2x->AddChild<eng::Node>("New"); }, false},
      // Freed at once: the check must find it missing under its parent without touching it.
      {"a subtree freed", [](Tree& t) { Free(t.a); }, false},
      {"a leaf freed", [](Tree& t) { Free(t.a2x); }, false},
      {"a node moved under its cousin", [](Tree& t) { t.a2->SetParent(t.b1); }, false},
      {"a node moved to the end of its parent", [](Tree& t) { t.a1->SetParent(t.a); }, false},
      {"two siblings swapped", [](Tree& t) { t.b->SetParent(&t.root, 0); }, false},
      {"moved away and back", [](Tree& t) {
         t.a1->SetParent(t.b);
         t.a1->SetParent(t.a, 0);
       }, true},
  };
  for (const Case& c : cases) {
    auto tree = std::make_unique<Tree>();
    ScreenSnapshot snapshot;
    snapshot.Take(tree->root);
    c.apply(*tree);
    EXPECT_EQ(snapshot.Reusable(), c.reusable) << c.edit;
  }
}
