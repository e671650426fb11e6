// Calendar dates as day counts, through <chrono>'s proleptic Gregorian calendar.
#pragma once

namespace civil {

struct Date {
  int year = 1970;
  unsigned month = 1, day = 1;
};

// Days from 1970-01-01 to the date; false when the date does not exist (2023-02-30).
bool daysFromDate(const Date& date, long long& days);
// The date `days` days after 1970-01-01 (before it when negative).
Date dateFromDays(long long days);

}  // namespace civil
