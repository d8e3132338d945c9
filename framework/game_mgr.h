// GameMgr<T>: the base of each game's manager (T is the manager class itself). It gives every manager one
// instance per class (found in the scene or made on demand), a fixed start-up when the manager object first
// wakes (LoadInfo, then LoadGame), the level-flow operations each game implements, coin-flight effects, a keyed
// registry of float-by-reference delegates and two small geometry helpers; rewarded adverts are asked for
// through the service layer's advert object. Main thread only.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/debug.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/type_name.h"
#include "framework/coin_chip_anim.h"
#include "framework/load_data_mgr.h"
#include "framework/load_panel.h"
#include "framework/pool_mgr.h"
#include "framework/tips_panel.h"
#include "framework/view_mgr.h"
#include "localisation/language_mgr.h"
#include "services/dovrin.h"

namespace YX {

// A multicast delegate taking one float by reference: subscribers run in the order they were combined, each may
// read and change the value, and the caller sees the final one. Subscribers carry an identity (target and
// method) so that one can be taken out again:
//   DelBaseDelegate::Bind<&Vok_Level::OnTurnEnd>(level)   a method of an object
//   DelBaseDelegate(&OnTurnEnd)                            a free function
class DelBaseDelegate {
 public:
  using Function = void (*)(float&);

  DelBaseDelegate() = default;         // empty: calling it does nothing
  DelBaseDelegate(Function function);  // NOLINT: reads like handing over the function
  // One subscriber whose identity the caller names: two are the same when `target` and `method` are equal.
  DelBaseDelegate(const void* target, const void* method, std::function<void(float&)> call);

  template <auto Method, class C>
  static DelBaseDelegate Bind(C* target) {
    return DelBaseDelegate(target, &kMethodTag<Method>, [target](float& value) { (target->*Method)(value); });
  }

  // The subscribers of this one followed by those of `other`.
  DelBaseDelegate operator+(const DelBaseDelegate& other) const;
  // This one without the last occurrence of `other`'s subscriber list (as a contiguous run); unchanged when it
  // does not occur or `other` is empty.
  DelBaseDelegate operator-(const DelBaseDelegate& other) const;

  // Calls every subscriber in order with `value`. A subscriber must not change this very delegate while it
  // runs; call a copy when it might (SetDelBase does).
  void operator()(float& value) const;
  bool Empty() const { return _subscribers.empty(); }
  int Count() const { return static_cast<int>(_subscribers.size()); }

 private:
  template <auto Method>
  static inline const char kMethodTag = 0;

  struct Subscriber {
    const void* target = nullptr;
    const void* method = nullptr;
    std::function<void(float&)> call;
    bool operator==(const Subscriber& o) const { return target == o.target && method == o.method; }
  };
  std::vector<Subscriber> _subscribers;
};

namespace game_mgr_detail {
// The two debug lines of GetDis, shared by every manager class.
void LogDistance(bool tooClose);
// The debug lines and tips of the rewarded-advert requests.
inline constexpr const char* kRewardLine = "LookVideo!!   奖励回调";
inline constexpr const char* kNoAdLine = "LookVideo!!   没广告";
inline constexpr const char* kSkippedLine = "LookVideo!!   玩家跳过广告";
inline constexpr const char* kNoAdTip = "Ad is not ready yet, please try again later.";
inline constexpr const char* kSkippedTip = "Skip ads, lose rewards.";
// Opens the tip `key` on the tips page, when there is one.
inline void OpenTip(const char* key) {
  if (TipsPanel* tips = ViewMgr::GetViewPage<TipsPanel>()) tips->OpenTips(key);
}
// Asks the advert layer's one object for a rewarded advert; without an advert object, `error` runs (logged).
// Inline, like the requests themselves: only a program that makes a manager class links the advert layer.
inline void ShowRewardAd(const std::string& scenes, const std::string& position, std::function<void()> success,
                         std::function<void()> error, std::function<void()> skip) {
  Max::Ad::AdBase* ad = Max::Dovrin::instance().ad.get();
  if (!ad) {
    platform::Debug::LogError("LookVideo: the advert layer has no advert object; the request counts as no advert");
    if (error) error();
    return;
  }
  ad->ShowRewardAd(scenes, position, std::move(success), std::move(error), std::move(skip));
}
// One coin of PlayChipPs: a chip of pool `chipName` under `parent`, at `origin` with scale 1, flying to `pos`.
// A pool that does not hand out coin chips is logged and no coin flies.
void LaunchChip(std::string_view chipName, platform::Vec3 origin, platform::Vec3 pos, platform::Object* parent,
                std::function<void()> del, float time);
}  // namespace game_mgr_detail

template <class T>
class GameMgr : public platform::Component {
 public:
  using DelBase = DelBaseDelegate;

  // The manager of this class: the cached one while it lives, else one found in the loaded scenes, else a new
  // object named after the class with a new T on it (its start-up runs before this returns).
  static T* Instance();

  // [SECTION] level flow, implemented by each game
  // Shows the game's first page.
  virtual void LoadGame() = 0;
  // Starts play at the saved level of the normal set.
  virtual void StartGame() = 0;
  // Reloads the current level.
  virtual void AgainGame() = 0;
  // Advances to the next level and records progress.
  virtual void NextGame() = 0;
  // Goes back one level.
  virtual void LastGame() = 0;
  // Tears down the current level when the player returns to the menu.
  virtual void BackMenu() = 0;

  // [SECTION] rewarded adverts, through the advert layer's one object. `scenes` and `position` are placement
  // strings the advert layer only reports. The advert layer keeps only the latest request's callbacks.
  // Runs `del(true)` when the advert granted its reward; `del(false)` with a tip to the player when no advert
  // was ready or the player closed it early.
  virtual void LookVideo(const std::string& scenes, const std::string& position, std::function<void(bool)> del);
  // Shows the loading page ("Show Ads", translated) while the advert is asked for, hides it when the answer comes, and
  // runs `succeed` only when the advert granted its reward; otherwise tells the player with a tip.
  virtual void LookSucceedVideo(const std::string& scenes, const std::string& position, std::function<void()> succeed);

  // [SECTION] coin flights
  // One chip of pool `chipName` (a CoinChipAnim; "Vok_Coin", "Zel_Coin") taken under `parent`, placed at the world
  // point `origin` with scale 1, flies to `pos` in about `time` seconds and runs `del` on arrival.
  virtual void PlayChipPs(std::string_view chipName, platform::Vec3 origin, platform::Vec3 pos,
                          platform::Object* parent, std::function<void()> del, float time);
  // A burst of fifteen chips, each flying for 1 second with no callback.
  virtual void PlayChipPs(std::string_view chipName, platform::Vec3 origin, platform::Vec3 pos,
                          platform::Object* parent);

  static constexpr int kBurstChips = 15;

  // [SECTION] geometry
  // The squared distance between the two objects' world positions (not the distance), with a debug line that
  // says whether it is below `distance` squared. A null object is logged and gives 0.
  float GetDis(const platform::Object* target1, const platform::Object* target2, float distance) const;
  // `dir` rotated by `angle` degrees about `axis` (right-handed). A zero axis leaves `dir` as it is.
  static platform::Vec3 AngleAxis(float angle, platform::Vec3 axis, platform::Vec3 dir);

  // [SECTION] keyed delegates
  // Stores `del` under `key`, after the subscribers already there.
  void AddDelBese(const std::string& key, const DelBase& del);
  // Takes the last occurrence of `del` out of the delegate under `key`; the key stays, possibly empty. An
  // absent key does nothing.
  void RemoveDelBese(const std::string& key, const DelBase& del);
  // Calls the delegate under `key` with `value` by reference, when there is one with subscribers.
  void SetDelBase(const std::string& key, float& value);

  std::map<std::string, DelBase> DelBaseDic2;

  // The start-up, when the manager object first wakes: LoadInfo, then LoadGame. A derived Awake calls this.
  void Awake() override {
    LoadInfo();
    LoadGame();
  }

 protected:
  // The framework start-up, once per manager class and process; overrides call the base first and then load
  // the game's own record and level assets.
  virtual void LoadInfo();

  // True once the framework start-up of this manager class has run (despite its name).
  static inline bool IsFirst = false;

 private:
  static platform::Ref<T>& instance();
  static void RegisterReset();
};

// [SECTION] template definitions

template <class T>
platform::Ref<T>& GameMgr<T>::instance() {
  static platform::Ref<T> cached;
  return cached;
}

template <class T>
void GameMgr<T>::RegisterReset() {
  static const bool registered = platform::ProcessState::OnReset([] {
    instance() = nullptr;
    IsFirst = false;
  });
  (void)registered;
}

template <class T>
T* GameMgr<T>::Instance() {
  static_assert(std::is_base_of_v<GameMgr<T>, T>, "GameMgr<T> takes the manager class itself as T");
  RegisterReset();
  if (T* live = instance().Get()) return live;
  if (T* found = platform::FindObjectOfType<T>()) {
    instance() = found;
    return found;
  }
  platform::Object* host = platform::Object::Create(std::string(platform::TypeNameOf<T>()));
  T* made = host->template AddComponent<T>();
  instance() = made;
  return made;
}

template <class T>
void GameMgr<T>::LoadInfo() {
  RegisterReset();
  if (IsFirst) return;
  IsFirst = true;
  LoadDataMgr::LoadData();
  PoolMgr::ReadPoolPre();
}

template <class T>
void GameMgr<T>::LookVideo(const std::string& scenes, const std::string& position, std::function<void(bool)> del) {
  using namespace game_mgr_detail;
  auto answer = [del = std::move(del)](bool granted) {
    if (del) del(granted);
  };
  ShowRewardAd(
      scenes, position,
      [answer] {
        answer(true);
        platform::Debug::Log(kRewardLine);
      },
      [answer] {
        answer(false);
        platform::Debug::Log(kNoAdLine);
        OpenTip(kNoAdTip);
      },
      [answer] {
        answer(false);
        platform::Debug::Log(kSkippedLine);
        OpenTip(kSkippedTip);
      });
}

template <class T>
void GameMgr<T>::LookSucceedVideo(const std::string& scenes, const std::string& position,
                                  std::function<void()> succeed) {
  using namespace game_mgr_detail;
  if (LoadPanel* loading = ViewMgr::ShowViewPage<LoadPanel>())
    loading->SetLoadText(Tembrik::ToolUtil::LanguageMgr::GetValueToKey("Show Ads"));
  ShowRewardAd(
      scenes, position,
      [succeed = std::move(succeed)] {
        ViewMgr::HideViewPage<LoadPanel>();
        if (succeed) succeed();
        platform::Debug::Log(kRewardLine);
      },
      [] {
        ViewMgr::HideViewPage<LoadPanel>();
        platform::Debug::Log(kNoAdLine);
        OpenTip(kNoAdTip);
      },
      [] {
        ViewMgr::HideViewPage<LoadPanel>();
        platform::Debug::Log(kSkippedLine);
        OpenTip(kSkippedTip);
      });
}

template <class T>
void GameMgr<T>::PlayChipPs(std::string_view chipName, platform::Vec3 origin, platform::Vec3 pos,
                            platform::Object* parent, std::function<void()> del, float time) {
  game_mgr_detail::LaunchChip(chipName, origin, pos, parent, std::move(del), time);
}

template <class T>
void GameMgr<T>::PlayChipPs(std::string_view chipName, platform::Vec3 origin, platform::Vec3 pos,
                            platform::Object* parent) {
  for (int i = 0; i < kBurstChips; ++i) PlayChipPs(chipName, origin, pos, parent, nullptr, 1);
}

template <class T>
float GameMgr<T>::GetDis(const platform::Object* target1, const platform::Object* target2, float distance) const {
  if (!target1 || !target2) {
    game_mgr_detail::LogDistance(false);
    return 0;
  }
  const platform::Vec3 d = target1->Position() - target2->Position();
  const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
  game_mgr_detail::LogDistance(d2 < distance * distance);
  return d2;
}

template <class T>
platform::Vec3 GameMgr<T>::AngleAxis(float angle, platform::Vec3 axis, platform::Vec3 dir) {
  const float length = axis.Length();
  if (!(length > 1e-6f)) return dir;
  const platform::Vec3 k = axis / length;
  const float radians = angle * platform::mathf::kDeg2Rad;
  const float c = std::cos(radians), s = std::sin(radians);
  // Rodrigues' rotation: v cos + (k x v) sin + k (k . v)(1 - cos).
  const platform::Vec3 cross{k.y * dir.z - k.z * dir.y, k.z * dir.x - k.x * dir.z, k.x * dir.y - k.y * dir.x};
  const float dot = k.x * dir.x + k.y * dir.y + k.z * dir.z;
  return dir * c + cross * s + k * (dot * (1 - c));
}

template <class T>
void GameMgr<T>::AddDelBese(const std::string& key, const DelBase& del) {
  auto it = DelBaseDic2.find(key);
  if (it == DelBaseDic2.end())
    DelBaseDic2.emplace(key, del);
  else
    it->second = it->second + del;
}

template <class T>
void GameMgr<T>::RemoveDelBese(const std::string& key, const DelBase& del) {
  auto it = DelBaseDic2.find(key);
  if (it == DelBaseDic2.end()) return;
  it->second = it->second - del;
}

template <class T>
void GameMgr<T>::SetDelBase(const std::string& key, float& value) {
  auto it = DelBaseDic2.find(key);
  if (it == DelBaseDic2.end() || it->second.Empty()) return;
  // A copy: a subscriber may add or remove delegates under this key while it runs.
  const DelBase del = it->second;
  del(value);
}

}  // namespace YX
