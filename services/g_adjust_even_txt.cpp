#include "services/g_adjust_even_txt.h"

#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/schema.h"
#include "services/log.h"

namespace Max::Analytics {
namespace {

platform::Ref<GAdjustEvenTxt> g_instance;
const bool kReset = platform::ProcessState::OnReset([] { g_instance = nullptr; });

}  // namespace

PLATFORM_REGISTER_COMPONENT(GAdjustEvenTxt);

GAdjustEvenTxt* GAdjustEvenTxt::Instance() {
  if (GAdjustEvenTxt* live = g_instance.Get()) return live;
  platform::Object* host = platform::Object::Create("GAdjustEvenTxt");
  GAdjustEvenTxt* made = host->AddComponent<GAdjustEvenTxt>();
  g_instance = made;
  return made;
}

std::optional<std::string> GAdjustEvenTxt::GetContentByKey(const std::string& key) const {
  auto it = TextDic.find(key);
  if (it == TextDic.end()) return std::nullopt;
  return it->second;
}

void GAdjustEvenTxt::ReadTextToDic() {
  auto* asset = platform::Assets::Load<platform::TextAsset>(kTokenFile);
  if (!asset) {
    // The loader has named the file; without it every milestone stays unreported.
    utils::Log::instance().E("GAdjustEvenTxt: no token file");
    return;
  }
  ReadText(asset->text, kTokenFile);
}

void GAdjustEvenTxt::ReadText(const std::string& text, const std::string& source) {
  // Every line feed splits, nothing is trimmed and empty pieces stay: a stray carriage return would become part
  // of a name or token, so it is reported rather than silently kept.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', start);
    pieces.push_back(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  if (text.find('\r') != std::string::npos)
    platform::Debug::LogWarning(source +
                                ": has carriage returns; they stay part of the names and tokens (save the file "
                                "with bare line feeds)");
  for (std::size_t i = 0; i < pieces.size(); i += 2) {
    const std::string& key = pieces[i];
    if (key.empty() || TextDic.contains(key)) break;
    TextDic[key] = i + 1 < pieces.size() ? pieces[i + 1] : std::string();
  }
}

}  // namespace Max::Analytics
