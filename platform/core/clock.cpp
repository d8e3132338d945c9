/*
 * Does calendar arithmetic on one count of microseconds and supplies the current time. FromCivil,
 * which Parse ends in, turns fields into the count through DaysFromCivil; ToString and the
 * year-to-second getters go back through Split and CivilFromDays, repeating the conversion on each
 * call. Clock answers from g_clock while a time is set and from the system otherwise, and a
 * ProcessState reset drops the set time.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/process_state.h"

namespace platform {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (after H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as part of the year before, so years start in March and the leap
  // day comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The fraction gives the days before a month counted from March: April is (153 + 2) / 5 = 31,
  // May (306 + 2) / 5 = 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // days since 0000-03-01, shifted to 0001-01-01
}
// Comes to 0: 1 January is day 306 of a year begun in March, and the shift takes 306 off.
constexpr int64_t kDayOfEpoch0001 = DaysFromCivil(1, 1, 1);

struct Civil {
  int64_t y;
  int m, d;
};
constexpr Civil CivilFromDays(int64_t z) {
  z += 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Removes the leap days so that 365 divides evenly. The last term matters on day 146096, the end
  // of a 400-year era: without it the result would be 146000 / 365 = 400 instead of 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverse of the month formula above: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 /
  // 153 = 1, April.
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {y + (m <= 2), m, d};
}

// Rounds down where / rounds toward zero, so FloorDiv(-1, 12) is -1. Dates before the epoch and
// months below 1 depend on it.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// `m` must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

struct ClockState {
  bool set = false;
  DateTime value;
};
ClockState g_clock;
const bool kReset = ProcessState::OnReset([] { g_clock = {}; });

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Month 0 of 2024 gives FloorDiv(-1, 12) = -1, so y is 2023 and m is -1 + 12 + 1 = 12.
  int64_t y = year + FloorDiv(month - 1, 12);
  int64_t m = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
  // Counting from the first of the month lets any day number carry over: 31 April becomes 1 May,
  // day 0 the last of the month before.
  int64_t days = DaysFromCivil(y, m, 1) - kDayOfEpoch0001 + (day - 1);
  int64_t secs = days * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
  return FromMicros(secs * kMicrosPerSecond);
}

std::optional<DateTime> DateTime::Parse(std::string_view t) {
  // yyyy-MM-dd HH:mm:ss
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return std::nullopt;
  // Accepts digits only, so signs and spaces fail and the values cannot be negative; hours,
  // minutes and seconds then need only an upper limit.
  auto num = [&](std::size_t at, std::size_t len, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, s))
    return std::nullopt;
  // The month is checked before DaysInMonth uses it. Second 60 is refused here, though FromCivil
  // would carry it.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

int64_t DateTime::DayNumber() const {
  return FloorDiv(_micros, kSecondsPerDay * kMicrosPerSecond);
}

namespace {
struct Fields {
  int64_t y;
  int mo, d, h, mi, s;
};
// Floors at both steps so the time of day stays non-negative: -1 microsecond is second -1, day -1,
// with 86399 seconds left, or 23:59:59.
Fields Split(int64_t micros) {
  int64_t secs = FloorDiv(micros, DateTime::kMicrosPerSecond);
  int64_t days = FloorDiv(secs, DateTime::kSecondsPerDay);
  int64_t rem = secs - days * DateTime::kSecondsPerDay;
  Civil c = CivilFromDays(days + kDayOfEpoch0001);
  return {c.y, c.m, c.d, static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60)};
}
}  // namespace

std::string DateTime::ToString() const {
  Fields f = Split(_micros);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(f.y), f.mo, f.d, f.h, f.mi,
                f.s);
  return buf;
}

std::string DateTime::ToDateString() const {
  return ToString().substr(0, 10);
}

int DateTime::Year() const {
  return static_cast<int>(Split(_micros).y);
}
int DateTime::Month() const {
  return Split(_micros).mo;
}
int DateTime::Day() const {
  return Split(_micros).d;
}
int DateTime::Hour() const {
  return Split(_micros).h;
}
int DateTime::Minute() const {
  return Split(_micros).mi;
}
int DateTime::Second() const {
  return Split(_micros).s;
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
  // Day 0 must give 1, hence the + 1; the + 7 keeps negative day numbers from giving a negative
  // remainder.
  return static_cast<int>((DayNumber() % 7 + 7 + 1) % 7);
}
int DateTime::DayOfYear() const {
  return static_cast<int>(DayNumber() - FromCivil(Year(), 1, 1).DayNumber() + 1);
}
DateTime DateTime::Date() const {
  return FromMicros(DayNumber() * kSecondsPerDay * kMicrosPerSecond);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return FromMicros(_micros + static_cast<int64_t>(std::llround(seconds * kMicrosPerSecond)));
}
DateTime DateTime::AddDays(int days) const {
  return FromMicros(_micros + int64_t{days} * kSecondsPerDay * kMicrosPerSecond);
}
double DateTime::SecondsSince(DateTime other) const {
  return static_cast<double>(_micros - other._micros) / kMicrosPerSecond;
}

DateTime Clock::Now() {
  if (g_clock.set) return g_clock.value;
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t tt = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&tt, &local);
  // The broken-down local time has whole seconds only, so the fraction is taken from the same
  // reading and added back below.
  auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % DateTime::kMicrosPerSecond;
  if (micros < 0) micros += DateTime::kMicrosPerSecond;
  DateTime base = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                      local.tm_min, local.tm_sec);
  return DateTime::FromMicros(base.Micros() + micros);
}

void Clock::Set(DateTime now) {
  g_clock.set = true;
  g_clock.value = now;
}

void Clock::Advance(double seconds) {
  // Freezes a running clock at the present first, so even Advance(0) stops it from following the
  // system.
  if (!g_clock.set) Set(Now());
  g_clock.value = g_clock.value.AddSeconds(seconds);
}

void Clock::UseSystemTime() {
  g_clock = {};
}
bool Clock::IsSet() {
  return g_clock.set;
}

}  // namespace platform
