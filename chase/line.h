// A barrier on one edge of the chase board: a line between the two nodes with an end marker on each and labels
// that count the opponents' moves it still blocks (3, 2, 1). When the count runs out it reopens the edge and
// goes back to its pool. Pooled, handed out without a parent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/line_renderer.h"
#include "platform/render/text_mesh.h"
#include "framework/pool_base.h"

class Vok_Level;
namespace platform {
class Object;
}

class Vok_Line final : public YX::PoolBase {
 public:
  // Opponents' moves a fresh barrier blocks.
  static constexpr int32_t kTurns = 3;

  // End markers, placed on the first and the second node.
  std::vector<platform::Ref<platform::Object>> Pulley;
  // Labels showing the moves left; the first sits at the middle of the line.
  std::vector<platform::Ref<platform::TextMesh>> Texts;
  platform::Ref<Vok_Level> Level;

  Vok_Line() { IsSole = false; }

  // Finds the line's own drawer, once.
  void PoolAwake() override;
  // A fresh barrier between nodes `key` and `value` of Level.
  void SetPos(int32_t key, int32_t value);
  // One opponents' move has passed; at zero the edge reopens and the barrier returns to its pool.
  void ReducedTurn();
  // Detach, then enter the pool.
  void EnqueueSelf() override;

  int32_t GetStep() const { return _step; }
  int32_t GetKey() const { return _key; }
  int32_t GetValue() const { return _value; }

  template <class V>
  void Fields(V& v) {
    YX::PoolBase::Fields(v);
    v("Pulley", Pulley);
    v("Texts", Texts);
  }

 private:
  void ShowStep();

  platform::Ref<platform::LineRenderer> _line;
  int32_t _step = 0;
  int32_t _key = 0;
  int32_t _value = 0;
};
