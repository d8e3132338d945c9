// libFuzzer target for the JSON record utility: fills a record holding every kind of field from the input; when
// that succeeds, writes the record back and checks that reading the written text gives an identical record and
// the same text again (abort otherwise). A failed fill must leave the record untouched. Seeds:
// fuzz/corpus/json_record/.
#include "platform/json/json_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Mode : std::int32_t { Normal = 0, Hard = 1 };

struct Skin {
  std::int32_t Id = 0;
  float Scale = 1;
  std::vector<std::int32_t> Unlocks;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Scale", Scale);
    v("Unlocks", Unlocks);
  }
  bool operator==(const Skin&) const = default;
};

struct FuzzRecord {
  std::int32_t LevelNormalIndex = 1;
  std::int64_t Total = 0;
  std::uint16_t Small = 0;
  float BGValue = 1;
  double Revenue = 0;
  bool IsShake = true;
  std::string uuid = "0123456789abcdef";
  Mode Difficulty = Mode::Normal;
  std::vector<float> Volumes;
  std::vector<bool> Flags;
  std::vector<std::string> Names;
  std::optional<std::vector<std::int32_t>> SkinTargetCount;
  Skin Current;
  std::vector<Skin> Skins;
  std::optional<Skin> Spare;
  std::vector<std::vector<double>> Grid;

  template <class V>
  void Fields(V& v) {
    v("LevelNormalIndex", LevelNormalIndex);
    v("Total", Total);
    v("Small", Small);
    v("BGValue", BGValue);
    v("Revenue", Revenue);
    v("IsShake", IsShake);
    v("uuid", uuid);
    v("Difficulty", Difficulty);
    v("Volumes", Volumes);
    v("Flags", Flags);
    v("Names", Names);
    v("SkinTargetCount", SkinTargetCount);
    v("Current", Current);
    v("Skins", Skins);
    v("Spare", Spare);
    v("Grid", Grid);
  }
  bool operator==(const FuzzRecord&) const = default;
};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "json_record fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzRecord record;
  std::string error;
  if (!platform::JsonUtility::FromJsonOverwrite(input, record, &error)) {
    if (error.empty()) Fail("a failed fill gave no error", std::string(input));
    if (!(record == FuzzRecord{})) Fail("a failed fill changed the record", error);
    return 0;
  }
  const std::string written = platform::JsonUtility::ToJson(record);
  FuzzRecord again;
  if (!platform::JsonUtility::FromJsonOverwrite(written, again, &error)) Fail("its own output was refused", error);
  if (!(again == record)) Fail("the record changed through a write and a read", written);
  const std::string rewritten = platform::JsonUtility::ToJson(again);
  if (rewritten != written) Fail("the text changed through a read and a write", written + "\n" + rewritten);
  return 0;
}
