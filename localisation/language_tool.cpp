/*
 * Translates scene nodes from keys written in their names, recolours listed elements by language
 * and fills the language list. The first LanguageTool to wake makes the start-up choice; each one
 * then applies the language in Start and again on every change message. The list closes the loop:
 * picking an entry calls SetLanguage, whose message brings each subscribed tool back to Apply.
 * Names are split into reused member buffers and looked up through LanguageMgr, while colours
 * follow the language that LanguageManager reports.
 */
#include "localisation/language_tool.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "framework/message_center.h"
#include "localisation/language_manager.h"
#include "localisation/language_mgr.h"

namespace Tembrik::ToolUtil {

PLATFORM_REGISTER_COMPONENT(LanguageTool);
PLATFORM_REGISTER_COMPONENT(LanguageColor);
PLATFORM_REGISTER_COMPONENT(LanguageDropdown);

bool LanguageTool::IsLanguageToolBool = false;

namespace {

// Clears the static flag when the process state is reset, so that the next tool to wake makes the
// start-up choice again.
const bool kReset = platform::ProcessState::OnReset([] { LanguageTool::IsLanguageToolBool = false; });

// "a-b-c" at '-' -> {"a", "b", "c"}; "" -> {""}; a trailing separator gives a last empty piece.
void Split(std::string_view text, char separator, std::vector<std::string>& out) {
  // The caller's vector is emptied and reused, and neighbouring separators keep an empty piece
  // between them: "a--b" gives "a", "" and "b".
  out.clear();
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    out.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return;
    from = at + 1;
  }
}

int Channel(float value) {
  // Clamping first keeps the result within 0 to 255, which two hex digits can hold. A value of 0.5
  // gives 127.5, which lround takes to 128.
  const float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
  return static_cast<int>(std::lround(clamped * 255.0f));
}

YX::DelMessageDelivery Handler(LanguageTool* tool) {
  return YX::DelMessageDelivery::Bind<&LanguageTool::AmendInitLanguageTool>(tool);
}

}  // namespace

platform::Color ColorText::For(::Tembrik::ToolUtil::LanguageType language) const {
  using L = ::Tembrik::ToolUtil::LanguageType;
  switch (language) {
    case L::PT:
      return PT;
    case L::JP:
      return JP;
    case L::Ru:
      return Ru;
    case L::Vi:
      return Vi;
    case L::Phi:
      return Phi;
    case L::De:
      return De;
    case L::IDN:
      return IDN;
    case L::TW:
      return TW;
    case L::Kr:
      return Kr;
    case L::Br:
      return Br;
    case L::MX:
      return MX;
    // Languages without a case of their own, such as Thai, Es and Fr, use the English colour.
    default:
      return En;
  }
}

void LanguageTool::Awake() {
  // An alpha of 0 counts as not set and takes the English colour. This stands before the early
  // return because every tool has its own colour sets, not just the one that makes the choice.
  for (ColorText& set : _colorTexts) {
    if (set.Br.a == 0) set.Br = set.En;
    if (set.MX.a == 0) set.MX = set.En;
  }
  if (IsLanguageToolBool) return;
  // Set before the choice, since SetLanguage dispatches a message and a tool woken by it must not
  // choose again.
  IsLanguageToolBool = true;
  LanguageType = LanguageManager::Instance()->ChooseLanguageAtFirstStart();
}

void LanguageTool::Start() {
  // The start-up message goes out during Awake, before this tool subscribes, so the first
  // translation has to be made directly.
  Apply();
  if (_subscribed) return;
  YX::MessageCenter::AddMsgListener(std::string(kLanguageChangedMessage), Handler(this));
  _subscribed = true;
}

void LanguageTool::OnDestroy() {
  if (!_subscribed) return;
  YX::MessageCenter::RemoveMsgListener(std::string(kLanguageChangedMessage), Handler(this));
  _subscribed = false;
}

void LanguageTool::AmendInitLanguageTool(const YX::MessageEntity* /*entity*/) {
  Apply();
}

void LanguageTool::Apply() {
  platform::Object* self = GetObject();
  // A tool with children or listed targets handles only those and its colours; a bare one walks
  // the trees of all loaded roots.
  if (self->ChildCount() > 0 || !_amendTargets.empty()) {
    TranslateTree(self);
    for (const auto& target : _amendTargets)
      if (platform::Object* node = target.Get()) Translate(node);
    Recolour();
    return;
  }
  for (platform::Object* root : platform::detail::LoadedRoots()) TranslateTree(root);
}

void LanguageTool::TranslateTree(platform::Object* node) {
  Translate(node);
  for (int i = 0; i < node->ChildCount(); ++i)
    if (platform::Object* child = node->GetChild(i)) TranslateTree(child);
}

void LanguageTool::Translate(platform::Object* node) {
  // The piece after the first dash is the key, and later pieces are ignored: "Txt-Play" looks up
  // "Play". A name without a dash is left alone.
  Split(node->Name(), '-', objs);
  if (objs.size() < 2) return;
  // This reference points into objs, so the splits below use other buffers; reusing objs would
  // leave it dangling.
  const std::string& segment = objs[1];
  if (auto* text = node->GetComponent<platform::ui::Text>()) {
    // An equals sign separates a value for the star: "Txt-Level *=5" looks up "Level *" and puts 5
    // in it.
    Split(segment, '=', objs2);
    text->text =
        objs2.size() >= 2 ? LanguageMgr::GetValueToKey(objs2[0], objs2[1]) : LanguageMgr::GetValueToKey(segment);
  }
  if (auto* image = node->GetComponent<platform::ui::Image>()) {
    // A hash mark asks for the picture's own size: "Img-Title#" loads Path + "Title" and then
    // resizes the image, while "Img-Title" keeps the size it has.
    Split(segment, '#', objs3);
    const bool natural = objs3.size() >= 2;
    image->sprite = platform::AssetRef<platform::Sprite>(LanguageMgr::GetImg(Path + (natural ? objs3[0] : segment)));
    if (natural) image->SetNativeSize();
  }
}

void LanguageTool::Recolour() {
  LanguageManager* manager = LanguageManager::Instance();
  for (const ColorText& set : _colorTexts) {
    for (const auto& ref : set.Texts)
      if (auto* text = ref.Get()) text->color = set.For(manager->LanguageType());
    for (const auto& ref : set.Outlines)
      if (auto* outline = ref.Get()) outline->effectColor = set.For(manager->LanguageType());
    for (const auto& ref : set.Images)
      if (auto* image = ref.Get()) image->color = set.For(manager->LanguageType());
  }
}

platform::Color LanguageTool::GetColor(int index) {
  // The index comes from the caller, so one outside the list is logged and gets a clear colour
  // instead of reading past the end.
  if (index < 0 || index >= static_cast<int>(_colorTexts.size())) {
    platform::Debug::LogError("LanguageTool on " + GetObject()->Path() + ": GetColor(" + std::to_string(index) +
                              "): no such colour set (it has " + std::to_string(_colorTexts.size()) + ")");
    return platform::Color::Clear();
  }
  return _colorTexts[static_cast<std::size_t>(index)].For(LanguageManager::Instance()->LanguageType());
}

std::string LanguageTool::GetHtmlStringRGB(int index, std::string_view target) {
  const platform::Color c = GetColor(index);
  // Six digits and the closing null need 7 of the 8 bytes. Red 1, green 0.5 and blue 0 give
  // FF8000; alpha is not written.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b));
  return "<color=#" + std::string(hex) + ">" + std::string(target) + "</color>";
}

// The order is that of the enumeration from En on, because Start maps list position i to language
// value i + 1. A label moved here alone would select the wrong language.
std::vector<std::string> LanguageDropdown::OptionLabels() {
  return {"English",          "Português", "日本語",   "ไทย",      "Русский",  "Bahasa Melayu",
          "Tiếng Việt",       "العربية",   "Türkçe",   "Filipino", "简体中文", "Deutsch",
          "Bahasa Indonesia", "Español",   "Français", "繁體中文", "한국어",   "Português (Brasil)",
          "Español (México)"};
}

void LanguageDropdown::Start() {
  // A control assigned beforehand is kept; otherwise the one on this node is used.
  if (!_setLanguageBtn) _setLanguageBtn = GetObject()->GetComponent<platform::ui::Dropdown>();
  platform::ui::Dropdown* list = _setLanguageBtn.Get();
  if (!list) {
    platform::Debug::LogWarning("LanguageDropdown on " + GetObject()->Path() +
                                ": no list control (platform.ui.Dropdown) on this node; add one in its template");
    return;
  }
  list->ClearOptions();
  list->AddOptions(OptionLabels());
  // Each name in its own language's glyph forms: 日本語 in Japanese ones even while Chinese is in effect.
  list->optionLanguages = {"en",    "pt", "ja", "th", "ru", "ms",    "vi", "ar",    "tr",   "fil",
                           "zh-CN", "de", "id", "es", "fr", "zh-TW", "ko", "pt-BR", "es-MX"};
  // Positions count from 0 and languages from 1, so English is entry 0. Setting it without
  // notification keeps the mere filling of the list from storing and announcing a language.
  list->SetValueWithoutNotify(static_cast<int>(LanguageManager::Instance()->LanguageType()) - 1);
  list->onValueChanged.AddListener(this, [](int v) {
    LanguageManager::Instance()->SetLanguage(static_cast<::Tembrik::ToolUtil::LanguageType>(v + 1));
  });
}

}  // namespace Tembrik::ToolUtil
