// The wall clock: local date and time for every date rule of the app (next-advert time, login days, skip offers).
// Nothing else reads the system time. Tests and the headless driver set and advance it; the window uses the
// system's local time unless a time was set.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A local civil date-time (no zone), microsecond resolution, years 1-9999.
class DateTime {
 public:
  static constexpr int64_t kMicrosPerSecond = 1'000'000;
  static constexpr int64_t kSecondsPerDay = 86'400;

  constexpr DateTime() = default;
  // Out-of-range fields are normalised (month 13 is January of the next year, second 60 the next minute).
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Parses "yyyy-MM-dd HH:mm:ss" exactly (invariant culture); nullopt for anything else or an impossible date.
  static std::optional<DateTime> Parse(std::string_view text);
  static constexpr DateTime FromMicros(int64_t micros) {
    DateTime d;
    d._micros = micros;
    return d;
  }

  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;
  // "yyyy-MM-dd".
  std::string ToDateString() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;  // 0 = Sunday
  int DayOfYear() const;  // 1-366
  // Whole days since 0001-01-01 (day number of the date part).
  int64_t DayNumber() const;
  // Midnight of the same day.
  DateTime Date() const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(int days) const;
  // this - other in seconds.
  double SecondsSince(DateTime other) const;
  int64_t Micros() const { return _micros; }

  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  int64_t _micros = 0;  // since 0001-01-01 00:00:00
};

class Clock {
 public:
  // The current local time: the set time (plus every advance since), else the system's local time.
  static DateTime Now();
  // Fixes the clock at `now`; from here it moves only by Advance.
  static void Set(DateTime now);
  static void Advance(double seconds);
  // Back to the system's local time.
  static void UseSystemTime();
  static bool IsSet();
};

}  // namespace platform
