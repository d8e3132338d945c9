// The stored player profile: install id, first and latest start, login days, advert removal. Stored whole as one
// JSON object under "Dovrin_PlayMan_", its six members in this order.
#pragma once

#include <cstdint>
#include <string>

namespace Max {

class PlayManBean {
 public:
  std::string uuid;         // 32 lower-case hexadecimal digits
  std::string newTimeStr;   // first start, "yyyy-MM-dd HH:mm:ss"
  std::string lastTimeStr;  // latest start
  int32_t loginDay = 1;     // distinct days with a start
  bool isRemoveAd = false;  // once set, never cleared
  int32_t vipLevel = 0;     // kept, never read

  template <class V>
  void Fields(V& v) {
    v("uuid", uuid);
    v("newTimeStr", newTimeStr);
    v("lastTimeStr", lastTimeStr);
    v("loginDay", loginDay);
    v("isRemoveAd", isRemoveAd);
    v("vipLevel", vipLevel);
  }

  const std::string& Uuid() const { return uuid; }
  void Uuid(std::string value) { uuid = std::move(value); }
  const std::string& NewTimeStr() const { return newTimeStr; }
  void NewTimeStr(std::string value) { newTimeStr = std::move(value); }
  const std::string& LastTimeStr() const { return lastTimeStr; }
  void LastTimeStr(std::string value) { lastTimeStr = std::move(value); }
  int32_t LoginDay() const { return loginDay; }
  void LoginDay(int32_t value) { loginDay = value; }
  bool IsRemoveAd() const { return isRemoveAd; }
  void IsRemoveAd(bool value) { isRemoveAd = value; }
  int32_t VipLevel() const { return vipLevel; }
  void VipLevel(int32_t value) { vipLevel = value; }
};

}  // namespace Max
