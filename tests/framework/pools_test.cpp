/*
 * Checks how PoolMgr's shared registry turns templates into pooled objects and keeps track of
 * them. ReadPoolPre fills the registry, GetPoolPre hands out an instance by class or dotted name,
 * and EnqueueSelf puts a multi-copy object back for a later request. A sole class has one instance
 * that is handed out again unchanged, while a multi-copy class reuses an idle copy or makes a new
 * one. Making a copy from a template needs ReadPoolPre first; a placed sole object enters the
 * registry by waking. The last tests follow the registry through scene changes and a restart.
 */
#include <gmock/gmock.h>

#include "pool_cases.h"

using platform::LogCapture;
using platform::Object;
using platform::Ref;
using pool_cases::Badge;
using pool_cases::Chip;
using pool_cases::PoolTest;
using pool_cases::Shared;
using pool_cases::Sleeper;
using YX::PoolMgr;

namespace {

// The C++ scope pool_cases::Chip becomes "pool_cases.Chip", the string that the calls by name use
// to reach the same pool as the typed calls.
TEST_F(PoolTest, PoolNamesAreDottedFullClassNames) {
  EXPECT_EQ(PoolMgr::PoolName<Chip>(), "pool_cases.Chip");
  EXPECT_EQ(PoolMgr::PoolName<YX::PoolBase>(), "YX.PoolBase");
}

TEST_F(PoolTest, ReadPoolPreRegistersBothFoldersWithTheGameFolderFirstAndSkipsPlainTemplates) {
  PoolMgr::ReadPoolPre();
  // Both folders hold a Shared template, so the name of the copy tells which one won: the first
  // registered keeps the entry.
  auto* shared = PoolMgr::GetPoolPre<Shared>(nullptr, true);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetObject()->Name(), "SharedFromGame");
  EXPECT_NE(PoolMgr::GetPoolPre("pool_cases.Chip", nullptr, true), nullptr);

  LogCapture log;
  EXPECT_EQ(PoolMgr::GetPoolPre("Decoration", nullptr, true), nullptr);  // no PoolBase: never registered
  EXPECT_EQ(log.Errors("pool \"Decoration\""), 1);
}

// Prefabs/View/Aa_Broken is cut short and names pool_cases.Badge: it is read only when a Badge is asked for, and
// its fault (naming the file) does not keep the Badge template after it from being found.
TEST_F(PoolTest, TemplatesAreReadWhenTheirPoolIsFirstAskedForAndABrokenOneIsReportedThen) {
  // Capturing starts before ReadPoolPre, so a broken file opened while registering, or by the
  // three requests that follow, would show up in the zero count below.
  LogCapture log;
  PoolMgr::ReadPoolPre();
  EXPECT_NE(PoolMgr::GetPoolPre<Chip>(nullptr, true), nullptr);
  EXPECT_NE(PoolMgr::GetPoolPre<Sleeper>(nullptr, true), nullptr);
  EXPECT_EQ(PoolMgr::GetPoolPre("Decoration", nullptr, true), nullptr);
  EXPECT_EQ(log.Errors("Aa_Broken"), 0);

  auto* badge = PoolMgr::GetPoolPre<Badge>(nullptr, true);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetObject()->Name(), "BadgeTemplate");
  EXPECT_EQ(log.Errors("Prefabs/View/Aa_Broken.prefab.json"), 1);
  EXPECT_FALSE(PoolMgr::GetIsCreate("pool_cases.Nothing"));
  EXPECT_EQ(log.Errors("Aa_Broken"), 1);  // reported once
}

TEST_F(PoolTest, ASoleObjectIsMadeOnceAndHandedOutAsItIs) {
  PoolMgr::ReadPoolPre();
  Object* first = Object::Create("First");
  Object* second = Object::Create("Second");
  // Asking whether the instance exists must not make it: the template is registered by now, yet
  // the answer is still false.
  EXPECT_FALSE(PoolMgr::GetIsCreate("pool_cases.Shared"));

  auto* a = PoolMgr::GetPoolPre<Shared>(first, true);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->GetIsCreate());
  EXPECT_TRUE(PoolMgr::GetIsCreate("pool_cases.Shared"));
  EXPECT_EQ(a->GetObject()->Parent(), first);
  // Switched off by hand so that the second request can show it does not switch a sole object back
  // on.
  a->GetObject()->SetActive(false);

  auto* b = PoolMgr::GetPoolPre<Shared>(second, true);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->GetObject()->Parent(), first);  // not re-parented
  EXPECT_FALSE(b->GetObject()->ActiveSelf());  // active flag untouched
  EXPECT_EQ(b->Awakened, 1);
  EXPECT_EQ(b->Initialized, 0);  // isInit is ignored for sole objects
}

TEST_F(PoolTest, ASoleCopyOfAnInactiveTemplateRunsPoolAwakeOnceAndNotAgainWhenItWakes) {
  PoolMgr::ReadPoolPre();
  // The copy starts inactive like its template, so it cannot wake by itself and the pool has to
  // run PoolAwake. The later SetActive(true) does wake it, and the count must stay at 1.
  auto* sleeper = PoolMgr::GetPoolPre<Sleeper>(nullptr, true);
  ASSERT_NE(sleeper, nullptr);
  EXPECT_FALSE(sleeper->GetObject()->ActiveSelf());
  EXPECT_EQ(sleeper->Awakened, 1);
  sleeper->GetObject()->SetActive(true);
  EXPECT_EQ(sleeper->Awakened, 1);
  EXPECT_EQ(PoolMgr::GetPoolPre<Sleeper>(nullptr, true), sleeper);
}

TEST_F(PoolTest, AReturnedCopyIsReusedUnderItsNewParentWithInitialize) {
  PoolMgr::ReadPoolPre();
  Object* p1 = Object::Create("P1");
  Object* p2 = Object::Create("P2");
  Chip* a = PoolMgr::GetPoolPre<Chip>(p1, true);
  Chip* b = PoolMgr::GetPoolPre<Chip>(p1, true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Awakened, 1);
  EXPECT_EQ(a->Initialized, 1);
  EXPECT_TRUE(a->GetIsCreate());

  // Chip's EnqueueSelf only detaches the object and passes it on; EnqueuePoolPre is what switches
  // it off. Copy b is still handed out, so just one copy is idle.
  a->EnqueueSelf();
  EXPECT_FALSE(a->GetObject()->ActiveSelf());
  EXPECT_EQ(PoolMgr::IdleCount("pool_cases.Chip"), 1);

  Chip* c = PoolMgr::GetPoolPre<Chip>(p2, true);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->GetObject()->Parent(), p2);
  EXPECT_TRUE(c->GetObject()->ActiveInHierarchy());
  EXPECT_EQ(c->Initialized, 2);
  EXPECT_EQ(c->Awakened, 1);  // once per object, at creation
  EXPECT_EQ(PoolMgr::IdleCount("pool_cases.Chip"), 0);

  // Without isInit the copy is handed out as it was returned.
  c->EnqueueSelf();
  // The idle copy is c again. Its count went from 1 at creation to 2 on reuse, and stays at 2 here
  // because isInit is false.
  EXPECT_EQ(PoolMgr::GetPoolPre<Chip>(p1, false)->Initialized, 2);
}

TEST_F(PoolTest, ACopyReturnedTwiceIsQueuedOnce) {
  PoolMgr::ReadPoolPre();
  Chip* a = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  a->EnqueueSelf();
  a->EnqueueSelf();
  EXPECT_EQ(PoolMgr::IdleCount("pool_cases.Chip"), 1);
  // One idle copy serves one request, so the second has to make a new object. A double entry in
  // the queue would hand the same copy to two holders.
  Chip* first = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  Chip* second = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
  EXPECT_EQ(second->Awakened, 1);
}

TEST_F(PoolTest, ASolePlacedObjectRegistersOnWakingAndIsHandedOutWhereItStands) {
  Object* layer = Object::Create("Layer");
  Object* placedObject = Object::Create("PlacedBadge", layer);
  auto* placed = placedObject->AddComponent<Badge>();  // wakes at once on an active object
  EXPECT_TRUE(placed->GetIsCreate());
  EXPECT_EQ(placed->Awakened, 1);

  PoolMgr::ReadPoolPre();  // the Badge template is skipped: the placed one holds the entry
  Object* elsewhere = Object::Create("Elsewhere");
  EXPECT_EQ(PoolMgr::GetPoolPre<Badge>(elsewhere, true), placed);
  EXPECT_EQ(placedObject->Parent(), layer);
  EXPECT_EQ(placed->Awakened, 1);

  // A multi-copy object does nothing on waking: it neither registers nor runs PoolAwake.
  PoolMgr::ReadPoolPre();
  Object* looseObject = Object::Create("LooseChip");
  // On an active object AddComponent wakes the component at once, before IsSole could be changed.
  // Switching the object off first delays the waking until SetActive(true), when IsSole is already
  // false.
  looseObject->SetActive(false);
  auto* loose = looseObject->AddComponent<Chip>();
  loose->IsSole = false;
  looseObject->SetActive(true);
  EXPECT_EQ(loose->Awakened, 0);
  EXPECT_FALSE(loose->GetIsCreate());
  Chip* handed = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  EXPECT_NE(handed, loose);
  // The template's name, not "LooseChip", confirms that the copy was made from the template.
  EXPECT_EQ(handed->GetObject()->Name(), "Chip");
}

TEST_F(PoolTest, MissingOrMistypedEntriesFailTheRequestAndMakeNothing) {
  LogCapture log;
  EXPECT_EQ(PoolMgr::GetPoolPre("Vok_Nothing", nullptr, true), nullptr);
  EXPECT_EQ(log.Errors("pool \"Vok_Nothing\""), 1);
  EXPECT_EQ(PoolMgr::GetViewLayout("Vok_Nothing"), -1);
  EXPECT_FALSE(PoolMgr::GetIsCreate("Vok_Nothing"));

  PoolMgr::ReadPoolPre();
  // Puts a Shared instance under Badge's entry, so that the entry exists but holds the wrong class
  // for a typed request.
  PoolMgr::SetPoolPre<Badge>(PoolMgr::GetPoolPre<Shared>(nullptr, true));
  // Counted after the Shared instance was made, so an equal count later means the failed request
  // left no stray copy behind.
  const auto before = platform::FindObjectsOfType<Shared>(true).size();
  log.Clear();
  EXPECT_EQ(PoolMgr::GetPoolPre<Badge>(nullptr, true), nullptr);
  EXPECT_EQ(log.Errors("not a pool_cases.Badge"), 1);
  EXPECT_EQ(platform::FindObjectsOfType<Shared>(true).size(), before);
  EXPECT_EQ(PoolMgr::GetViewLayout("pool_cases.Badge"), -1);  // a Shared is not a page
  EXPECT_EQ(log.Errors("not a page"), 1);

  // Returning null is reported as an error and leaves the pool as it was, instead of queueing an
  // empty entry.
  PoolMgr::EnqueuePoolPre<Chip>(nullptr);
  EXPECT_EQ(log.Errors("handed no object"), 1);
}

TEST_F(PoolTest, ClearPoolDestroysOnlyIdleCopiesAndDebugPoolDicListsThem) {
  PoolMgr::ReadPoolPre();
  Chip* kept = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  Chip* idle = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  // The Ref turns false once its object is destroyed, so the end of the copy can be checked
  // without touching the raw pointer.
  Ref<Chip> idleRef(idle);
  idle->EnqueueSelf();

  LogCapture log;
  PoolMgr::DebugPoolDic("probe");
  std::vector<std::string> lines;
  for (const auto& e : log.Entries()) lines.push_back(e.text);
  // The exact list shows what is left out: the copy still handed out is missing, and registered
  // classes with no idle copies, such as Shared, get no Start and End lines.
  EXPECT_THAT(lines, testing::ElementsAre("------------probe Start ------------", "---pool_cases.Chip  Start",
                                          idle->GetObject()->Name(), "---pool_cases.Chip  End",
                                          "------------probe End ------------"));

  PoolMgr::ClearPool<Chip>();
  // Destruction takes effect at the end of a frame, so one frame must pass before the Ref is
  // checked.
  Frames();
  EXPECT_FALSE(idleRef);
  EXPECT_FALSE(kept->GetObject()->IsDestroyed());
  EXPECT_EQ(PoolMgr::IdleCount("pool_cases.Chip"), 0);
  EXPECT_NE(PoolMgr::GetPoolPre<Chip>(nullptr, true), nullptr);  // a new copy from the template
}

// The registry outlives the scene; the objects do not.
TEST_F(PoolTest, AfterASceneChangeGoneInstancesAreMadeAgainAndGoneCopiesLeaveTheQueue) {
  PoolMgr::ReadPoolPre();
  auto* shared = PoolMgr::GetPoolPre<Shared>(nullptr, true);
  Ref<Shared> sharedRef(shared);
  Chip* chip = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  // EnqueueSelf detaches the copy from its parent, which leaves it to be destroyed with this scene
  // while the registry lives on.
  chip->EnqueueSelf();  // idle, a root of the running scene
  ASSERT_EQ(PoolMgr::IdleCount("pool_cases.Chip"), 1);

  platform::SceneManager::LoadScene(1);  // its placed Badge registers itself when it wakes
  Frames();
  ASSERT_EQ(platform::SceneManager::GetActiveScene().Name(), "Second");
  EXPECT_FALSE(sharedRef);
  EXPECT_EQ(PoolMgr::IdleCount("pool_cases.Chip"), 0);

  EXPECT_FALSE(PoolMgr::GetIsCreate("pool_cases.Shared"));
  auto* again = PoolMgr::GetPoolPre<Shared>(nullptr, true);
  ASSERT_NE(again, nullptr);
  // The count is kept per object, so 1 means a new instance whose PoolAwake has run, not the old
  // one handed out again.
  EXPECT_EQ(again->Awakened, 1);
  EXPECT_EQ(again->GetObject()->GetScene(), &platform::SceneManager::GetActiveScene());

  Chip* fresh = PoolMgr::GetPoolPre<Chip>(nullptr, true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Awakened, 1);
  fresh->EnqueueSelf();
  // The queue still works after losing its destroyed copy: a copy returned now is the next one
  // handed out.
  EXPECT_EQ(PoolMgr::GetPoolPre<Chip>(nullptr, true), fresh);

  Object* placed = platform::FindObjectByPath("PlacedBadge");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(PoolMgr::GetPoolPre<Badge>(nullptr, true), placed->GetComponent<Badge>());

  // The placed Badge goes with the next scene; its class is then made from the template.
  platform::SceneManager::LoadScene(0);
  Frames();
  auto* madeBadge = PoolMgr::GetPoolPre<Badge>(nullptr, true);
  ASSERT_NE(madeBadge, nullptr);
  EXPECT_EQ(madeBadge->GetObject()->Name(), "BadgeTemplate");
}

TEST_F(PoolTest, TheRegistryStartsEmptyInANewProcess) {
  PoolMgr::ReadPoolPre();
  // This request succeeds, which shows the registry was filled before the restart. After it, the
  // same request without ReadPoolPre finds no entry.
  ASSERT_NE(PoolMgr::GetPoolPre<Chip>(nullptr, true), nullptr);
  Restart();
  LogCapture log;
  EXPECT_EQ(PoolMgr::GetPoolPre<Chip>(nullptr, true), nullptr);
  EXPECT_EQ(log.Errors("pool \"pool_cases.Chip\""), 1);
}

}  // namespace
