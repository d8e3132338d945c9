/*
 * Builds advert cards, advert strips and confirm dialogs out of UI objects at the moment they are
 * asked for. Each screen starts from Overlay, which gives it a root of its own, and is filled
 * through AddImage, AddText and AddButton. The buttons of a card or dialog destroy it and then
 * report through the callback handed in, which is moved out first so that it runs at most once. A
 * strip is kept in g_views instead, and is switched on and off.
 */
#include "app/service_screens.h"

#include <cmath>
#include <cstdio>

#include "platform/assets/assets.h"
#include "platform/core/event_stream.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "localisation/language_mgr.h"

namespace app {
namespace {

using platform::Color;
using platform::Object;
using platform::Vec2;
namespace ui = platform::ui;
namespace sdk = platform::sdk;

constexpr int kOverlayOrder = 1000;  // above every page

using Tembrik::ToolUtil::LanguageMgr;

// The screens below are built in code; their words come from the language table like every page's.
std::string Tr(const std::string& key) {
  return LanguageMgr::GetValueToKey(key);
}

// No scene change clears this root away, so whoever builds on it must destroy it or keep a
// reference to it.
Object* Overlay(const char* name) {
  Object* root = Object::Create(name);
  root->AddComponent<ui::Canvas>()->sortingOrder = kOverlayOrder;
  root->AddComponent<ui::GraphicRaycaster>();
  platform::DontDestroyOnLoad(root);
  return root;
}

// `at` is a local position: the card's Close button at y -150, on a card at y 40, sits at -110 on
// the root.
ui::Image* AddImage(Object* parent, const char* name, const char* sprite, Color color, Vec2 size, Vec2 at) {
  Object* o = Object::Create(name, parent);
  o->SetLocalPosition({at.x, at.y, 0});
  o->AddComponent<ui::RectTransform>()->size = size;
  auto* image = o->AddComponent<ui::Image>();
  image->sprite = platform::AssetRef<platform::Sprite>(platform::Assets::Load<platform::Sprite>(sprite));
  image->color = color;
  return image;
}

ui::Text* AddText(Object* parent, const char* name, const std::string& text, float size, Color color, Vec2 box, Vec2 at,
                  bool bold = false) {
  Object* o = Object::Create(name, parent);
  o->SetLocalPosition({at.x, at.y, 0});
  o->AddComponent<ui::RectTransform>()->size = box;
  auto* t = o->AddComponent<ui::Text>();
  t->text = text;
  t->fontSize = static_cast<int>(size);
  t->color = color;
  t->bold = bold;
  // Keeps text out of hit testing, so a tap on a label reaches the button image beneath it.
  t->raycastTarget = false;
  return t;
}

ui::Button* AddButton(Object* parent, const char* name, const std::string& label, Color color, Vec2 at) {
  ui::Image* image = AddImage(parent, name, "Sprites/UI/Button", color, {260, 84}, at);
  AddText(image->GetObject(), "Label", label, 32, Color::White(), {250, 80}, {0, 0}, true);
  // The Button shares the image's object, so the image is the area that takes the tap. The caller
  // still has to add a listener.
  return image->GetObject()->AddComponent<ui::Button>();
}

// Runs the card: the countdown of a rewarded advert, then the reward, and the close.
class AdCard : public platform::Component {
 public:
  sdk::AdPresentationCallbacks callbacks;
  // At 0 or less Update does nothing, which is how a card without a reward stays idle.
  double rewardSeconds = 0;
  // Set before rewardEarned runs and never cleared, so one card pays once.
  bool rewarded = false;
  platform::Ref<ui::Text> countdown;

  void Start() override { _openedAt = platform::Time::unscaledTime; }
  void Update() override {
    if (rewardSeconds <= 0 || rewarded) return;
    // Measured from the opening time, not summed per frame, so long frames add no drift. With 5
    // seconds to wait and 3.2 gone, `left` is 1.8 and the text shows 2; it never shows 0, as that
    // case takes the branch below.
    const double left = rewardSeconds - (platform::Time::unscaledTime - _openedAt);
    if (left <= 0) {
      rewarded = true;
      if (auto* t = countdown.Get()) t->text = Tr("Reward earned. You may close the advert.");
      if (callbacks.rewardEarned) callbacks.rewardEarned();
      return;
    }
    if (auto* t = countdown.Get())
      t->text = LanguageMgr::GetValueToKey("Reward in * s", std::to_string(static_cast<int>(std::ceil(left))));
  }
  // Clearing the callbacks drops rewardEarned too, so a card closed before its countdown ends can
  // no longer pay. A second call finds `closed` empty and reports nothing. `closed` is held in a
  // local and runs last, when the card is already given up.
  void Close() {
    auto closed = std::move(callbacks.closed);
    callbacks = {};
    platform::Destroy(GetObject());
    if (closed) closed();
  }

 private:
  double _openedAt = 0;
};

// One slot per format, indexed by the enum's value and empty until ShowView first builds that
// strip.
platform::Ref<Object> g_views[sdk::kAdFormatCount];

}  // namespace

void AdCards::Present(const sdk::AdPresentation& advert, sdk::AdPresentationCallbacks callbacks) {
  Object* root = Overlay("AdCard");
  AddImage(root, "Dim", "Sprites/UI/Pixel", {0.03f, 0.05f, 0.1f, 0.82f}, {720, 1334}, {0, 0});
  ui::Image* card = AddImage(root, "Card", "Sprites/UI/Card", {0.98f, 0.97f, 0.93f, 1}, {600, 460}, {0, 40});
  Object* c = card->GetObject();
  const bool rewardedFormat = advert.format == sdk::AdFormat::Rewarded;
  AddText(c, "Title", Tr(rewardedFormat ? "Rewarded advert" : "Advert"), 44, {0.15f, 0.17f, 0.25f, 1}, {560, 60},
          {0, 160}, true);
  AddText(c, "Body",
          LanguageMgr::GetValueToKey("A local stand-in for * adverts", sdk::AdFormatName(advert.format)) +
              (advert.networkName.empty() ? "" : " (" + advert.networkName + ")"),
          28, {0.3f, 0.32f, 0.4f, 1}, {540, 100}, {0, 70});
  // Sits on the root, not on the card image, because Close destroys the controller's own object
  // and the dimming must go with it.
  auto* controller = root->AddComponent<AdCard>();
  controller->callbacks = std::move(callbacks);
  // Other formats get 0 whatever the advert carries, which switches the countdown off.
  controller->rewardSeconds = rewardedFormat ? advert.rewardSeconds : 0;
  if (rewardedFormat)
    controller->countdown = AddText(c, "Countdown", "", 30, {0.85f, 0.45f, 0.1f, 1}, {540, 50}, {0, -20}, true);
  ui::Button* close = AddButton(c, "Close", Tr("Close"), {0.27f, 0.55f, 0.95f, 1}, {0, -150});
  // The listener holds a Ref and checks it, so a click that comes after the card is gone does
  // nothing.
  platform::Ref<AdCard> ref = controller;
  close->onClick.AddListener(controller, [ref] {
    if (AdCard* open = ref.Get()) open->Close();
  });
  platform::EventStream::Emit("advert_card", {{"format", sdk::AdFormatName(advert.format)}});
}

void AdCards::ShowView(sdk::AdFormat format, sdk::AdViewPosition position) {
  // A reference to the slot, so the assignment at the end of the block fills g_views itself.
  auto& view = g_views[static_cast<int>(format)];
  if (!view) {
    Object* root = Overlay(format == sdk::AdFormat::Banner ? "BannerAdvert" : "MRecAdvert");
    const bool mrec = format == sdk::AdFormat::MRec;
    // The layout is 1334 high and centred, so its edges lie at 667 and -667. A banner 110 high at
    // 612 reaches from 557 to 667 and touches the top edge; -612 mirrors it at the bottom.
    const float y = position == sdk::AdViewPosition::TopCenter      ? 612.f
                    : position == sdk::AdViewPosition::BottomCenter ? -612.f
                                                                    : 0.f;
    ui::Image* strip = AddImage(root, "Strip", "Sprites/UI/Strip", {0.12f, 0.12f, 0.16f, 0.92f},
                                mrec ? Vec2{600, 500} : Vec2{720, 110}, {0, y});
    AddText(strip->GetObject(), "Label", Tr(mrec ? "Medium rectangle advert" : "Banner advert"), 28, {1, 1, 1, 0.9f},
            {560, 60}, {0, 0});
    view = root;
  }
  view->SetActive(true);
}

void AdCards::HideView(sdk::AdFormat format) {
  // A format that was never shown has an empty slot and is skipped. The strip is hidden, not
  // destroyed, so the next ShowView reuses it.
  if (Object* view = g_views[static_cast<int>(format)].Get()) view->SetActive(false);
}

void ConfirmDialogs::Confirm(const sdk::DialogRequest& request, std::function<void(bool accepted)> answer) {
  Object* root = Overlay("ConfirmDialog");
  AddImage(root, "Dim", "Sprites/UI/Pixel", {0.03f, 0.05f, 0.1f, 0.7f}, {720, 1334}, {0, 0});
  Object* card = AddImage(root, "Card", "Sprites/UI/Card", {0.98f, 0.97f, 0.93f, 1}, {600, 460}, {0, 0})->GetObject();
  AddText(card, "Title", Tr(request.title), 40, {0.15f, 0.17f, 0.25f, 1}, {560, 60}, {0, 160}, true);
  AddText(card, "Message",
          request.messageValue.empty() ? Tr(request.message)
                                       : LanguageMgr::GetValueToKey(request.message, request.messageValue),
          28, {0.3f, 0.32f, 0.4f, 1}, {540, 160}, {0, 40});
  ui::Button* yes = AddButton(card, "Accept", Tr(request.acceptLabel.empty() ? "OK" : request.acceptLabel),
                              {0.27f, 0.7f, 0.45f, 1}, {140, -150});
  ui::Button* no = AddButton(card, "Cancel", Tr(request.cancelLabel.empty() ? "Cancel" : request.cancelLabel),
                             {0.6f, 0.6f, 0.65f, 1}, {-140, -150});
  // Each listener gets its own copy of `finish`; the shared pointer makes both copies look at one
  // answer, so using it up through one button disables the other as well.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
  platform::Ref<Object> self = root;
  auto finish = [shared, self](bool accepted) {
    if (!*shared) return;  // answered already
    // Emptied before the call, so a second tap stops at the check above. The explicit null is
    // needed because a moved-from std::function need not be empty.
    auto fn = std::move(*shared);
    *shared = nullptr;
    platform::Destroy(self.Get());
    fn(accepted);
  };
  yes->onClick.AddListener(yes, [finish] { finish(true); });
  no->onClick.AddListener(no, [finish] { finish(false); });
  platform::EventStream::Emit("dialog", {{"title", request.title}});
}

}  // namespace app
