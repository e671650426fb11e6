#include "util/civil_date.h"

#include <chrono>

namespace civil {

bool daysFromDate(const Date& date, long long& days) {
  using namespace std::chrono;
  const year_month_day ymd{year{date.year}, month{date.month}, day{date.day}};
  if (!ymd.ok()) return false;
  days = sys_days(ymd).time_since_epoch().count();
  return true;
}

Date dateFromDays(long long days) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())};
}

}  // namespace civil
