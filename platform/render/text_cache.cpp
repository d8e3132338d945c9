/*
 * Keeps rasterised strings in a map keyed by the text and the raw bytes of its style. Get finds or
 * makes an entry and stamps it with the current frame, Touch renews that stamp without a lookup,
 * and EndFrame periodically releases entries whose stamp is too old. Each removal advances the
 * generation, which tells holders of kept pointers to ask again.
 */
#include "platform/render/text_cache.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/render/textures.h"

namespace platform {
namespace {

struct Entry {
  TextTexture tex;  // first, so that a kept TextTexture* leads back to its entry
  int64_t lastFrame = 0;
};
// Touch casts a TextTexture pointer to its Entry, which is valid only while the first member
// shares the entry's address.
static_assert(std::is_standard_layout_v<Entry>);

struct State {
  std::unordered_map<std::string, Entry> entries;
  std::string key;  // reused lookup buffer
  int64_t lastSweep = 0;
  uint64_t generation = 1;
};

State& S() {
  static State* s = new State();  // never freed: see Textures
  return *s;
}

// Advances the generation as well, so pointers kept from before the reset are not reused.
void DropAll() {
  State& s = S();
  for (auto& [key, e] : s.entries) Textures::Release(e.tex.texture);
  s.entries.clear();
  s.lastSweep = 0;
  ++s.generation;
}

const bool kReset = ProcessState::OnReset(DropAll);

template <class T>
void AppendBytes(std::string& out, const T& v) {
  char buf[sizeof(T)];
  std::memcpy(buf, &v, sizeof(T));
  out.append(buf, sizeof(T));
}

}  // namespace

const TextTexture* TextCache::Get(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty() || !(style.fontSize > 0)) return nullptr;
  State& s = S();
  s.key.assign(utf8);
  // Marks where the text ends and the fixed-size style bytes begin.
  s.key.push_back('\0');
  AppendBytes(s.key, style.fontSize);
  AppendBytes(s.key, style.bold);
  AppendBytes(s.key, style.align);
  AppendBytes(s.key, style.maxWidth);
  AppendBytes(s.key, style.lineSpacing);
  // The language picks among fonts for shared Chinese and Japanese characters: a change of language redraws.
  const TextLanguage language = style.language == TextLanguage::InEffect ? TextRasterizer::Language() : style.language;
  AppendBytes(s.key, language);
  auto it = s.entries.find(s.key);
  if (it == s.entries.end()) {
    Image img = TextRasterizer::Render(utf8, style);
    Entry e;
    e.tex.width = static_cast<float>(img.width);
    e.tex.height = static_cast<float>(img.height);
    e.tex.texture = Textures::Register(std::move(img));
    // Map nodes do not move on a rehash, so pointers handed out earlier survive this insertion. A
    // failed registration is stored too, with texture 0, and is not rasterised again on each call.
    it = s.entries.emplace(s.key, e).first;
  }
  it->second.lastFrame = Time::frameCount;
  return it->second.tex.texture ? &it->second.tex : nullptr;
}

void TextCache::EndFrame() {
  State& s = S();
  // Sweeps at most every 60 frames, or at once if the frame count has gone backwards. An entry
  // last used at frame 100 survives a sweep at 280 (age 180) but not one at 281.
  if (Time::frameCount - s.lastSweep < 60 && Time::frameCount >= s.lastSweep) return;
  s.lastSweep = Time::frameCount;
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (Time::frameCount - it->second.lastFrame > kKeepFrames || it->second.lastFrame > Time::frameCount) {
      Textures::Release(it->second.tex.texture);
      it = s.entries.erase(it);
      ++s.generation;
    } else {
      ++it;
    }
  }
}

uint64_t TextCache::Generation() {
  return S().generation;
}

void TextCache::Touch(const TextTexture* texture) {
  if (texture) reinterpret_cast<Entry*>(const_cast<TextTexture*>(texture))->lastFrame = Time::frameCount;
}

std::size_t TextCache::Count() {
  return S().entries.size();
}

}  // namespace platform
