// A component class that is also a JSON record: the reflection schema and the JSON utility both visit its
// fields in one translation unit (a game manager holding its saved record is one).
#include <gtest/gtest.h>

#include "platform/json/json_record.h"
#include "platform/platform.h"
#include "engine_fixture.h"

namespace {

class RecordComponent : public platform::Component {
 public:
  int Coin = 0;
  template <class V>
  void Fields(V& v) {
    v("Coin", Coin);
  }
};

// No Fields of its own: only the schema's visit applies.
class PlainComponent : public platform::Component {};

using RecordComponentTest = testing_support::EngineTest;

TEST_F(RecordComponentTest, SchemaAndJsonUtilityBothVisitTheFields) {
  platform::Object* obj = platform::Object::Create("Holder");
  auto* record = obj->AddComponent<RecordComponent>();
  obj->AddComponent<PlainComponent>();
  record->Coin = 7;
  EXPECT_EQ(platform::JsonUtility::ToJson(*record), R"({"Coin":7})");
  platform::Object* copy = platform::Instantiate(obj);
  EXPECT_EQ(copy->GetComponent<RecordComponent>()->Coin, 7);
  ASSERT_TRUE(platform::JsonUtility::FromJsonOverwrite(R"({"Coin":9})", *record));
  EXPECT_EQ(record->Coin, 9);
}

}  // namespace
