// Tips: one floating message, a short translated sentence on a dark strip. Each hand-out fades it in, lets it
// drift up, fades it out and returns it to its pool two seconds after it was opened; a message is never
// shortened or cancelled. Multi-copy pooled object, hosted by TipsPanel.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "framework/pool_base.h"

namespace YX {

class Tips : public PoolBase {
 public:
  Tips() { IsSole = false; }

  // Finds the strip (the image on the message's own node) and the text (the first text element below it).
  void PoolAwake() override;
  // Starts the message's life: strip clear and the message at _startPos; strip to alpha 0.5 and text to alpha 1
  // over 1 s; from 1.5 s both to alpha 0 over 0.5 s, then back to the pool (fades in real time); meanwhile a
  // 2 s out-quad drift to _endPos in game time.
  void Initialize() override;
  // Shows the language table's text for the key `tips` (the key itself when the table has none).
  void SetTipsText(const std::string& tips);
  void EnqueueSelf() override;

  static constexpr float kFadeInSeconds = 1;
  static constexpr float kHoldSeconds = 1.5f;
  static constexpr float kFadeOutSeconds = 0.5f;
  static constexpr float kDriftSeconds = 2;

 private:
  platform::Vec3 _startPos{0, -50, 0};
  platform::Vec3 _endPos{0, 50, 0};
  platform::Ref<platform::ui::Image> _tipsUI;
  platform::Ref<platform::ui::Text> _tipsText;
};

}  // namespace YX
