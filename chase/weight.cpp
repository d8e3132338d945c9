/*
 * Adds, compares, prints and draws natural numbers that may outgrow 64 bits. operator+= sums into
 * a scratch buffer and Assign stores the result without leading zero limbs, which the comparison
 * relies on; DrawBelow passes its random limbs through Assign for the same reason.
 */
#include "chase/weight.h"

#include <algorithm>
#include <limits>

#include "platform/core/random.h"

void Vok_Weight::Assign(const uint64_t* limbs, int count) {
  while (count > 0 && limbs[count - 1] == 0) --count;
  // _heap must end up empty here, because Data and Size pick the storage by that; the unused limbs
  // are zeroed because the short addition reads _inline[0] even when the number is zero.
  if (count <= kInline) {
    std::copy(limbs, limbs + count, _inline);
    std::fill(_inline + count, _inline + kInline, 0);
    _count = count;
    _heap.clear();
  } else {
    _heap.assign(limbs, limbs + count);
    _count = 0;
  }
}

Vok_Weight& Vok_Weight::operator+=(const Vok_Weight& other) {
  const int a = Size(), b = other.Size();
  if (a <= 1 && b <= 1 && _heap.empty()) {
    uint64_t sum = 0;
    if (!__builtin_add_overflow(_inline[0], other.Data()[0], &sum)) {
      _inline[0] = sum;
      _count = sum ? 1 : 0;
      return *this;
    }
  }
  // One limb more than the longer number leaves room for the last carry; Assign drops it when it
  // stays zero.
  const int n = std::max(a, b) + 1;
  uint64_t stack[kInline + 1];
  std::vector<uint64_t> wide;
  uint64_t* out = stack;
  if (n > kInline + 1) {
    wide.resize(n);
    out = wide.data();
  }
  const uint64_t* x = Data();
  const uint64_t* y = other.Data();
  unsigned carry = 0;
  for (int i = 0; i < n; ++i) {
    const uint64_t xi = i < a ? x[i] : 0, yi = i < b ? y[i] : 0;
    uint64_t sum = 0;
    const bool c1 = __builtin_add_overflow(xi, yi, &sum);
    const bool c2 = __builtin_add_overflow(sum, uint64_t{carry}, &sum);
    out[i] = sum;
    // At most one of the two additions overflows: after c1 the sum is at most 2^64 - 2, so a carry
    // of 1 still fits.
    carry = (c1 || c2) ? 1 : 0;
  }
  Assign(out, n);
  return *this;
}

std::strong_ordering operator<=>(const Vok_Weight& a, const Vok_Weight& b) {
  // More limbs mean a larger number only because the top limb is never zero.
  if (a.Size() != b.Size()) return a.Size() <=> b.Size();
  const uint64_t* x = a.Data();
  const uint64_t* y = b.Data();
  for (int i = a.Size(); i-- > 0;)
    if (x[i] != y[i]) return x[i] <=> y[i];
  return std::strong_ordering::equal;
}

bool Vok_Weight::ToUInt64(uint64_t& out) const {
  if (Size() > 1) return false;
  out = Size() ? Data()[0] : 0;
  return true;
}

double Vok_Weight::ToDouble() const {
  double value = 0;
  for (int i = Size(); i-- > 0;) value = value * 18446744073709551616.0 + static_cast<double>(Data()[i]);
  return value;
}

std::string Vok_Weight::ToString() const {
  if (Size() == 0) return "0";
  // Repeated division by 10^19 on 32-bit halves keeps every step within 64 bits.
  std::vector<uint32_t> n;
  for (int i = 0; i < Size(); ++i) {
    n.push_back(static_cast<uint32_t>(Data()[i]));
    n.push_back(static_cast<uint32_t>(Data()[i] >> 32));
  }
  std::string digits;
  while (!n.empty()) {
    uint64_t rest = 0;
    // Each pass divides the whole number by ten and leaves one digit, lowest first, hence the
    // reversal at the end.
    for (std::size_t i = n.size(); i-- > 0;) {
      const uint64_t cur = (rest << 32) | n[i];
      n[i] = static_cast<uint32_t>(cur / 10);
      rest = cur % 10;
    }
    digits.push_back(static_cast<char>('0' + rest));
    while (!n.empty() && n.back() == 0) n.pop_back();
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

Vok_Weight Vok_Weight::DrawBelow() const {
  uint64_t small = 0;
  // A zero weight also ends here; below, it would have no top limb to read.
  if (ToUInt64(small) && small <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
    return Vok_Weight(static_cast<uint64_t>(platform::Random::Range(0, static_cast<int>(small))));
  // Rejection sampling over as many random bits as the bound has: fewer than two tries on average.
  const int count = Size();
  const uint64_t top = Data()[count - 1];
  const int topBits = 64 - __builtin_clzll(top);
  // A top limb of 5 has 3 bits and gives the mask 7, so draws with a top limb of 6 or 7 are
  // rejected. Shifting by 64 would be undefined, hence the separate case.
  const uint64_t topMask = topBits == 64 ? ~uint64_t{0} : ((uint64_t{1} << topBits) - 1);
  std::vector<uint64_t> draw(count);
  for (;;) {
    for (auto& limb : draw) limb = (uint64_t{platform::Random::NextUInt()} << 32) | platform::Random::NextUInt();
    draw.back() &= topMask;
    Vok_Weight value;
    value.Assign(draw.data(), count);
    if (value < *this) return value;
  }
}
