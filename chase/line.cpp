/*
 * Shows one barrier and counts down its life. The level sets Level, then calls SetPos, and calls
 * ReducedTurn at each turn end until the count reaches zero.
 */
#include "chase/line.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "chase/level.h"
#include "chase/pos.h"
#include "framework/pool_mgr.h"

PLATFORM_REGISTER_COMPONENT(Vok_Line);

void Vok_Line::PoolAwake() {
  _line = GetObject()->GetComponent<platform::LineRenderer>();
  if (!_line) platform::Debug::LogError("Vok_Line: the barrier template has no line drawer on its root");
}

void Vok_Line::ShowStep() {
  for (const auto& label : Texts)
    if (platform::TextMesh* text = label.Get()) text->text = std::to_string(_step);
}

void Vok_Line::SetPos(int32_t key, int32_t value) {
  // Count and ends are stored before the early return below, so ReducedTurn can still name the
  // edge if nothing could be placed.
  _step = kTurns;
  _key = key;
  _value = value;
  ShowStep();
  Vok_Level* level = Level.Get();
  if (!level || !level->HasNode(key) || !level->HasNode(value)) return;
  const platform::Vec3 a = level->Pos[key]->GetObject()->Position();
  const platform::Vec3 b = level->Pos[value]->GetObject()->Position();
  if (platform::LineRenderer* line = _line.Get()) line->positions = {a, b};
  if (!Pulley.empty() && Pulley[0]) Pulley[0]->SetPosition(a);
  if (Pulley.size() > 1 && Pulley[1]) Pulley[1]->SetPosition(b);
  if (!Texts.empty() && Texts[0]) Texts[0]->GetObject()->SetPosition((a + b) * 0.5f);
}

void Vok_Line::ReducedTurn() {
  --_step;
  ShowStep();
  // From 3, the first two calls leave 2 and 1 and return here; the third reaches 0 and reopens the
  // edge.
  if (_step > 0) return;
  if (Vok_Level* level = Level.Get()) level->RemoveLine(_key, _value, this);
  EnqueueSelf();
}

void Vok_Line::EnqueueSelf() {
  YX::PoolMgr::EnqueueDetached<Vok_Line>(this);
}
