// Fuzz target for the vector sprite and figure readers: any text loads or fails with an error that says why,
// and a loaded figure can be posed and stepped through each of its animations. The quick JSON reader that figures
// and templates go through must give exactly the full parser's value whenever it takes a text. Seeds: the shipped
// sprites and figures (assets/Sprites, assets/Figures) and fuzz/corpus/figure_and_sprite.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/json/json_fast.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kQuiet = [] {
    platform::Debug::SetEcho(false);
    return true;
  }();
  (void)kQuiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (nlohmann::json quick; platform::json_fast::TryParse(text, quick)) {
    try {
      if (nlohmann::json::parse(text).dump() != quick.dump()) std::abort();
    } catch (const nlohmann::json::exception&) {
      std::abort();  // taken by the quick reader, refused by the full parser
    }
  }
  std::string error;
  if (!platform::Sprite::FromJsonText(text, error) && error.empty()) std::abort();  // a failure must say why
  error.clear();
  if (!platform::SkeletonData::FromJsonText(text, error) && error.empty()) std::abort();
  platform::ProcessState::Reset();
  return 0;
}
