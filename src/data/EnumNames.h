#pragma once
// One name table per enumeration, read in both directions: value -> name for the
// save file, the logs and texture names; name -> value for the tables and the
// save reader. Tables list the enumerators in ascending value order, so walking
// a table is walking the enumeration in value order.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

template <class E>
struct EnumNameTable;  // specialised next to each enumeration: static constexpr entries

template <class E, std::size_t N>
using EnumEntries = std::array<std::pair<E, std::string_view>, N>;

template <class E>
constexpr const auto& EnumEntriesOf() {
  return EnumNameTable<E>::entries;
}

// The enumerator's name, or the empty text for a value outside the table.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const auto& [v, name] : EnumNameTable<E>::entries) {
    if (v == value) return name;
  }
  return {};
}

template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [v, n] : EnumNameTable<E>::entries) {
    if (n == name) return v;
  }
  return std::nullopt;
}

template <class E>
constexpr bool EnumIsKnown(E value) {
  for (const auto& [v, name] : EnumNameTable<E>::entries) {
    if (v == value) return true;
  }
  return false;
}
