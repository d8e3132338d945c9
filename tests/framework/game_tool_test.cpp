/*
 * Exercises decimal-string arithmetic, unit abbreviations and the index shuffle with plain tests,
 * and animation end actions with a typed fixture that runs its tests for a world figure and again
 * for a UI figure. The arithmetic and format tests compare exact text, so a stray zero or a
 * rounded digit fails. The figure tests start animations through PlayRigAnimation, then move the
 * figure's own animation state by hand. They check the static map mUnRegisterEventActions together
 * with the subscriber count of Complete, since a live figure's pending hook occupies a place in
 * both.
 */
#include "framework/game_tool.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/platform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/canvas.h"

using YX::GameTool;

namespace {

// [SECTION] decimal strings

struct BinaryCase {
  // The left operand, which matters for subtraction and division.
  const char* a;
  const char* b;
  // Compared as text, so "3" and "3.0" would count as different results.
  const char* expected;
};

TEST(GameToolArithmetic, Addition) {
  // The long rows do not fit a 64-bit integer, so parsing the operands into built-in integers
  // would fail here. "0007" shows leading zeros being dropped, and 1.5 + 1.5 shows two fractions
  // carrying into the integer part and leaving no ".0" behind.
  const BinaryCase cases[] = {
      {"0", "0", "0"},
      {"", "", "0"},
      {"1", "2", "3"},
      {"999", "1", "1000"},
      {"99999999999999999999999999999999", "1", "100000000000000000000000000000000"},
      {"123456789012345678901234567890", "987654321098765432109876543210", "1111111110111111111011111111100"},
      {"0007", "0003", "10"},
      {"12.25", "3.5", "15.75"},
      {"1.5", "1.5", "3"},
      {"0.7", "0.6", "1.2999999999999998"},  // the fraction goes through a double
      {"5", "0.25", "5.25"},
      {"10.", ".5", "10.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameTool::AdditionString(c.a, c.b, 1), c.expected) << c.a << " + " << c.b;
}

TEST(GameToolArithmetic, Subtraction) {
  // 1000 - 1 borrows through three zeros and must not leave a leading one ("0999"). In 12.25 - 3.5
  // the fraction borrows: 1.25 - 0.5 = 0.75, and the integer part becomes 12 - 1 - 3 = 8.
  const BinaryCase cases[] = {
      {"5", "5", "0"},
      {"1000", "1", "999"},
      {"100000000000000000000000000000000", "1", "99999999999999999999999999999999"},
      {"12.25", "3.5", "8.75"},
      {"10", "0.25", "9.75"},
      {"3.75", "3.25", "0.5"},  // equal integer parts
      {"2.5", "2.5", "0"},
  };
  // Any type but 1 subtracts.
  for (int type : {2, 0, -1}) {
    for (const auto& c : cases) {
      EXPECT_EQ(GameTool::AdditionString(c.a, c.b, type), c.expected) << c.a << " - " << c.b << " type " << type;
    }
  }
}

// There is no negative result. The second row has equal integer parts, so the check must look at
// fractions too; IsOrReduceStrings ignores them and could not serve as this guard by itself.
TEST(GameToolArithmetic, SubtractingALargerNumberIsRefused) {
  EXPECT_THROW(GameTool::AdditionString("3", "5", 2), std::invalid_argument);
  EXPECT_THROW(GameTool::AdditionString("3.25", "3.5", 2), std::invalid_argument);
  EXPECT_THROW(GameTool::AdditionString("0", "0.1", 2), std::invalid_argument);
}

TEST(GameToolArithmetic, Comparison) {
  struct Case {
    const char* a;
    const char* b;
    bool expected;
  };
  // The order is numeric, not alphabetical: "100" beats "99" although '1' sorts before '9', and
  // the leading zeros of "0012" do not count. The last pair differs in its 23rd digit, beyond what
  // a double can tell apart.
  const Case cases[] = {
      {"0012", "12.9", true},
      {"12", "13", false},
      {"13", "12", true},
      {"100", "99", true},
      {"99", "100", false},
      {"0", "0", true},
      {"", "0", true},
      {"5.9", "5.1", true},
      {"5.1", "5.9", true},  // fractions are ignored
      {"12345678901234567890123", "12345678901234567890124", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GameTool::IsOrReduceStrings(c.a, c.b), c.expected) << c.a << " >= " << c.b;
}

TEST(GameToolArithmetic, Product) {
  // The decimals of both operands add up and trailing zeros then go: 1.25 * 0.2 is 125 * 2 = 250
  // with three decimals, 0.250, written "0.25". A product of zero is a single "0", not one zero
  // for each digit of "100".
  const BinaryCase cases[] = {
      {"12", "3", "36"},
      {"0", "12345", "0"},
      {"100", "0", "0"},
      {"99", "99", "9801"},
      {"12345678901234567890", "98765432109876543210", "1219326311370217952237463801111263526900"},
      {"0.5", "4", "2"},
      {"1.25", "0.2", "0.25"},
      {"0.01", "0.01", "0.0001"},
      {"2.5", "2.5", "6.25"},
      {"10.", "3", "30"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameTool::ProductString(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

TEST(GameToolArithmetic, Power) {
  EXPECT_EQ(GameTool::PowString("7", 0), "1");
  EXPECT_EQ(GameTool::PowString("7", 1), "7");
  // A negative exponent gives the base back unchanged, as an exponent of 1 does; it does not
  // produce a reciprocal.
  EXPECT_EQ(GameTool::PowString("7", -3), "7");
  EXPECT_EQ(GameTool::PowString("2", 10), "1024");
  EXPECT_EQ(GameTool::PowString("10", 30), "1" + std::string(30, '0'));
  EXPECT_EQ(GameTool::PowString("1.5", 2), "2.25");
}

TEST(GameToolArithmetic, Division) {
  // The limit is nine significant digits, not nine decimals: 1/3 and 1/300 both show nine threes,
  // and the second has two more zeros after the point. A zero divisor, also when written "0.00",
  // gives "0" instead of an exception.
  const BinaryCase cases[] = {
      {"10", "4", "2.5"},   {"100", "5", "20"},        {"1", "0.5", "2"},
      {"7", "7", "1"},      {"1", "3", "0.333333333"}, {"1", "300", "0.00333333333"},
      {"2.50", "1", "2.5"}, {"0", "9", "0"},           {"123456", "3", "41152"},
      {"9", "0", "0"},      {"9", "0.00", "0"},        {"", "5", "0"},
      {"5", "", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameTool::Division(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(GameToolArithmetic, MalformedNumbersAreRefusedWithTheirName) {
  // A try block is used because the message itself is checked: it must name the parameter and
  // quote the text. FAIL ends the test if the call returns normally.
  try {
    GameTool::AdditionString("12a", "1", 1);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("num1 \"12a\""), std::string::npos) << e.what();
  }
  try {
    GameTool::ProductString("1", "1.2.3");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("more than one '.'"), std::string::npos) << e.what();
  }
  // A sign, an exponent, a leading space and a grouping comma are each refused, and every entry
  // point is tried with one of them.
  EXPECT_THROW(GameTool::IsOrReduceStrings("-1", "0"), std::invalid_argument);
  EXPECT_THROW(GameTool::Division("1e5", "2"), std::invalid_argument);
  EXPECT_THROW(GameTool::PowString(" 2", 2), std::invalid_argument);
  EXPECT_THROW(GameTool::NumFormat("1,000"), std::invalid_argument);
}

// [SECTION] display

TEST(GameToolFormat, UnitTable) {
  // An assertion that stops the test, because the indexes below would run past the end of a
  // shorter table. The size is 4 single letters plus 13 groups of 7 pairs: 4 + 91 = 95. Group g,
  // letter n sits at 4 + 7g + n, so "gg" is 4 + 42 + 6 = 52.
  ASSERT_EQ(GameTool::symbol.size(), 95u);
  EXPECT_EQ(GameTool::symbol[0], "K");
  EXPECT_EQ(GameTool::symbol[3], "T");
  EXPECT_EQ(GameTool::symbol[4], "aa");
  EXPECT_EQ(GameTool::symbol[10], "ag");
  EXPECT_EQ(GameTool::symbol[11], "ba");
  EXPECT_EQ(GameTool::symbol[52], "gg");
  EXPECT_EQ(GameTool::symbol[53], "Aa");
  EXPECT_EQ(GameTool::symbol[87], "Eg");
  EXPECT_EQ(GameTool::symbol[88], "FA");
  EXPECT_EQ(GameTool::symbol[89], "Fb");
  EXPECT_EQ(GameTool::symbol[94], "Fg");
  // A set drops repeats, so a unit listed twice would shrink it. Two equal units would make
  // different magnitudes read the same.
  std::set<std::string> distinct(GameTool::symbol.begin(), GameTool::symbol.end());
  EXPECT_EQ(distinct.size(), 95u);
}

TEST(GameToolFormat, NumFormat) {
  struct Case {
    std::string in;
    std::string expected;
  };
  // Three leading digits are kept and the point goes where the length puts it: 12345 has five
  // digits, so two stand before the point, 12.3K. The unit index is (digits - 1) / 3 - 1 in whole
  // division; 16 digits give 15 / 3 - 1 = 4, which is "aa". The fraction of 1000.99 has no effect
  // on the result.
  const Case cases[] = {
      {"0", "0"},
      {"999", "999"},
      {"999.75", "999.75"},  // short numbers stay as they are, fraction and all
      {"1000", "1.00K"},
      {"1000.99", "1.00K"},
      {"1234", "1.23K"},
      {"1999", "1.99K"},  // truncated, not rounded
      {"12345", "12.3K"},
      {"123456", "123K"},
      {"999999", "999K"},
      {"1234567", "1.23M"},
      {"123456789012", "123B"},
      {"1234567890123", "1.23T"},
      {"1" + std::string(15, '0'), "1.00aa"},  // 16 digits
      {"9" + std::string(286, '0') + "9", "900Fg"},
      {"12" + std::string(285, '0'), "12.0Fg"},  // 287 digits
  };
  for (const auto& c : cases) EXPECT_EQ(GameTool::NumFormat(c.in), c.expected) << c.in.size() << " digits";
}

TEST(GameToolFormat, UnitBoundaries) {
  // Lengths 3k + 1, 3k + 2, 3k + 3 share unit k - 1.
  for (size_t k = 1; k <= 95; ++k) {
    const std::string& unit = GameTool::symbol[k - 1];
    // For k = 1 the three inputs are 1222, 12333 and 123444, which give 1.22K, 12.3K and 123K.
    // Going through all 95 units catches a shift by one anywhere in the table.
    EXPECT_EQ(GameTool::NumFormat("1" + std::string(3 * k, '2')), "1.22" + unit) << k;
    EXPECT_EQ(GameTool::NumFormat("12" + std::string(3 * k, '3')), "12.3" + unit) << k;
    EXPECT_EQ(GameTool::NumFormat("123" + std::string(3 * k, '4')), "123" + unit) << k;
  }
  // 288 digits is the longest length with a unit: 287 / 3 - 1 = 94, the last index. One more digit
  // would need index 95, so the call must throw instead of reading past the table.
  EXPECT_EQ(GameTool::NumFormat(std::string(288, '9')), "999Fg");
  EXPECT_THROW(GameTool::NumFormat("1" + std::string(288, '0')), std::out_of_range);
}

TEST(GameToolFormat, ReplaceCutsFractions) {
  EXPECT_EQ(GameTool::Replace("12.5K and 3.75"), "12K and 3");
  EXPECT_EQ(GameTool::Replace("no numbers"), "no numbers");
  EXPECT_EQ(GameTool::Replace(""), "");
  EXPECT_EQ(GameTool::Replace("x1.2.3y 40"), "x1.3y 40");  // "1.2", then "3" on its own
  // A point with no digit after it is not a fraction and stays in the text.
  EXPECT_EQ(GameTool::Replace("7."), "7.");
}

// [SECTION] shuffle

TEST(GameToolShuffle, IsAPermutationDeterministicPerSeed) {
  platform::Random::InitState(42);
  std::vector<int> first = GameTool::RandomTheNum(50);
  // Sorting works on a copy, since first must keep its drawn order for the comparisons below. If
  // the sorted copy reads 0 to 49, each index occurs exactly once.
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 50; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);

  // The shuffle draws from the shared generator, so the seed has to be set again; a second call
  // without it would go on from where the first stopped.
  platform::Random::InitState(42);
  EXPECT_EQ(GameTool::RandomTheNum(50), first);
  platform::Random::InitState(7);
  EXPECT_NE(GameTool::RandomTheNum(50), first);
}

TEST(GameToolShuffle, EveryOrderOfThreeTurnsUp) {
  platform::Random::InitState(3);
  std::set<std::vector<int>> seen;
  // With six equally likely orders, the chance that a given one is absent after 200 draws is
  // (5/6)^200, about 1.5e-16. The seed is fixed as well, so the outcome does not vary between
  // runs.
  for (int i = 0; i < 200; ++i) seen.insert(GameTool::RandomTheNum(3));
  EXPECT_EQ(seen.size(), 6u);
}

TEST(GameToolShuffle, SmallAndBadLengths) {
  EXPECT_EQ(GameTool::RandomTheNum(1), std::vector<int>{0});
  EXPECT_TRUE(GameTool::RandomTheNum(0).empty());
  EXPECT_THROW(GameTool::RandomTheNum(-1), std::invalid_argument);
}

// [SECTION] figures

// A fresh engine with the test figure tests/data/skeleton/Figures/Arm: "swing" loops over 1 s, "blink" and
// "tick" are one-shots of 0.5 s and 0.25 s; skins "default", "01", "02". Time is moved on the figure's animation
// state directly, so each step is exact.
template <class T>
class GameToolFigureTest : public ::testing::Test {
 protected:
  static constexpr bool kUi = std::is_same_v<T, platform::SkeletonGraphic>;

  void SetUp() override {
    // The tests count hooks from zero, so process-wide state is cleared before each one and again
    // in TearDown.
    platform::ProcessState::Reset();
    platform::Random::InitState(1);
    platform::Assets::SetRoot(PUZZLE_TEST_DATA "/skeleton");
    // The UI figure gets a canvas as its parent. For the world figure _canvas stays null, and
    // MakeFigure then creates the object without a parent.
    if constexpr (kUi) {
      _canvas = platform::Object::Create("Canvas");
      _canvas->AddComponent<platform::ui::Canvas>();
    }
  }
  void TearDown() override { platform::ProcessState::Reset(); }

  T* MakeFigure(const std::string& name = "Figure") {
    platform::Object* o = platform::Object::Create(name, _canvas);
    T* f = o->template AddComponent<T>();
    // The asset must be set before Initialize, which builds the skeleton and animation state that
    // the tests use straight afterwards.
    f->skeletonDataAsset = platform::Assets::Load<platform::SkeletonData>("Figures/Arm");
    f->Initialize(false);
    return f;
  }
  // Rebuilds the key under which PlayRigAnimation files a hook: instance id, then animation name,
  // with nothing between. Id 12 and "blink" give "12blink". The id keeps figures that play the
  // same name apart. A change to the key format in GameTool has to be made here too.
  static std::string KeyOf(T* f, const std::string& name) {
    return std::to_string(f->GetObject()->InstanceId()) + name;
  }
  // Reads track 0, where the tests play; an empty track has no entry and gives an empty name.
  static std::string Playing(T* f) {
    platform::TrackEntry* e = f->AnimationState().GetCurrent(0);
    return e ? e->AnimationName() : "";
  }

  platform::Object* _canvas = nullptr;
};

// Supplies readable suffixes for the typed suite; without it GoogleTest would number the two
// figure types.
struct FigureNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, platform::SkeletonGraphic> ? "Ui" : "World";
  }
};
using FigureTypes = ::testing::Types<platform::SkeletonAnimation, platform::SkeletonGraphic>;
TYPED_TEST_SUITE(GameToolFigureTest, FigureTypes, FigureNames);

// The live skeleton and the stored initial skin name must both change, and a second call must
// replace the first skin on a figure that is already built.
TYPED_TEST(GameToolFigureTest, SetRigSkinShowsTheSkinAtOnce) {
  TypeParam* f = this->MakeFigure();
  GameTool::SetRigSkin(f, "01");
  EXPECT_EQ(f->GetSkeleton().SkinName(), "01");
  EXPECT_EQ(f->initialSkinName, "01");
  GameTool::SetRigSkin(f, "02");
  EXPECT_EQ(f->GetSkeleton().SkinName(), "02");
}

TYPED_TEST(GameToolFigureTest, OneShotActionRunsOnceAtItsEnd) {
  TypeParam* f = this->MakeFigure();
  int runs = 0;
  ASSERT_TRUE(GameTool::PlayRigAnimation(f, "swing", true));  // idle loop, no action
  ASSERT_TRUE(GameTool::PlayRigAnimation(f, "blink", false, [&] { ++runs; }));
  EXPECT_EQ(this->Playing(f), "blink");
  EXPECT_FALSE(f->AnimationState().GetCurrent(0)->Loop());
  EXPECT_EQ(GameTool::mUnRegisterEventActions.count(this->KeyOf(f, "blink")), 1u);

  // "blink" lasts 0.5 s: 0.4 s stops short of the end, and 0.2 s more brings it to 0.6 s, past it.
  f->AnimationState().Update(0.4f);
  EXPECT_EQ(runs, 0);
  f->AnimationState().Update(0.2f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(GameTool::mUnRegisterEventActions.count(this->KeyOf(f, "blink")), 0u);

  // Back to the idle loop: its ends do not run the jump's action again.
  f->AnimationState().SetAnimation(0, "swing", true);
  // 3.5 s of a 1 s loop passes three ends, so a hook left behind would raise runs to 4.
  f->AnimationState().Update(3.5f);
  EXPECT_EQ(runs, 1);
}

TYPED_TEST(GameToolFigureTest, ALoopHookFiresAtTheFirstLoopEndOnly) {
  TypeParam* f = this->MakeFigure();
  // The count is checked before the hook is added, so the zero after the first loop end shows that
  // the hook's own subscription has gone.
  ASSERT_EQ(f->AnimationState().Complete.Count(), 0);
  int runs = 0;
  GameTool::PlayRigAnimation(f, "swing", true, [&] { ++runs; });
  f->AnimationState().Update(1.1f);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
  EXPECT_EQ(f->AnimationState().Complete.Count(), 0);
  // Moves the loop from 1.1 s to 3.1 s, over the ends at 2 s and 3 s; neither may call the action.
  f->AnimationState().Update(2.0f);
  EXPECT_EQ(runs, 1);
}

TYPED_TEST(GameToolFigureTest, ReplayingTheSameNameReplacesThePendingHook) {
  TypeParam* f = this->MakeFigure();
  int first = 0, second = 0;
  GameTool::PlayRigAnimation(f, "swing", true, [&] { ++first; });
  f->AnimationState().Update(0.3f);
  GameTool::PlayRigAnimation(f, "swing", true, [&] { ++second; });
  // The same figure and name give the same key. The Complete count matters as much as the map
  // size: overwriting the map entry alone would leave the first hook subscribed, and it would
  // still run.
  EXPECT_EQ(GameTool::mUnRegisterEventActions.size(), 1u);
  EXPECT_EQ(f->AnimationState().Complete.Count(), 1);
  EXPECT_EQ(first, 0);  // replaced without being called

  // If the second call had not restarted the animation, it would stand at 0.3 + 0.8 = 1.1 s here
  // and second would already be 1.
  f->AnimationState().Update(0.8f);  // 0.8 s into the restarted loop: no end yet
  EXPECT_EQ(second, 0);
  f->AnimationState().Update(0.3f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
  EXPECT_EQ(f->AnimationState().Complete.Count(), 0);
}

TYPED_TEST(GameToolFigureTest, HooksOfOtherNamesAndFiguresAreKeptApart) {
  TypeParam* a = this->MakeFigure("A");
  TypeParam* b = this->MakeFigure("B");
  std::vector<std::string> calls;
  GameTool::PlayRigAnimation(a, "tick", false, [&] { calls.push_back("a tick"); });
  GameTool::PlayRigAnimation(b, "blink", false, [&] { calls.push_back("b blink"); });
  EXPECT_EQ(GameTool::mUnRegisterEventActions.size(), 2u);

  // Each figure has its own clock, so moving A past the end of "tick" at 0.25 s leaves B's hook
  // waiting.
  a->AnimationState().Update(0.3f);
  EXPECT_EQ(calls, std::vector<std::string>{"a tick"});
  EXPECT_EQ(GameTool::mUnRegisterEventActions.count(this->KeyOf(b, "blink")), 1u);
  b->AnimationState().Update(0.6f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a tick", "b blink"}));
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
}

TYPED_TEST(GameToolFigureTest, HooksUnderTwoNamesOnOneFigureBothFireAtTheNextEnd) {
  // Each hook listens to any end of the figure, so the first end after both calls runs both.
  TypeParam* f = this->MakeFigure();
  int ticks = 0, blinks = 0;
  GameTool::PlayRigAnimation(f, "tick", false, [&] { ++ticks; });
  GameTool::PlayRigAnimation(f, "blink", false, [&] { ++blinks; });
  // No time passes between the two calls, so "tick" is replaced before it reaches its own end. Its
  // action still runs when "blink" ends at 0.5 s.
  f->AnimationState().Update(0.6f);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(blinks, 1);
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
}

TYPED_TEST(GameToolFigureTest, AnActionMayPlayTheSameAnimationAgain) {
  TypeParam* f = this->MakeFigure();
  int runs = 0;
  // A named std::function lets the lambda refer to itself. The action registers a new hook under
  // the key that is just firing, so the old hook must leave the map before the action runs;
  // removing it afterwards would take out the new one.
  std::function<void()> again = [&] {
    if (++runs < 3) GameTool::PlayRigAnimation(f, "tick", false, again);
  };
  GameTool::PlayRigAnimation(f, "tick", false, again);
  // Each step of 0.3 s passes the 0.25 s end. The first three run the action, and the last two
  // show that nothing is left to fire.
  for (int i = 0; i < 5; ++i) f->AnimationState().Update(0.3f);
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
}

TYPED_TEST(GameToolFigureTest, UnRegisterDropsHooksWithoutRunningThem) {
  TypeParam* a = this->MakeFigure("A");
  TypeParam* b = this->MakeFigure("B");
  int runs = 0;
  GameTool::PlayRigAnimation(a, "tick", false, [&] { ++runs; });
  GameTool::PlayRigAnimation(b, "tick", false, [&] { ++runs; });
  // An unknown key is ignored and leaves the other hooks in place.
  GameTool::UnRegister("no such key");
  EXPECT_EQ(GameTool::mUnRegisterEventActions.size(), 2u);

  GameTool::UnRegister(this->KeyOf(a, "tick"));
  EXPECT_EQ(GameTool::mUnRegisterEventActions.size(), 1u);
  EXPECT_EQ(a->AnimationState().Complete.Count(), 0);
  // The animation still plays to its end; dropping the hook takes away just the action.
  a->AnimationState().Update(0.3f);
  EXPECT_EQ(runs, 0);

  GameTool::PlayRigAnimation(a, "blink", false, [&] { ++runs; });
  // At this point A has a hook for "blink" and B one for "tick", so both figures have to be
  // cleaned up.
  GameTool::UnRegisterAll();
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
  EXPECT_EQ(a->AnimationState().Complete.Count(), 0);
  EXPECT_EQ(b->AnimationState().Complete.Count(), 0);
  a->AnimationState().Update(1.0f);
  b->AnimationState().Update(1.0f);
  EXPECT_EQ(runs, 0);
}

TYPED_TEST(GameToolFigureTest, AHookOfADestroyedFigureIsSafeToUnRegister) {
  TypeParam* f = this->MakeFigure();
  int runs = 0;
  GameTool::PlayRigAnimation(f, "tick", false, [&] { ++runs; });
  // Destroying the object leaves its hook in the map, so UnRegisterAll has to cope with a figure
  // that no longer exists. f dangles from here on, which is why the remaining checks use the map
  // and the counter alone.
  platform::Engine::DestroyNow(*f->GetObject());
  EXPECT_EQ(GameTool::mUnRegisterEventActions.size(), 1u);
  GameTool::UnRegisterAll();
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
  EXPECT_EQ(runs, 0);
}

TYPED_TEST(GameToolFigureTest, UnknownAnimationOrNoFigureChangesNothing) {
  TypeParam* f = this->MakeFigure();
  f->AnimationState().SetAnimation(0, "swing", true);
  int runs = 0;
  // The name has to be looked up before anything is touched: the running animation, the map and
  // the subscriptions must all be as they were.
  EXPECT_FALSE(GameTool::PlayRigAnimation(f, "fly", false, [&] { ++runs; }));
  EXPECT_EQ(this->Playing(f), "swing");
  EXPECT_TRUE(GameTool::mUnRegisterEventActions.empty());
  EXPECT_EQ(f->AnimationState().Complete.Count(), 0);
  // The cast tells the call which figure type is meant; a bare nullptr carries no such type.
  EXPECT_FALSE(GameTool::PlayRigAnimation(static_cast<TypeParam*>(nullptr), "tick", false, [&] { ++runs; }));
  GameTool::SetRigSkin(static_cast<TypeParam*>(nullptr), "01");  // logged, no crash
  f->AnimationState().Update(2.0f);
  EXPECT_EQ(runs, 0);
}

}  // namespace
