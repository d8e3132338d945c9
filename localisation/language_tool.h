// Scene text rewriting. A LanguageTool on a UI node translates the nodes named "prefix-key" (or "prefix-key=value",
// or, for pictures, "prefix-name" / "prefix-name#rest") under it, plus its extra targets, and recolours its colour
// sets for the language in effect; a LanguageTool with nothing under it and no extra targets translates every node
// of the loaded scenes instead. Each rewriter applies in its first active frame and again whenever the language
// changes ("AmendInitLanguageTool"). The first rewriter of the process to wake makes the start-up language choice.
// LanguageDropdown fills a list control with the languages and sets the one the player picks. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "localisation/language_type.h"

namespace YX {
class MessageEntity;
}

namespace Tembrik::ToolUtil {

// One colour set: the elements it recolours and a colour per language. A colour left unset is transparent black;
// En serves every language without a field of its own.
struct ColorText {
  std::vector<platform::Ref<platform::ui::Text>> Texts;
  std::vector<platform::Ref<platform::ui::Outline>> Outlines;
  std::vector<platform::Ref<platform::ui::Image>> Images;
  platform::Color En = platform::Color::Clear();
  platform::Color PT = platform::Color::Clear();
  platform::Color Ru = platform::Color::Clear();
  platform::Color Phi = platform::Color::Clear();
  platform::Color JP = platform::Color::Clear();
  platform::Color De = platform::Color::Clear();
  platform::Color IDN = platform::Color::Clear();
  platform::Color Vi = platform::Color::Clear();
  platform::Color TW = platform::Color::Clear();
  platform::Color Kr = platform::Color::Clear();
  platform::Color Br = platform::Color::Clear();
  platform::Color MX = platform::Color::Clear();

  template <class V>
  void Fields(V& v) {
    v("Texts", Texts);
    v("Outlines", Outlines);
    v("Images", Images);
    v("En", En);
    v("PT", PT);
    v("Ru", Ru);
    v("Phi", Phi);
    v("JP", JP);
    v("De", De);
    v("IDN", IDN);
    v("Vi", Vi);
    v("TW", TW);
    v("Kr", Kr);
    v("Br", Br);
    v("MX", MX);
  }

  // The colour this set gives `language`: its own field for PT, JP, Ru, Vi, Phi, De, IDN, TW, Kr, Br and MX, En
  // for every other value.
  platform::Color For(::Tembrik::ToolUtil::LanguageType language) const;
};

class LanguageTool : public platform::Component {
 public:
  // False at process start; set by the first rewriter to wake, which makes the start-up language choice.
  static bool IsLanguageToolBool;

  // Put before every picture key of this rewriter: a sub-folder inside each language's picture folder.
  std::string Path;
  // The language this rewriter chose at start-up, when it was the one to choose.
  ::Tembrik::ToolUtil::LanguageType LanguageType = ::Tembrik::ToolUtil::LanguageType::En;
  // Nodes translated besides those under the rewriter.
  std::vector<platform::Ref<platform::Object>> _amendTargets;
  // Colour sets; an index into this array is a colour set number.
  std::vector<ColorText> _colorTexts;
  // The pieces of the last name split: at "-", at "=", at "#".
  std::vector<std::string> objs;
  std::vector<std::string> objs2;
  std::vector<std::string> objs3;

  template <class V>
  void Fields(V& v) {
    v("Path", Path);
    v("_amendTargets", _amendTargets);
    v("_colorTexts", _colorTexts);
  }

  // Unset Br and MX colours take En; the first rewriter of the process chooses the language.
  void Awake() override;
  // First active frame: apply, then listen for language changes.
  void Start() override;
  void OnDestroy() override;

  // Applies the language in effect (the payload is ignored).
  void AmendInitLanguageTool(const YX::MessageEntity* entity);
  // Translates the subtree (inactive nodes too) and the extra targets, then recolours; with neither children nor
  // extra targets, translates every node of the loaded scenes and recolours nothing.
  void Apply();

  // The colour of set `index` for the current language; transparent black, logged, for an index out of range.
  platform::Color GetColor(int index);
  // "<color=#RRGGBB>" + target + "</color>" with the colour of GetColor(index).
  std::string GetHtmlStringRGB(int index, std::string_view target);

 private:
  void Translate(platform::Object* node);
  void TranslateTree(platform::Object* node);
  void Recolour();
  bool _subscribed = false;
};

// Marks nodes whose colours follow the language; no fields, no behaviour.
class LanguageColor : public platform::Component {};

// On a node with a list control: one option per language, labelled in that language, set to the language in
// effect; picking one sets and stores that language.
class LanguageDropdown : public platform::Component {
 public:
  // The list control of this node (found in the first active frame when not set).
  platform::Ref<platform::ui::Dropdown> _setLanguageBtn;

  template <class V>
  void Fields(V& v) {
    v("_setLanguageBtn", _setLanguageBtn);
  }

  void Start() override;

  // Option i (0..18) selects the language of value i + 1; the label is the language's own name for itself.
  static std::vector<std::string> OptionLabels();
};

}  // namespace Tembrik::ToolUtil
