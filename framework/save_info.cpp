/*
 * Keeps a record as one text entry in Prefs under SaveInfo_key. Finish sets the key and then
 * loads, Load falls back to Init when no entry can be read, and Save writes nothing until Finish
 * has run. Two helpers bound numbers: KeepInRange a stored field, AddCoins a coin total.
 */
#include "framework/save_info.h"

#include "platform/core/debug.h"
#include "platform/store/prefs.h"

namespace YX {

void SaveInfo::Finish() {
  if (_constructed) {
    platform::Debug::LogError("SaveInfo \"" + SaveInfo_key +
                              "\": Construct was called twice; the record is kept as it is");
    return;
  }
  // Set before Load, so an Init that calls Save passes the check there.
  _constructed = true;
  SetKey();
  Load();
}

void SaveInfo::ReportForeignSelf() const {
  platform::Debug::LogError("SaveInfo \"" + SaveInfo_key +
                            "\": Construct was handed another record; the record is not loaded");
}

void SaveInfo::Load() {
  if (platform::Prefs::HasKey(SaveInfo_key)) {
    const std::string text = platform::Prefs::GetString(SaveInfo_key);
    std::string error;
    if (_read(*this, text, error)) return;
    // The reader changed nothing, so the fields still hold their initial values; the bad entry stays until the
    // next Save replaces it.
    platform::Debug::LogError("SaveInfo \"" + SaveInfo_key + "\": the stored record cannot be read (" + error +
                              "); starting from first-run values, the entry is replaced at the next save");
  }
  Init();
}

void SaveInfo::Save() {
  if (!_constructed) {
    platform::Debug::LogError("SaveInfo \"" + SaveInfo_key +
                              "\": Save before construction finished (the record's constructor must call "
                              "Construct(*this)); nothing is written");
    return;
  }
  platform::Prefs::SetString(SaveInfo_key, _write(*this));
}

bool KeepInRange(const std::string& record, const char* field, int32_t& value, int32_t lo, int32_t hi) {
  if (value >= lo && value <= hi) return true;
  // With a range of 0..5, a stored 9 becomes 5 and a stored -2 becomes 0.
  const int32_t kept = value < lo ? lo : hi;
  platform::Debug::LogError("SaveInfo \"" + record + "\": stored " + field + " " + std::to_string(value) +
                            " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                            std::to_string(kept));
  value = kept;
  return false;
}

int32_t AddCoins(int32_t coins, int32_t add) {
  // Summed in 64 bits because two large int32_t values could overflow; 5 plus -8 gives -3, which
  // is raised to 0.
  const int64_t sum = static_cast<int64_t>(coins) + add;
  return static_cast<int32_t>(sum < 0 ? 0 : sum > kMaxCoins ? kMaxCoins : sum);
}

}  // namespace YX
