/*
 * Checks a static table that keeps an ordered list of handlers for each message type. The test
 * handlers assert nothing themselves; they append a tag to gHeard, and Dispatch empties that log,
 * sends one message and returns what was heard. One comparison therefore checks who ran, how often
 * and in what order. Handlers are compared by value, so a removal can pass a newly bound handler
 * instead of the one that was added.
 */
#include "framework/message_center.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "framework_fixture.h"

using framework_testing::FrameworkTest;
using testing::ElementsAre;
using YX::DelMessageDelivery;
using YX::MessageCenter;
using YX::MessageEntity;

namespace {

// Global because FreeListener has no object in which to keep a log.
std::vector<std::string> gHeard;

struct MessageListener {
  std::string Name;
  // The tag tells a null entity (":none") from one with a key, so the tests can see that the
  // argument arrives unchanged.
  void OnMessage(const MessageEntity* entity) { gHeard.push_back(Name + (entity ? ":" + entity->Key : ":none")); }
  void OnOther(const MessageEntity* /*entity*/) { gHeard.push_back(Name + ":other"); }
};

void FreeListener(const MessageEntity* /*entity*/) {
  gHeard.emplace_back("free");
}

class MessageCenterTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gHeard.clear();
  }
  // Returns a copy, so a later dispatch does not alter a result already taken.
  std::vector<std::string> Dispatch(std::string_view type, const MessageEntity* entity = nullptr) {
    gHeard.clear();
    MessageCenter::DispatchMessage(type, entity);
    return gHeard;
  }
};

TEST_F(MessageCenterTest, SubscribersRunInOrderOfAddingAndRemovalKeepsTheEntry) {
  MessageListener a{"A"}, b{"B"};
  MessageCenter::AddMsgListener("Lang", DelMessageDelivery::Bind<&MessageListener::OnMessage>(&a));
  MessageCenter::AddMsgListener("Lang", DelMessageDelivery::Bind<&MessageListener::OnMessage>(&b));
  const MessageEntity entity("k", {});
  EXPECT_THAT(Dispatch("Lang", &entity), ElementsAre("A:k", "B:k"));
  EXPECT_THAT(Dispatch("Lang"), ElementsAre("A:none", "B:none"));

  // This is a new handler for the same object and method; equality, not identity, finds the stored
  // one.
  MessageCenter::RemoveMsgListener("Lang", DelMessageDelivery::Bind<&MessageListener::OnMessage>(&a));
  EXPECT_THAT(Dispatch("Lang"), ElementsAre("B:none"));
  MessageCenter::RemoveMsgListener("Lang", DelMessageDelivery::Bind<&MessageListener::OnMessage>(&b));
  EXPECT_TRUE(Dispatch("Lang").empty());
  // Removing the last subscriber keeps the entry with a count of 0, so HasEntry does not tell
  // whether anyone is listening.
  EXPECT_TRUE(MessageCenter::HasEntry("Lang"));
  EXPECT_EQ(MessageCenter::SubscriberCount("Lang"), 0);
}

TEST_F(MessageCenterTest, RemovalTakesTheLastEqualSubscriptionOnly) {
  MessageListener a{"A"}, b{"B"};
  const auto aMessage = DelMessageDelivery::Bind<&MessageListener::OnMessage>(&a);
  MessageCenter::AddMsgListener("T", aMessage);
  MessageCenter::AddMsgListener("T", DelMessageDelivery::Bind<&MessageListener::OnOther>(&a));
  MessageCenter::AddMsgListener("T", DelMessageDelivery::Bind<&MessageListener::OnMessage>(&b));
  MessageCenter::AddMsgListener("T", aMessage);
  // Adding an equal handler twice is not merged: A's method runs once for each subscription.
  EXPECT_THAT(Dispatch("T"), ElementsAre("A:none", "A:other", "B:none", "A:none"));

  MessageCenter::RemoveMsgListener("T", aMessage);  // the fourth, not the first
  // Had the first match been removed, the order would be A:other, B:none, A:none.
  EXPECT_THAT(Dispatch("T"), ElementsAre("A:none", "A:other", "B:none"));
  // Same object, other method; same method, other object: different subscriptions.
  MessageCenter::RemoveMsgListener("T", DelMessageDelivery::Bind<&MessageListener::OnOther>(&b));
  MessageCenter::RemoveMsgListener("T", DelMessageDelivery::Bind<&MessageListener::OnOther>(&a));
  EXPECT_THAT(Dispatch("T"), ElementsAre("A:none", "B:none"));

  // A free function has no object to compare, so equality rests on the function alone; one removal
  // takes one of the two.
  MessageCenter::AddMsgListener("T", &FreeListener);
  MessageCenter::AddMsgListener("T", &FreeListener);
  MessageCenter::RemoveMsgListener("T", &FreeListener);
  EXPECT_THAT(Dispatch("T"), ElementsAre("A:none", "B:none", "free"));
}

TEST_F(MessageCenterTest, NothingHappensForEmptyNoneOrUnknownTypesAndUnknownHandlers) {
  MessageListener a{"A"};
  MessageCenter::AddMsgListener("", DelMessageDelivery::Bind<&MessageListener::OnMessage>(&a));
  MessageCenter::AddMsgListener("T", DelMessageDelivery::Bind<&MessageListener::OnMessage>(&a));
  EXPECT_TRUE(Dispatch("").empty());
  gHeard.clear();
  // Called directly because the helper takes a std::string_view, which must not be built from a
  // null pointer.
  MessageCenter::DispatchMessage(nullptr, nullptr);
  EXPECT_TRUE(gHeard.empty());
  EXPECT_TRUE(Dispatch("Nobody").empty());
  // Dispatching to an unknown type must not create an entry as a side effect, and neither may the
  // removal below.
  EXPECT_FALSE(MessageCenter::HasEntry("Nobody"));

  MessageCenter::RemoveMsgListener("Nobody", &FreeListener);
  MessageCenter::RemoveMsgListener("T", &FreeListener);
  EXPECT_FALSE(MessageCenter::HasEntry("Nobody"));
  EXPECT_THAT(Dispatch("T"), ElementsAre("A:none"));

  // Unlike removing handlers one by one, clearing drops the entries too.
  MessageCenter::ClearMsgListener();
  EXPECT_FALSE(MessageCenter::HasEntry("T"));
  EXPECT_TRUE(Dispatch("T").empty());
}

TEST_F(MessageCenterTest, HandlersChangingSubscriptionsDuringDispatchAffectOnlyLaterDispatches) {
  MessageListener b{"B"};
  const auto bHandler = DelMessageDelivery::Bind<&MessageListener::OnMessage>(&b);
  MessageCenter::AddMsgListener("T", DelMessageDelivery(&gHeard, &gHeard, [&](const MessageEntity*) {
                                  gHeard.emplace_back("remover");
                                  MessageCenter::RemoveMsgListener("T", bHandler);
                                  MessageCenter::AddMsgListener("T", &FreeListener);
                                }));
  MessageCenter::AddMsgListener("T", bHandler);
  // B still runs although the handler before it has just removed it, so a dispatch goes through
  // the list as it stood at the start.
  EXPECT_THAT(Dispatch("T"), ElementsAre("remover", "B:none"));
  // The remover runs again here: its removal finds nothing, and it adds a second FreeListener,
  // which is not heard until a later dispatch. Hence a single "free".
  EXPECT_THAT(Dispatch("T"), ElementsAre("remover", "free"));
}

TEST_F(MessageCenterTest, EntityKeepsOnlyANonEmptyArray) {
  // An empty array is stored as no value at all, so a reader has to test Value before indexing
  // into it.
  const MessageEntity empty("k", {});
  EXPECT_EQ(empty.Key, "k");
  EXPECT_FALSE(empty.Value.has_value());
  const MessageEntity full("k", {std::any(3), std::any(std::string("x"))});
  ASSERT_TRUE(full.Value.has_value());
  ASSERT_EQ(full.Value->size(), 2u);
  EXPECT_EQ(std::any_cast<int>((*full.Value)[0]), 3);
}

TEST_F(MessageCenterTest, NewProcessStartsWithNoEntries) {
  MessageCenter::AddMsgListener("T", &FreeListener);
  // The table is static and would otherwise carry subscriptions, and pointers to dead listeners,
  // over into the new run.
  Restart();
  EXPECT_FALSE(MessageCenter::HasEntry("T"));
  EXPECT_TRUE(Dispatch("T").empty());
}

}  // namespace
