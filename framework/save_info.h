// Saved records: a small object whose public fields are one game's progress, kept as one JSON object under its
// key in the settings store. It is loaded when it is constructed (first-run values from Init when nothing usable
// is stored) and written back whole by Save.
#pragma once

#include <cstdint>
#include <string>

#include "platform/json/json_record.h"

namespace YX {

// Base of every saved record. A record lists its public fields once with
//   template <class V> void Fields(V& v) { v("Coin", Coin); ... }
// and its constructor calls Construct(*this) as its last statement:
//
//   class Vok_GameInfo : public YX::SaveInfo {
//    public:
//     Vok_GameInfo() { Construct(*this); }
//     void SetKey() override { SaveInfo::SetKey(); SaveInfo_key = "Vok_GameInfo"; }
//     ...
//    protected:
//     void Init() override { LevelNormalIndex = 1; ... }
//   };
//
// Why Construct and not the base constructor: a base constructor cannot reach the derived SetKey, Init or
// fields, because the derived part does not exist yet. Calling Construct at the end of the derived constructor
// keeps the order a record's life needs (key "Game_Key_Info", field initialisers, SetKey, then Load) with every
// virtual call landing in the derived class. Only the most derived record class calls it, once.
class SaveInfo {
 public:
  virtual ~SaveInfo() = default;

  // Assigns SaveInfo_key; a derived override calls this first. Called once, by Construct.
  virtual void SetKey() {}
  // Writes the whole record as JSON under SaveInfo_key, replacing what was there.
  virtual void Save();

 protected:
  SaveInfo() = default;
  SaveInfo(const SaveInfo&) = default;
  SaveInfo& operator=(const SaveInfo&) = default;

  // Gives every field its first-run value. Called only when nothing usable is stored.
  virtual void Init() = 0;

  // Finishes construction: SetKey, then Load. `self` is the record itself, as its most derived class.
  template <class R>
  void Construct(R& self) {
    static_assert(std::is_base_of_v<SaveInfo, R>, "Construct needs the record itself");
    static_assert(platform::JsonRecord<R>, "a saved record lists its public fields with Fields(visitor)");
    _write = [](const SaveInfo& record) { return platform::JsonUtility::ToJson(static_cast<const R&>(record)); };
    _read = [](SaveInfo& record, const std::string& text, std::string& error) {
      return platform::JsonUtility::FromJsonOverwrite(text, static_cast<R&>(record), &error);
    };
    if (static_cast<SaveInfo*>(&self) != this) {
      ReportForeignSelf();
      return;
    }
    Finish();
  }

  // The key under which the record is stored. Not itself written to the store.
  std::string SaveInfo_key = "Game_Key_Info";

 private:
  using WriteFn = std::string (*)(const SaveInfo&);
  using ReadFn = bool (*)(SaveInfo&, const std::string&, std::string&);

  void Finish();
  void ReportForeignSelf() const;
  // Fills the record from the store, or calls Init when nothing (or nothing readable) is stored.
  void Load();

  WriteFn _write = nullptr;
  ReadFn _read = nullptr;
  bool _constructed = false;
};

// What a saved record may hold, whatever a damaged or hand-edited store says. A stored value outside its range
// is brought into it (and logged with the record and field) when the record is loaded.
inline constexpr int32_t kMaxLevelIndex = 9999;    // four digits on the level label
inline constexpr int32_t kMaxCoins = 999'999'999;  // nine digits on the coin counter
// Brings `value` into [lo, hi]; logs "record.field" and both values when it had to. True when it was in range.
bool KeepInRange(const std::string& record, const char* field, int32_t& value, int32_t lo, int32_t hi);
// `coins` + `add`, held within [0, kMaxCoins]: an award never overflows, a payment never goes below zero.
int32_t AddCoins(int32_t coins, int32_t add);

// An empty record kind kept beside SaveInfo; it has no fields and no behaviour.
class KeyInfo {};

}  // namespace YX
