/*
 * The tests write small JSON content trees into a temporary folder, point Assets at that folder,
 * and check the templates, data assets and scenes that come out. The fixture types at the top
 * supply fields of several kinds to read, and Coin also logs each Awake into the shared Calls
 * list, so a test can tell a loaded template from a live copy. Failure tests wrap the load in a
 * LogCapture and count the messages that name the file and the JSON path. The order inside a
 * content test is the same throughout: write the files, call UseRoot, then load.
 */
#include "platform/assets/assets.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gmock/gmock.h>

#include "engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::Calls;
using testing_support::EngineTest;

namespace fixtures {

// Probe component with a plain value and two kinds of reference: one to an object and one to a
// component. Content refers to it by the namespaced type string "fixtures.Coin".
struct Coin : Component {
  int value = 0;
  Ref<Object> sparkle;
  Ref<Coin> twin;
  // The entry holds the object's name at the moment of waking, so it also shows whether a name
  // override was applied before Awake ran.
  void Awake() override { Calls().push_back(GetObject()->Name() + ":Awake"); }
  template <class V>
  void Fields(V& v) {
    // These strings are the JSON keys. A key in the content that is not visited here is an error,
    // which the "valeu" case below relies on.
    v("value", value);
    v("sparkle", sparkle);
    v("twin", twin);
  }
};
PLATFORM_REGISTER_COMPONENT(Coin);

// A plain record that is neither a component nor an asset. It is read through its own Fields when
// it appears as an element of Graph's list.
struct GraphNode {
  int id = 0;
  Vec2 position;
  std::vector<int> links;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("position", position);
    v("links", links);
  }
};

struct Graph : DataAsset {
  std::string title;
  std::vector<GraphNode> nodes;
  template <class V>
  void Fields(V& v) {
    v("title", title);
    v("nodes", nodes);
  }
};
PLATFORM_REGISTER_DATA_ASSET(Graph);

}  // namespace fixtures

namespace {
using fixtures::Coin;
using fixtures::Graph;
namespace fs = std::filesystem;

class AssetsTest : public EngineTest {
 protected:
  // The process id and test name in the folder name keep parallel test processes apart. The base
  // SetUp runs first, so the engine is ready before any content is touched.
  void SetUp() override {
    EngineTest::SetUp();
    _root = fs::temp_directory_path() / ("assets-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier aborted run with the same id may have left. A missing folder is not
    // an error for remove_all.
    fs::remove_all(_root);
    fs::create_directories(_root);
  }
  // The engine goes down first, so the content folder still exists while it shuts down.
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(_root);
  }
  // Creates the missing parent folders, so rel may contain sub-folders. The temporary stream
  // closes at the end of its statement, so the text is on disk when Write returns.
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = _root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  void UseRoot() { Assets::SetRoot(_root); }
  fs::path _root;
};

// "Sparkle" is a path to a child of the component's own object, and "." is that object itself,
// from which the Coin is taken. The two-number position and scale leave z to its default: 0 for
// position, 1 for scale.
constexpr const char* kCoinTemplate = R"({
  "name": "Coin", "tag": "Pickup", "position": [1, 2], "scale": [2, 2],
  "components": [{"type": "fixtures.Coin", "value": 5, "sparkle": "Sparkle", "twin": "."}],
  "children": [{"name": "Sparkle", "active": false, "rotation": 45}]
})";

TEST_F(AssetsTest, TemplateLoadsOnceNeverWakesAndCopiesRemapReferences) {
  Write("Prefabs/Game/Coin.prefab.json", kCoinTemplate);
  UseRoot();
  Object* tpl = Assets::Load<Object>("Prefabs/Game/Coin");
  ASSERT_NE(tpl, nullptr);
  EXPECT_EQ(Assets::Load<Object>("Prefabs/Game/Coin"), tpl);  // cached
  // Two loads have built the object and its component by now, yet Awake has not run.
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(tpl->ActiveInHierarchy());
  EXPECT_EQ(FindObjectOfType<Coin>(true), nullptr);  // templates are in no loaded scene

  // The copy wakes once: Coin is the one component in the tree, and the Sparkle child has none.
  Object* coin = Instantiate(tpl);
  EXPECT_THAT(Calls(), ElementsAre("Coin:Awake"));
  auto* c = coin->GetComponent<Coin>();
  EXPECT_EQ(c->value, 5);
  // Both references must point into the copy. A plain field copy would leave them pointing at the
  // template's child and the template's own component.
  EXPECT_EQ(c->sparkle.Get(), coin->Find("Sparkle"));
  EXPECT_EQ(c->twin.Get(), c);
  EXPECT_EQ(coin->Tag(), "Pickup");
  EXPECT_EQ(coin->LocalPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(coin->LocalScale(), Vec3(2, 2, 1));
  EXPECT_FALSE(coin->Find("Sparkle")->ActiveSelf());
  EXPECT_EQ(coin->Find("Sparkle")->LocalRotation(), 45);
}

TEST_F(AssetsTest, WrittenTreeReadsBackTheSame) {
  Write("Prefabs/Coin.prefab.json", kCoinTemplate);
  UseRoot();
  Object* tpl = Assets::Load<Object>("Prefabs/Coin");
  ASSERT_NE(tpl, nullptr);
  // Round trip: template to JSON, to text, to a second tree, and to JSON again. Comparing the two
  // JSON values covers every field the writer emits without listing them.
  OrderedJson written = WriteObjectTree(*tpl);
  EXPECT_EQ(written["components"][0]["sparkle"], "Sparkle");
  EXPECT_EQ(written["components"][0]["twin"], ".");
  // The reread tree is built in this scene, which has to outlive every use of the returned
  // pointer.
  Scene scratch("scratch", -9);
  std::string error;
  Object* again = ReadTemplateText(written.dump(), "written", scratch, error);
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(WriteObjectTree(*again), written);
}

TEST_F(AssetsTest, BadContentNamesFileAndJsonPathAndFailsOnlyThatRequest) {
  Write("Prefabs/Good.prefab.json", R"({"name": "Good"})");
  // 30,000 objects each the only child of the one before: more than the reader's recursion could take.
  std::string deep;
  for (int i = 0; i < 30000; ++i) deep += R"({"children": [)";
  deep += "{}";
  // The closing brackets match the opening ones, so the text is valid JSON and the depth limit is
  // what must refuse it.
  for (int i = 0; i < 30000; ++i) deep += "]}";
  struct Case {
    const char* file;
    const char* text;
    const char* fragment;
  };
  // Each row has one fault. The two number rows differ in who refuses them: 32e3332 is too large
  // even for a double, so parsing fails, while 9.7e55 fits a double but not a float (about 3.4e38
  // at most), so the field check reports its path.
  const Case cases[] = {
      {"BadType", R"({"components": [{"type": "fixtures.Coin", "value": "five"}]})",
       "/components/0/value: expected an integer"},
      {"Fraction", R"({"components": [{"type": "fixtures.Coin", "value": 1.5}]})", "/components/0/value"},
      {"Unknown", R"({"components": [{"type": "NoSuchComponent"}]})", "/components/0/type: no component class"},
      {"Typo", R"({"components": [{"type": "fixtures.Coin", "valeu": 1}]})", "unknown field \"valeu\""},
      {"BadRef", R"({"components": [{"type": "fixtures.Coin", "sparkle": "Nope"}]})", "reference \"Nope\""},
      {"BadPos", R"({"position": [1]})", "/position: expected an array of 2-3 numbers"},
      {"BadChild", R"({"children": [{"name": 3}]})", "/children/0/name: expected a string"},
      {"NotJson", R"({"name": )", "is not valid JSON"},
      {"Overflow", R"({"position": [32e3332, 1]})", "is not valid JSON"},
      {"FloatRange", R"({"rotation": 9.7e55})", "/rotation: number out of range"},
      {"BadLayer", R"({"layer": 40})", "/layer"},
      {"AbsRef", R"({"components": [{"type": "fixtures.Coin", "sparkle": "/Elsewhere"}]})", "only allowed in scenes"},
      {"Deep", deep.c_str(), "nested more than 100 deep"},
  };
  for (const Case& c : cases) Write(std::string("Prefabs/") + c.file + ".prefab.json", c.text);
  UseRoot();
  for (const Case& c : cases) {
    // A fresh capture for each file keeps the count at one and makes entry 0 the message of this
    // case.
    LogCapture log;
    EXPECT_EQ(Assets::Load<Object>(std::string("Prefabs/") + c.file), nullptr) << c.file;
    // This is an ASSERT because the next lines index Entries()[0], which would be out of range if
    // nothing had been logged.
    ASSERT_EQ(log.Errors(), 1) << c.file;
    EXPECT_THAT(log.Entries()[0].text, HasSubstr(std::string("Prefabs/") + c.file + ".prefab.json")) << c.file;
    EXPECT_THAT(log.Entries()[0].text, HasSubstr(c.fragment)) << c.file;
    // Asked for again (every frame, by a game that falls back), it fails without a new report.
    EXPECT_EQ(Assets::Load<Object>(std::string("Prefabs/") + c.file), nullptr) << c.file;
    EXPECT_EQ(log.Errors(), 1) << c.file;
  }
  // The valid template still loads after all the failures beside it, so one bad file does not
  // poison the root.
  EXPECT_NE(Assets::Load<Object>("Prefabs/Good"), nullptr);
  LogCapture log;
  EXPECT_EQ(Assets::Load<Object>("Prefabs/Missing"), nullptr);
  EXPECT_EQ(log.Errors("not found"), 1);
  // A path that climbs out of the root gets its own message instead of "not found".
  EXPECT_EQ(Assets::Load<Object>("../outside"), nullptr);
  EXPECT_EQ(log.Errors("leaves the content root"), 1);
}

TEST_F(AssetsTest, LoadAllWalksSubFoldersInStableOrder) {
  Write("Prefabs/View/Tips.prefab.json", R"({"name": "Tips"})");
  Write("Prefabs/View/Load.prefab.json", R"({"name": "Load"})");
  Write("Prefabs/View/Deep/Inner/Win.prefab.json", R"({"name": "Win"})");
  Write("Prefabs/View/readme.txt", "not a template");
  Write("Prefabs/Game/Coin.prefab.json", R"({"name": "Coin"})");
  UseRoot();
  std::vector<std::string> names;
  // The files were written as Tips, Load, Win, so a result in creation order would fail. The
  // expected order sorts by the path below the requested folder.
  for (Object* o : Assets::LoadAll<Object>("Prefabs/View")) names.push_back(o->Name());
  EXPECT_THAT(names, ElementsAre("Win", "Load", "Tips"));  // "Deep/Inner/Win" < "Load" < "Tips"
  // Three templates under View plus Coin. The text file does not count as an Object.
  EXPECT_EQ(Assets::LoadAll<Object>("Prefabs").size(), 4u);
  EXPECT_TRUE(Assets::LoadAll<Object>("Nothing").empty());
  auto texts = Assets::LoadAll<TextAsset>("Prefabs");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "not a template");
  // The path drops the extension but stays relative to the content root, not to the folder passed
  // to LoadAll, so it can be handed back to Load.
  EXPECT_EQ(texts[0]->Path(), "Prefabs/View/readme");
}

TEST_F(AssetsTest, DataAssetsReadNestedRecordsAndCheckTheirType) {
  Write("leveldata/Level1.asset.json", R"({"type": "fixtures.Graph", "title": "one",
    "nodes": [{"id": 0, "position": [0, 1], "links": [1]}, {"id": 1, "position": [2, 3], "links": [0]}]})");
  Write("leveldata/Wrong.asset.json", R"({"type": "Other", "title": "x"})");
  Write("leveldata/Bad.asset.json", R"({"type": "fixtures.Graph", "nodes": [{"id": "a"}]})");
  UseRoot();
  Graph* g = Assets::Load<Graph>("leveldata/Level1");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->title, "one");
  ASSERT_EQ(g->nodes.size(), 2u);
  EXPECT_EQ(g->nodes[1].position, Vec2(2, 3));
  // Braces make this a list holding the single value 0, not a list of zero elements.
  EXPECT_EQ(g->nodes[1].links, std::vector<int>{0});
  LogCapture log;
  EXPECT_EQ(Assets::Load<Graph>("leveldata/Wrong"), nullptr);
  // The file's type string is checked against the requested class before the asset is handed out,
  // even though "title" would fit.
  EXPECT_EQ(log.Errors("/type: expected \"fixtures.Graph\""), 1);
  EXPECT_EQ(Assets::Load<Graph>("leveldata/Bad"), nullptr);
  EXPECT_EQ(log.Errors("/nodes/0/id: expected an integer"), 1);
  // Two of the three files are faulty. LoadAll leaves them out and still returns Level1.
  EXPECT_EQ(Assets::LoadAll<Graph>("leveldata").size(), 1u);
}

TEST_F(AssetsTest, OptionalContentIsQuietOnlyWhenNoFileIsThere) {
  Write("leveldata/Level1.asset.json", R"({"type": "fixtures.Graph", "title": "one"})");
  Write("leveldata/Bad.asset.json", R"({"type": "fixtures.Graph", "title": 3})");
  UseRoot();
  LogCapture log;
  EXPECT_EQ(Assets::LoadIfPresent<Graph>("leveldata/Missing"), nullptr);
  EXPECT_TRUE(log.Entries().empty());
  Graph* g = Assets::LoadIfPresent<Graph>("leveldata/Level1");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g, Assets::Load<Graph>("leveldata/Level1"));  // one cache for both forms
  EXPECT_EQ(Assets::LoadIfPresent<Graph>("leveldata/Bad"), nullptr);
  EXPECT_EQ(log.Errors("leveldata/Bad.asset.json"), 1);
  EXPECT_EQ(Assets::LoadIfPresent<Graph>("../outside"), nullptr);
  // The second error comes from the path outside the root: that is a bad request, not absent
  // content, so the optional form reports it too.
  EXPECT_EQ(log.Errors(), 2);
}

TEST_F(AssetsTest, ScenesLoadByBuildIndexWithNestedTemplatesAndCrossReferences) {
  Write("Prefabs/Game/Coin.prefab.json", kCoinTemplate);
  // The position in this list is the build index: Start is 0 and Broken is 1.
  Write("Scenes/build.json", R"({"scenes": ["Scenes/Start", "Scenes/Broken"]})");
  Write("Scenes/Start.scene.json", R"({"name": "Start", "objects": [
    {"name": "Holder", "children": [{"prefab": "Prefabs/Game/Coin", "name": "Gold",
      "components": [{"type": "fixtures.Coin", "value": 9, "sparkle": "/Other"}]}]},
    {"name": "Other"}
  ]})");
  // "Half" is valid and stands before the faulty object, so a loader that added objects to the
  // running scene while reading would leave it behind.
  Write("Scenes/Broken.scene.json", R"({"objects": [{"name": "Half"}, {"components": [{"type": "Nope"}]}]})");
  UseRoot();
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  Ref<Object> before = Object::Create("Before");
  SceneManager::LoadScene(0);
  Frames();
  EXPECT_FALSE(before);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Start");
  Object* gold = FindObjectByPath("Holder/Gold");
  ASSERT_NE(gold, nullptr);
  auto* c = gold->GetComponent<Coin>();
  EXPECT_EQ(c->value, 9);
  // "/Other" starts at the scene's top level. Other comes after Holder in the file, so the
  // reference can be resolved only once every root exists.
  EXPECT_EQ(c->sparkle.Get(), FindObjectByPath("Other"));
  EXPECT_EQ(c->twin.Get(), c);  // the template's own reference, remapped into the copy
  // One entry, under the overriding name: the nested template itself did not wake, and the name
  // was set before Awake ran.
  EXPECT_THAT(Calls(), ElementsAre("Gold:Awake"));

  LogCapture log;
  SceneManager::LoadScene(1);
  Frames();
  EXPECT_EQ(log.Errors("Scenes/Broken.scene.json: /objects/1/components/0/type"), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Start");  // the running scene stays
  EXPECT_NE(FindObjectByPath("Holder/Gold"), nullptr);
  EXPECT_EQ(FindObjectByPath("Half"), nullptr);
}

TEST_F(AssetsTest, ClearingTheCacheInvalidatesTemplateHandles) {
  Write("Prefabs/Coin.prefab.json", kCoinTemplate);
  UseRoot();
  // Held as a Ref because Clear destroys the template. A raw pointer would dangle, while the Ref
  // tests false afterwards.
  Ref<Object> tpl = Assets::Load<Object>("Prefabs/Coin");
  ASSERT_TRUE(tpl);
  Assets::Clear();
  EXPECT_FALSE(tpl);
  EXPECT_NE(Assets::Load<Object>("Prefabs/Coin"), nullptr);
}

}  // namespace

namespace {
// "Kid" is a valid path, so the string in "value" is the one fault. The pending reference must not
// add a second error or touch objects of the abandoned load.
TEST_F(AssetsTest, ABadRootInASceneWithDeferredReferencesFailsCleanly) {
  Write("Scenes/build.json", R"({"scenes": ["Scenes/Bad"]})");
  // The first root is bad and holds a reference that is resolved only after every root was read.
  Write("Scenes/Bad.scene.json", R"({"objects": [
    {"name": "A", "components": [{"type": "fixtures.Coin", "sparkle": "Kid", "value": "x"}], "children": [{"name": "Kid"}]},
    {"name": "B"}]})");
  UseRoot();
  LogCapture log;
  SceneManager::LoadScene(0);
  Frames();
  EXPECT_EQ(log.Errors("/objects/0/components/0/value"), 1);
  EXPECT_EQ(FindObjectByPath("B"), nullptr);
}
}  // namespace

// Uses no engine fixture and no content root, since ReadFile takes a full path. The checks are all
// EXPECT, so the folder removal at the end is reached even after a failure.
TEST(AssetsReadFile, ReadsEveryByteAndRefusesWhatIsNotThere) {
  const auto dir = std::filesystem::temp_directory_path() / ("assets_read_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "folder.json");
  // The explicit length 12 (8 characters of JSON, then NUL, 0xFF, CR and LF) keeps the NUL from
  // ending the string. With the 70000 x's the file is 70012 bytes, which must come back unchanged.
  const std::string bytes = std::string("{\"a\": 1}\0\xff\r\n", 12) + std::string(70000, 'x');
  { std::ofstream(dir / "f.json", std::ios::binary) << bytes; }
  { std::ofstream(dir / "empty.json", std::ios::binary); }
  // The old content shows that ReadFile replaces the output instead of appending to it.
  std::string out = "stale", error;
  EXPECT_TRUE(Assets::ReadFile(dir / "f.json", out, error));
  EXPECT_EQ(out, bytes);
  EXPECT_TRUE(Assets::ReadFile(dir / "empty.json", out, error));
  EXPECT_EQ(out, "");
  out = "stale";
  (void)Assets::ReadFile(dir / "folder.json", out, error);  // a folder: no bytes, and no attempt at a huge read
  EXPECT_EQ(out, "");
  EXPECT_FALSE(Assets::ReadFile(dir / "missing.json", out, error));
  EXPECT_EQ(error, "cannot be read");
  std::filesystem::remove_all(dir);
}
