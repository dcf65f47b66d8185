#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

// The player model asks "which kind of cell (or dialog) is this" for every cell of
// the board on every decision; a chain of dynamic_casts answers it from scratch each
// time. The answer depends only on the object's exact class, so it is worked out
// once per class and then looked up by the class's type_info. Objects freed and
// replaced by another class at the same address are still told apart: the look-up
// key is the class, never the address.
template <class Base>
class ExactTypeKinds {
 public:
  // `classify(object)` gives the kind of an object of a class not met before.
  template <class Classify>
  int Of(const Base& object, Classify&& classify) {
    const std::type_info* type = &typeid(object);
    for (const auto& [known, kind] : _known) {
      if (known == type) return kind;
    }
    const int kind = classify(object);
    _known.emplace_back(type, kind);
    return kind;
  }

 private:
  std::vector<std::pair<const std::type_info*, int>> _known;
};
