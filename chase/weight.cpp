#include "chase/weight.h"

#include <algorithm>
#include <limits>

#include "platform/core/random.h"

std::vector<uint32_t> Vok_Weight::Limbs() const {
  if (!_big.empty()) return _big;
  std::vector<uint32_t> out;
  if (_small) out.push_back(static_cast<uint32_t>(_small));
  if (_small >> 32) out.push_back(static_cast<uint32_t>(_small >> 32));
  return out;
}

void Vok_Weight::SetLimbs(std::vector<uint32_t> limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  if (limbs.size() <= 2) {
    _small = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) _small = (_small << 32) | limbs[i];
    _big.clear();
  } else {
    _small = 0;
    _big = std::move(limbs);
  }
}

Vok_Weight& Vok_Weight::operator+=(const Vok_Weight& other) {
  if (_big.empty() && other._big.empty()) {
    uint64_t sum = 0;
    if (!__builtin_add_overflow(_small, other._small, &sum)) {
      _small = sum;
      return *this;
    }
  }
  std::vector<uint32_t> a = Limbs();
  const std::vector<uint32_t> b = other.Limbs();
  if (a.size() < b.size()) a.resize(b.size(), 0);
  uint64_t carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const uint64_t s = uint64_t{a[i]} + (i < b.size() ? b[i] : 0) + carry;
    a[i] = static_cast<uint32_t>(s);
    carry = s >> 32;
  }
  if (carry) a.push_back(static_cast<uint32_t>(carry));
  SetLimbs(std::move(a));
  return *this;
}

std::strong_ordering operator<=>(const Vok_Weight& a, const Vok_Weight& b) {
  if (a._big.empty() && b._big.empty()) return a._small <=> b._small;
  // A widened value is always at least 2^64, above every one-word value.
  if (a._big.size() != b._big.size()) return a._big.size() <=> b._big.size();
  for (std::size_t i = a._big.size(); i-- > 0;)
    if (a._big[i] != b._big[i]) return a._big[i] <=> b._big[i];
  return std::strong_ordering::equal;
}

bool Vok_Weight::ToUInt64(uint64_t& out) const {
  if (!_big.empty()) return false;
  out = _small;
  return true;
}

double Vok_Weight::ToDouble() const {
  if (_big.empty()) return static_cast<double>(_small);
  double value = 0;
  for (std::size_t i = _big.size(); i-- > 0;) value = value * 4294967296.0 + _big[i];
  return value;
}

std::string Vok_Weight::ToString() const {
  if (_big.empty()) return std::to_string(_small);
  std::vector<uint32_t> n = _big;
  std::string digits;
  while (!n.empty()) {
    uint64_t rest = 0;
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
  if (_big.empty() && _small <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
    return Vok_Weight(static_cast<uint64_t>(platform::Random::Range(0, static_cast<int>(_small))));
  // Rejection sampling over as many random bits as the bound has: fewer than two tries on average.
  const std::vector<uint32_t> bound = Limbs();
  const uint32_t top = bound.back();
  const int topBits = 32 - __builtin_clz(top);
  const uint32_t topMask = topBits == 32 ? 0xFFFFFFFFu : ((1u << topBits) - 1);
  Vok_Weight limit;
  limit.SetLimbs(bound);
  for (;;) {
    std::vector<uint32_t> draw(bound.size());
    for (auto& limb : draw) limb = platform::Random::NextUInt();
    draw.back() &= topMask;
    Vok_Weight value;
    value.SetLimbs(std::move(draw));
    if (value < limit) return value;
  }
}
