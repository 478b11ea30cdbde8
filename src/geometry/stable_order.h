// KVR::stableSortBy: a stable sort of a list by a double key, ascending. Short lists are sorted by
// insertion in place, which allocates nothing; the order is the one std::stable_sort gives, which
// sorts the long lists and any list with a NaN key (where no order is defined).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace KVR {

template <class T, class Key>
void stableSortBy(std::vector<T>& items, Key key) {
  constexpr size_t kShort = 24;
  const bool hasNaN = std::any_of(items.begin(), items.end(), [&key](const T& item) { return std::isnan(key(item)); });
  if (items.size() > kShort || hasNaN) {
    std::stable_sort(items.begin(), items.end(), [&key](const T& a, const T& b) { return key(a) < key(b); });
    return;
  }
  for (size_t next = 1; next < items.size(); ++next) {
    const double placed = key(items[next]);
    size_t at = next;
    while (at > 0 && placed < key(items[at - 1])) --at;
    if (at == next) continue;
    T item = std::move(items[next]);
    std::move_backward(items.begin() + static_cast<std::ptrdiff_t>(at),
                       items.begin() + static_cast<std::ptrdiff_t>(next),
                       items.begin() + static_cast<std::ptrdiff_t>(next + 1));
    items[at] = std::move(item);
  }
}

}  // namespace KVR
