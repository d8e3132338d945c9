// LoadPanel: the loading page shown while a rewarded advert is fetched: a line of text and a marker that turns
// counter-clockwise at 100 degrees a second (one turn in 3.6 s) while the page is active, carrying on from where
// it stopped.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"
#include "framework/view_page.h"

namespace YX {

class LoadPanel : public ViewPage {
 public:
  platform::Ref<platform::ui::Text> LoadText;
  platform::Ref<platform::Object> Loading;

  template <class V>
  void Fields(V& v) {
    ViewPage::Fields(v);
    v("LoadText", LoadText);
    v("Loading", Loading);
  }

  // Shows `text` exactly as given (it is not looked up in the language table).
  void SetLoadText(const std::string& text);

  void Update() override;

  static constexpr float kDegreesPerSecond = 100;

 private:
  float _loadingZ = 0;
};

}  // namespace YX
