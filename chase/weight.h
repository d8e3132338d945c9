// An exact natural number for the exit search's move weights. A weight counts how many times a move would stand
// in a plain list of the search's finds; those counts grow like path counts (binomial in the grid size), past
// 64 bits on grids larger than about 33 x 33, so a weight widens itself instead of overflowing.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

class Vok_Weight {
 public:
  Vok_Weight() = default;
  Vok_Weight(uint64_t value) : _inline {value}, _count(value ? 1 : 0) {}  // NOLINT: weights are counts

  Vok_Weight& operator+=(const Vok_Weight& other);
  friend Vok_Weight operator+(Vok_Weight a, const Vok_Weight& b) { return a += b; }
  friend bool operator==(const Vok_Weight& a, const Vok_Weight& b) { return std::is_eq(a <=> b); }
  friend std::strong_ordering operator<=>(const Vok_Weight& a, const Vok_Weight& b);

  bool IsZero() const { return Size() == 0; }
  // True (and `out` set) when the value fits in 64 bits.
  bool ToUInt64(uint64_t& out) const;
  // The nearest double (exact below 2^53).
  double ToDouble() const;
  // Decimal digits.
  std::string ToString() const;

  // A uniform number in [0, *this) from the process's generator; 0 for a zero weight. A bound that fits an int is
  // drawn with one Random::Range call, as an index into a plain list of that length would be.
  Vok_Weight DrawBelow() const;

 private:
  // Little-endian 64-bit limbs, no leading zero limbs (zero has none). Up to kInline limbs (256 bits, enough for
  // every grid up to about 128 x 128) live in the object itself, so copies of a weight never allocate; longer
  // numbers move to _heap.
  static constexpr int kInline = 4;
  const uint64_t* Data() const { return _heap.empty() ? _inline : _heap.data(); }
  int Size() const { return _heap.empty() ? _count : static_cast<int>(_heap.size()); }
  void Assign(const uint64_t* limbs, int count);

  uint64_t _inline[kInline] = {};
  int _count = 0;
  std::vector<uint64_t> _heap;
};
