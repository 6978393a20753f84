#pragma once
// Sums and products of money and counts that come from outside: a value the readers accept may be
// as large as a 64-bit integer holds, so every sum and product of them stops at the largest (or
// smallest) value instead of overflowing.

#include <QtGlobal>
#include <limits>

namespace corvel {

constexpr qint64 saturatingAdd(qint64 a, qint64 b) {
  qint64 sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

constexpr qint64 saturatingMultiply(qint64 a, qint64 b) {
  qint64 product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

// The sum of what `value` gives for each element, saturating.
template <typename Range, typename Value>
qint64 saturatingSum(const Range& range, Value value) {
  qint64 sum = 0;
  for (const auto& element : range) sum = saturatingAdd(sum, value(element));
  return sum;
}

// A count as an int for a field that holds one: clamped to what an int holds.
constexpr int clampedCount(qint64 count) {
  if (count > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (count < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(count);
}

}  // namespace corvel
