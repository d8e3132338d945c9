#include "framework/tips_panel.h"

#include "platform/core/event_stream.h"
#include "framework/pool_mgr.h"
#include "framework/tips.h"

namespace YX {

PLATFORM_REGISTER_COMPONENT(TipsPanel);

void TipsPanel::OpenTips(const std::string& tips) {
  Tips* message = PoolMgr::GetPoolPre<Tips>(GetObject(), true);
  if (!message) return;  // no template of YX.Tips: PoolMgr has said so
  message->SetTipsText(tips);
  if (platform::EventStream::Active()) platform::EventStream::Emit("tip_opened", {{"key", tips}});
}

}  // namespace YX
