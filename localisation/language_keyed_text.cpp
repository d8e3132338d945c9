/*
 * Keeps a text tied to its table key by a helper component on the same node. Set finds or adds
 * that component through On, stores the key and optional value, and calls Show, which looks up the
 * translation and writes it. On also subscribes the component to the language message, whose
 * handler calls Show again with the stored key and value.
 */
#include "localisation/language_keyed_text.h"

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "framework/message_center.h"
#include "localisation/language_manager.h"
#include "localisation/language_mgr.h"

namespace Tembrik::ToolUtil {

PLATFORM_REGISTER_COMPONENT(LanguageKeyedText);

namespace {

// Only the address matters: paired with the component's pointer it identifies the subscription, so
// Handler can build an equal delegate later for removal.
const char kMethod = 0;

// Identified by the component, called through a handle: a component removed without its OnDestroy (one that never
// woke) leaves a subscription that never reaches freed memory and takes itself out at the next dispatch.
YX::DelMessageDelivery Handler(LanguageKeyedText* owner) {
  platform::Ref<LanguageKeyedText> ref = owner;
  const void* identity = owner;
  return YX::DelMessageDelivery(owner, &kMethod, [ref, identity](const YX::MessageEntity* entity) {
    if (LanguageKeyedText* live = ref.Get()) {
      live->AmendInitLanguageTool(entity);
      return;
    }
    // The component is gone, so its old address serves purely as an identity and is never
    // dereferenced; no callback is needed to match the entry.
    YX::MessageCenter::RemoveMsgListener(std::string(kLanguageChangedMessage),
                                         YX::DelMessageDelivery(identity, &kMethod, nullptr));
  });
}

}  // namespace

LanguageKeyedText* LanguageKeyedText::On(platform::ui::Text* text) {
  if (!text) return nullptr;
  platform::Object* node = text->GetObject();
  auto* keyed = node->GetComponent<LanguageKeyedText>();
  if (!keyed) keyed = node->AddComponent<LanguageKeyedText>();
  // Set may run every frame on the same text, so the flag keeps it to one subscription per
  // component.
  if (!keyed->_subscribed) {
    YX::MessageCenter::AddMsgListener(std::string(kLanguageChangedMessage), Handler(keyed));
    keyed->_subscribed = true;
  }
  return keyed;
}

void LanguageKeyedText::Set(platform::ui::Text* text, std::string_view key) {
  if (LanguageKeyedText* keyed = On(text)) {
    keyed->_key = key;
    keyed->_value.clear();
    keyed->_hasValue = false;
    keyed->Show();
  }
}

void LanguageKeyedText::Set(platform::ui::Text* text, std::string_view key, std::string_view value) {
  if (LanguageKeyedText* keyed = On(text)) {
    keyed->_key = key;
    keyed->_value = value;
    // A separate flag lets an empty value still replace the star, which an empty _value alone
    // could not express.
    keyed->_hasValue = true;
    keyed->Show();
  }
}

void LanguageKeyedText::OnDestroy() {
  if (!_subscribed) return;
  YX::MessageCenter::RemoveMsgListener(std::string(kLanguageChangedMessage), Handler(this));
  _subscribed = false;
}

void LanguageKeyedText::AmendInitLanguageTool(const YX::MessageEntity* /*entity*/) {
  Show();
}

void LanguageKeyedText::Show() {
  if (_key.empty()) return;
  auto* text = GetObject()->GetComponent<platform::ui::Text>();
  if (!text) return;
  text->text = _hasValue ? LanguageMgr::GetValueToKey(_key, _value) : LanguageMgr::GetValueToKey(_key);
}

}  // namespace Tembrik::ToolUtil
