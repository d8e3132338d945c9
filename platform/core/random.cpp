/*
 * Keeps one shared xoshiro128** generator, whose four state words are expanded from a 32-bit seed.
 * Integer ranges, float ranges and Value all draw through NextUInt from the same sequence, so a
 * seed reproduces results only if the calls come in the same order. The default seed is applied at
 * static initialisation and again on ProcessState::Reset.
 */
#include "platform/core/random.h"

#include "platform/core/process_state.h"

namespace platform {
namespace {
constexpr uint32_t kDefaultSeed = 12345;
struct State {
  uint32_t s[4];
  uint32_t seed;
};
State g;

uint32_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
constexpr uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

const bool kInit = [] {
  Random::InitState(kDefaultSeed);
  return ProcessState::OnReset([] { Random::InitState(kDefaultSeed); });
}();
}  // namespace

void Random::InitState(uint32_t seed) {
  uint64_t x = seed;
  for (uint32_t& word : g.s) word = SplitMix(x);
  // An all-zero state would stay zero forever, since NextUInt only xors, shifts and rotates it.
  if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
  g.seed = seed;
}

uint32_t Random::Seed() {
  return g.seed;
}

uint32_t Random::NextUInt() {
  uint32_t* s = g.s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range returns without drawing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's nearly-divisionless method: unbiased.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
  // A float holds 24 bits exactly, so both 0 and 1 can occur.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace platform
