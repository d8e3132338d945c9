// Fuzz target for the template reader: any text either fails with an error or gives a tree that writes out and
// reads back to the same JSON. The seed corpus is the shipped templates and scenes plus fuzz/corpus/object_tree.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/scene.h"

namespace fuzzing {

struct Probe : platform::Component {
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  platform::Vec3 offset;
  platform::Color tint;
  std::vector<int> values;
  platform::Ref<platform::Object> target;
  platform::Ref<Probe> peer;
  std::vector<platform::Ref<platform::Object>> many;
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("speed", speed);
    v("flag", flag);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v("values", values);
    v("target", target);
    v("peer", peer);
    v("many", many);
  }
};
PLATFORM_REGISTER_COMPONENT(Probe);

}  // namespace fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kQuiet = [] {
    platform::Debug::SetEcho(false);
    return true;
  }();
  (void)kQuiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    platform::Scene scene("fuzz", -9);
    std::string error;
    platform::Object* root = platform::ReadTemplateText(text, "input", scene, error);
    if (root) {
      std::string written = platform::WriteObjectTree(*root).dump();
      platform::Scene again("again", -9);
      std::string error2;
      platform::Object* back = platform::ReadTemplateText(written, "written", again, error2);
      if (!back || platform::WriteObjectTree(*back).dump() != written) std::abort();
    } else if (error.empty()) {
      std::abort();  // a failure must say why
    }
  }
  platform::ProcessState::Reset();
  return 0;
}
