/*
 * Helpers for skeleton figures, arithmetic on decimal strings, number display and shuffling.
 * PlayRigAnimation hooks an action to an animation's completion and records how to unhook it in
 * mUnRegisterEventActions, which UnRegister and UnRegisterAll empty. The string arithmetic parses
 * its input into whole and fractional digits and works digit by digit, so whole parts may be far
 * longer than an int holds; Division is built on ProductString, IsOrReduceStrings and
 * AdditionString. Malformed numbers throw std::invalid_argument.
 */
#include "framework/game_tool.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_graphic.h"

namespace YX {

namespace {

// Fills exactly 95 entries: 4 single letters, 49 from "aa" to "gg", 35 from "Aa" to "Eg", then
// "FA" and 6 from "Fb" to "Fg". The index is unchecked, so a further unit needs a larger array,
// and the 288-digit limit in NumFormat has to move with it.
std::array<std::string, 95> MakeSymbols() {
  std::array<std::string, 95> s;
  size_t i = 0;
  for (const char* unit : {"K", "M", "B", "T"}) s[i++] = unit;
  for (char a = 'a'; a <= 'g'; ++a)
    for (char b = 'a'; b <= 'g'; ++b) s[i++] = std::string{a, b};
  for (char a = 'A'; a <= 'E'; ++a)
    for (char b = 'a'; b <= 'g'; ++b) s[i++] = std::string{a, b};
  s[i++] = "FA";
  for (char b = 'b'; b <= 'g'; ++b) s[i++] = std::string{'F', b};
  return s;
}

// A decimal string split at its point.
struct Decimal {
  std::string integer;
  std::string fraction;
  bool hasPoint = false;
};

// Accepts digits and at most one point; a sign, space or exponent throws. Either part may come
// back empty, as for "", "5." or ".5", so callers must treat an empty part as zero. `operation`
// and `argument` only serve the error text.
Decimal Parse(std::string_view text, std::string_view operation, std::string_view argument) {
  Decimal d;
  for (char c : text) {
    if (c == '.') {
      if (d.hasPoint) {
        throw std::invalid_argument(std::string(operation) + ": " + std::string(argument) + " \"" + std::string(text) +
                                    "\" has more than one '.'");
      }
      d.hasPoint = true;
    } else if (c >= '0' && c <= '9') {
      (d.hasPoint ? d.fraction : d.integer) += c;
    } else {
      throw std::invalid_argument(std::string(operation) + ": " + std::string(argument) + " \"" + std::string(text) +
                                  "\" is not a non-negative decimal number (bad character '" + std::string(1, c) +
                                  "')");
    }
  }
  return d;
}

// Zero becomes an empty string, so callers that return a number must turn it back into "0".
std::string StripLeadingZeros(std::string s) {
  size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// Integer strings combined digit by digit: a + b, or a - b (a < b is refused).
std::string CombineDigits(std::string a, std::string b, bool add) {
  a = StripLeadingZeros(std::move(a));
  b = StripLeadingZeros(std::move(b));
  // One column more than the longer number, to take the final carry: 99 + 1 needs three digits.
  size_t width = std::max(a.size(), b.size()) + 1;
  a.insert(0, width - a.size(), '0');
  b.insert(0, width - b.size(), '0');
  std::string out(width, '0');
  int carry = 0;
  for (size_t i = width; i-- > 0;) {
    int x = a[i] - '0';
    int y = b[i] - '0';
    int digit;
    if (add) {
      int sum = x + y + carry;
      digit = sum % 10;
      carry = sum > 9 ? 1 : 0;
    } else {
      // In subtraction, carry is the borrow. For 100 - 7 the last column gives 0 + 10 - 7 = 3 and
      // borrows, the next gives -1 + 10 - 0 = 9 and borrows, and the next gives 0, so the result
      // is "93".
      x -= carry;
      carry = x < y ? 1 : 0;
      digit = x + carry * 10 - y;
    }
    out[i] = static_cast<char>('0' + digit);
  }
  // A borrow left after the leading column means that a was smaller than b.
  if (!add && carry) {
    throw std::invalid_argument("AdditionString: cannot subtract a larger number from a smaller one");
  }
  std::string r = StripLeadingZeros(std::move(out));
  return r.empty() ? "0" : r;
}

// Shortest text that reads back as `value`, in fixed notation ("0.25", "1.5", "1").
std::string DoubleText(double value) {
  // Fixed notation matters because AdditionString cuts this text at its point; an exponent would
  // end up inside the number.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// Schoolbook product of two digit strings, without leading zeros ("0" for zero).
std::string DigitProduct(const std::string& a, const std::string& b) {
  // Columns are summed first and carried afterwards. For "12" times "34" they hold 0, 3, 10, 8,
  // and carrying turns that into 0, 4, 0, 8, hence "408".
  std::vector<int> sums(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) sums[i + j + 1] += (a[i] - '0') * (b[j] - '0');
  for (size_t k = sums.size(); k-- > 1;) {
    sums[k - 1] += sums[k] / 10;
    sums[k] %= 10;
  }
  std::string out;
  for (int v : sums) out += static_cast<char>('0' + v);
  std::string r = StripLeadingZeros(std::move(out));
  return r.empty() ? "0" : r;
}

// Integer part without leading zeros, fraction without trailing zeros, no point left at the end.
std::string Tidy(std::string integer, std::string fraction) {
  integer = StripLeadingZeros(std::move(integer));
  if (integer.empty()) integer = "0";
  size_t last = fraction.find_last_not_of('0');
  fraction = last == std::string::npos ? std::string() : fraction.substr(0, last + 1);
  return fraction.empty() ? integer : integer + "." + fraction;
}

bool IsZero(const Decimal& d) {
  return d.integer.find_first_not_of('0') == std::string::npos &&
         d.fraction.find_first_not_of('0') == std::string::npos;
}

// [SECTION] figures

// A figure missing from a damaged template is asked for every frame; say so once per process per message.
void LogMissingFigureOnce(const std::string& message) {
  static std::set<std::string> said;
  static const bool kRegistered = platform::ProcessState::OnReset([] { said.clear(); });
  (void)kRegistered;
  if (said.insert(message).second) platform::Debug::LogError(message + " (reported once)");
}

template <class Figure>
void SetSkin(Figure* anim, std::string_view name) {
  if (anim == nullptr) {
    LogMissingFigureOnce("GameTool.SetRigSkin: no figure given (skin \"" + std::string(name) + "\")");
    return;
  }
  // The skin is set before the forced Initialize, so the rebuild starts with it.
  anim->SetInitialSkin(name);
  anim->Initialize(true);
}

template <class Figure>
bool Play(Figure* anim, std::string_view name, bool isLoop, std::function<void()> action) {
  if (anim == nullptr) {
    LogMissingFigureOnce("GameTool.PlayRigAnimation: no figure given (animation \"" + std::string(name) + "\")");
    return false;
  }
  platform::AnimationState& state = anim->AnimationState();
  // An unknown name is logged by the state; the figure keeps playing what it played, and no hook is made.
  if (state.SetAnimation(0, name, isLoop) == nullptr) return false;

  // Figure and animation name together form the key, so each such pair has at most one pending
  // action.
  std::string key = std::to_string(anim->GetObject()->InstanceId()) + std::string(name);
  // The hook takes itself out before it runs the action, so an action that plays the same animation again keeps
  // the hook that call makes.
  int id = state.Complete.Add(*anim, [key, action = std::move(action)](platform::TrackEntry&) {
    GameTool::UnRegister(key);
    if (action) action();
  });
  // Drops the hook left by an earlier play of the same animation, whose action then no longer
  // runs. This must precede the assignment below, or it would remove the hook just added.
  GameTool::UnRegister(key);
  // A destroyed figure has already dropped its subscribers; then there is nothing left to remove.
  platform::Ref<Figure> figure(anim);
  // Holds the figure through a Ref, because this entry can outlive it.
  GameTool::mUnRegisterEventActions[key] = [figure, id] {
    if (Figure* f = figure.Get()) f->AnimationState().Complete.Remove(id);
  };
  return true;
}

}  // namespace

const std::array<std::string, 95> GameTool::symbol = MakeSymbols();
std::map<std::string, std::function<void()>> GameTool::mUnRegisterEventActions;

namespace {
// A process reset destroys every figure with its subscribers; the stale entries go with them.
const bool kReset = platform::ProcessState::OnReset([] { GameTool::mUnRegisterEventActions.clear(); });
}  // namespace

void GameTool::SetRigSkin(platform::SkeletonAnimation* anim, std::string_view name) {
  SetSkin(anim, name);
}
void GameTool::SetRigSkin(platform::SkeletonGraphic* anim, std::string_view name) {
  SetSkin(anim, name);
}

bool GameTool::PlayRigAnimation(platform::SkeletonAnimation* anim, std::string_view name, bool isLoop,
                                std::function<void()> action) {
  return Play(anim, name, isLoop, std::move(action));
}
bool GameTool::PlayRigAnimation(platform::SkeletonGraphic* anim, std::string_view name, bool isLoop,
                                std::function<void()> action) {
  return Play(anim, name, isLoop, std::move(action));
}

void GameTool::UnRegister(const std::string& hashCode) {
  auto it = mUnRegisterEventActions.find(hashCode);
  if (it == mUnRegisterEventActions.end()) return;
  // Moved out and erased before it is called, so the map is already consistent if the call reaches
  // UnRegister again.
  std::function<void()> unsubscribe = std::move(it->second);
  mUnRegisterEventActions.erase(it);
  if (unsubscribe) unsubscribe();
}

void GameTool::UnRegisterAll() {
  // Swapping in an empty map first keeps the loop valid even if an unhook call changes
  // mUnRegisterEventActions.
  auto actions = std::exchange(mUnRegisterEventActions, {});
  for (auto& [key, unsubscribe] : actions)
    if (unsubscribe) unsubscribe();
}

// [SECTION] decimal strings

bool GameTool::IsOrReduceStrings(std::string_view num1, std::string_view num2) {
  // Only whole parts are compared, so "1.2" against "1.9" gives true, as equality does. With
  // leading zeros gone, the longer string is the larger number, and equal lengths compare
  // correctly as text.
  std::string a = StripLeadingZeros(Parse(num1, "IsOrReduceStrings", "num1").integer);
  std::string b = StripLeadingZeros(Parse(num2, "IsOrReduceStrings", "num2").integer);
  if (a.size() != b.size()) return a.size() > b.size();
  return a >= b;
}

// Type 1 adds and any other value subtracts. Whole parts are exact at any length, but fractions
// pass through double and have its precision. A difference below zero throws from CombineDigits.
std::string GameTool::AdditionString(std::string_view num1, std::string_view num2, int type) {
  Decimal a = Parse(num1, "AdditionString", "num1");
  Decimal b = Parse(num2, "AdditionString", "num2");
  bool add = type == 1;
  std::string r = CombineDigits(a.integer, b.integer, add);
  double f1 = std::stod("0." + (a.fraction.empty() ? std::string("0") : a.fraction));
  double f2 = std::stod("0." + (b.fraction.empty() ? std::string("0") : b.fraction));
  double s = add ? f1 + f2 : f1 - f2;
  if (s == 0) return r;
  // Borrows one from the whole part: "5.25" - "2.75" starts as 3 and -0.5, and becomes 2 and 0.5,
  // so "2.5".
  if (s < 0) {
    r = CombineDigits(r, "1", false);
    s += 1;
  } else if (s >= 1) {
    // Carries one into the whole part: "1.75" + "2.5" starts as 3 and 1.25, and becomes "4"
    // followed by ".25".
    r = CombineDigits(r, "1", true);
    std::string text = DoubleText(s);
    size_t point = text.find('.');
    return point == std::string::npos ? r : r + text.substr(point);
  }
  std::string text = DoubleText(s);
  return r + (text.starts_with("0") ? text.substr(1) : text);
}

std::string GameTool::ProductString(std::string_view num1, std::string_view num2) {
  Decimal a = Parse(num1, "ProductString", "num1");
  Decimal b = Parse(num2, "ProductString", "num2");
  if (!a.hasPoint && !b.hasPoint) return DigitProduct(a.integer, b.integer);
  if (a.fraction.empty()) a.fraction = "0";
  if (b.fraction.empty()) b.fraction = "0";
  size_t decimals = a.fraction.size() + b.fraction.size();
  std::string digits = DigitProduct(a.integer + a.fraction, b.integer + b.fraction);
  // Pads so that at least one digit stays before the point. "1.5" times "0.2" gives digits "30"
  // with 2 decimals, padded to "030", split into "0" and "30", and tidied to "0.3".
  if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
  size_t split = digits.size() - decimals;
  return Tidy(digits.substr(0, split), digits.substr(split));
}

std::string GameTool::PowString(std::string_view f, int p) {
  // Called only for its check, so a malformed `f` throws even when p is 0.
  Parse(f, "PowString", "f");
  if (p == 0) return "1";
  std::string result(f);
  for (int i = 1; i < p; ++i) result = ProductString(result, f);
  return result;
}

std::string GameTool::Division(std::string_view num1, std::string_view num2) {
  Decimal a = Parse(num1, "Division", "num1");
  Decimal b = Parse(num2, "Division", "num2");
  // Division by zero gives "0" (written with or without a fraction).
  if (IsZero(b)) return "0";
  if (a.fraction.empty()) a.fraction = "0";
  if (b.fraction.empty()) b.fraction = "0";
  // Gives the dividend at least as many decimals as the divisor, so that `decimals` starts at zero
  // or more. "1.25" / "0.5" becomes 125 over 05 with 1 decimal still owed, and the quotient digits
  // "25" end as "2.5".
  if (a.fraction.size() < b.fraction.size()) a.fraction.append(b.fraction.size() - a.fraction.size(), '0');
  long decimals = static_cast<long>(a.fraction.size() - b.fraction.size());
  std::string dividend = a.integer + a.fraction;
  std::string divisor = b.integer + b.fraction;
  while (dividend.size() < divisor.size()) {
    dividend += '0';
    ++decimals;
  }

  // Long division: the remainder starts with as many digits as the divisor, and each round adds
  // one quotient digit and brings down the next. For "1" / "8" it is 10 over 80, giving digits 0,
  // 1, 2, 5 with 3 decimals, so "0.125".
  std::string remainder = dividend.substr(0, divisor.size());
  size_t next = divisor.size();
  std::string quotient;
  constexpr size_t kMaxDigits = 10;
  while (true) {
    int digit = 0;
    std::string taken = "0";
    // Tries multiples from 9 down, so the first that fits is the largest; if none fits, digit 0
    // takes away "0".
    for (int k = 9; k >= 1; --k) {
      std::string multiple = ProductString(divisor, std::to_string(k));
      if (IsOrReduceStrings(remainder, multiple)) {
        digit = k;
        taken = multiple;
        break;
      }
    }
    remainder = AdditionString(remainder, taken, 2);
    quotient += static_cast<char>('0' + digit);
    // Ends quotients that never come out even: "1" / "3" stops at "0.333333333", its leading 0
    // counting as one of the ten digits.
    if (quotient.size() >= kMaxDigits) break;
    if (next < dividend.size()) {
      // After a remainder of "0" this makes text such as "05"; the comparison and the subtraction
      // both strip the leading zero.
      remainder += dividend[next++];
    } else {
      if (remainder == "0") break;  // exact
      remainder += '0';
      ++decimals;
    }
  }

  // Leaves at least one digit before the point, as the split below needs.
  if (static_cast<long>(quotient.size()) <= decimals) {
    quotient.insert(0, static_cast<size_t>(decimals) - quotient.size() + 1, '0');
  }
  size_t split = quotient.size() - static_cast<size_t>(decimals);
  return Tidy(quotient.substr(0, split), quotient.substr(split));
}

std::string GameTool::NumFormat(std::string_view _num) {
  std::string d = Parse(_num, "NumFormat", "_num").integer;
  size_t length = d.size();
  // Short numbers return as given, fraction included; longer ones lose it.
  if (length < 4) return std::string(_num);
  if (length > 288) {
    throw std::out_of_range("NumFormat: an integer part of " + std::to_string(length) +
                            " digits is past the last unit (at most 288)");
  }
  // Digits are cut, not rounded: "1999" gives "1.99K", "12345" gives "12.3K" and "123456" gives
  // "123K". A length divisible by 3 shows three whole digits, so its unit index is one lower.
  switch (length % 3) {
    case 1:
      return d.substr(0, 1) + "." + d.substr(1, 2) + symbol[length / 3 - 1];
    case 2:
      return d.substr(0, 2) + "." + d.substr(2, 1) + symbol[length / 3 - 1];
    default:
      return d.substr(0, 3) + symbol[length / 3 - 2];
  }
}

std::string GameTool::Replace(std::string_view value) {
  // Every number keeps its whole part: a run of digits followed by "." and more digits loses the fraction.
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    if (!isDigit(value[i])) {
      out += value[i++];
      continue;
    }
    while (i < value.size() && isDigit(value[i])) out += value[i++];
    // A point is dropped only when a digit follows it, so "x1.5/2." becomes "x1/2." and keeps its
    // final point.
    if (i + 1 < value.size() && value[i] == '.' && isDigit(value[i + 1])) {
      ++i;
      while (i < value.size() && isDigit(value[i])) ++i;
    }
  }
  return out;
}

// [SECTION] shuffle

std::vector<int> GameTool::RandomTheNum(int length) {
  if (length < 0) throw std::invalid_argument("RandomTheNum: length " + std::to_string(length) + " is negative");
  std::vector<int> out(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) out[static_cast<size_t>(i)] = i;
  for (int i = length - 1; i >= 1; --i) {
    // Fisher-Yates: i itself may be drawn, which leaves the element in place. Range must exclude
    // its upper bound, since in the first round i + 1 equals length, one past the end.
    int j = platform::Random::Range(0, i + 1);
    std::swap(out[static_cast<size_t>(i)], out[static_cast<size_t>(j)]);
  }
  return out;
}

}  // namespace YX
