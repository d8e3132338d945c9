/*
 * Packs positions into integer keys and back, and builds graphs and start positions. StartPosition
 * sorts the police so that interchangeable figures on the same nodes give one key.
 */
#include "tools/level-check/board.h"

#include <algorithm>

namespace levelcheck {

bool Board::IsGrass(int n) const {
  return std::find(grass.begin(), grass.end(), n) != grass.end();
}

uint64_t Position::Key() const {
  uint64_t key = 0;
  for (int p : police) key = (key << 6) | static_cast<uint64_t>(p);
  key = (key << 6) | static_cast<uint64_t>(thief);
  if (girl >= 0) key = (((key << 6) | static_cast<uint64_t>(girl)) << 1) | (girlFirst ? 1u : 0u);
  return key;
}

// Undoes Key from the lowest bits up, so the police come out last to first. The key stores neither
// the police count nor whether a girl exists; both must match the packed position. Police 1 and
// thief 3 pack to 1 * 64 + 3 = 67.
Position Position::FromKey(uint64_t key, int policeCount, bool hasGirl) {
  Position p;
  if (hasGirl) {
    p.girlFirst = key & 1u;
    key >>= 1;
    p.girl = static_cast<int>(key & 63u);
    key >>= 6;
  }
  p.thief = static_cast<int>(key & 63u);
  key >>= 6;
  p.police.resize(static_cast<std::size_t>(policeCount));
  for (int i = policeCount - 1; i >= 0; --i) {
    p.police[static_cast<std::size_t>(i)] = static_cast<int>(key & 63u);
    key >>= 6;
  }
  return p;
}

LevelData MakeGraph(int exitCount, const std::vector<std::vector<int>>& links) {
  LevelData g;
  g.numberNodeCanExit = exitCount;
  for (const auto& l : links) g.noteData.push_back(Node{l});
  return g;
}

Position StartPosition(const Board& board) {
  Position p;
  p.police = board.police;
  std::sort(p.police.begin(), p.police.end());
  p.thief = board.thief;
  p.girl = board.girl.value_or(-1);
  return p;
}

}  // namespace levelcheck
