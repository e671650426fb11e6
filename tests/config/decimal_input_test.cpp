#include "config/decimal_input.h"

#include <gtest/gtest.h>

namespace {

using decimal_input::Status;

TEST(DecimalInput, ReadsTheLocaleFormAndTheOtherWhereItCannotBeMisread) {
  const struct {
    const char* text;
    char sep;
    Status status;
    double value;
  } cases[] = {
      {"1.5", '.', Status::Number, 1.5},
      {" -2.25 ", '.', Status::Number, -2.25},
      {"1.5E-7", '.', Status::Number, 1.5e-7},
      {"1.500", '.', Status::Number, 1.5},         // the locale's own separator is never grouping
      {"1,5", '.', Status::Number, 1.5},           // cannot group thousands: a decimal comma
      {"0,500", '.', Status::Number, 0.5},
      {"-12,75e2", '.', Status::Number, -1275},
      {"1,500.2", '.', Status::Number, 1500.2},
      {"1.500,2", '.', Status::Number, 1500.2},
      {"1,500,000", '.', Status::Number, 1500000},
      {"1,5", ',', Status::Number, 1.5},
      {"1.5", ',', Status::Number, 1.5},
      {"1.234.567,8", ',', Status::Number, 1234567.8},
      {"1,500", ',', Status::Number, 1.5},
      {"1,500", '.', Status::Ambiguous, 1.5},
      {"-2.000", ',', Status::Ambiguous, -2},
      {"", '.', Status::Empty, 0},
      {"   ", ',', Status::Empty, 0},
      {"abc", '.', Status::NotANumber, 0},
      {"x0", '.', Status::NotANumber, 0},
      {"1.2.3", '.', Status::NotANumber, 0},
      {"1,50.0", '.', Status::NotANumber, 0},      // not a grouping of thousands
      {"1,5,0", '.', Status::NotANumber, 0},
      {"1.5,2.5", '.', Status::NotANumber, 0},
      {"1e999", '.', Status::NotANumber, 0},
      {"nan", '.', Status::NotANumber, 0},
      {"1 5", '.', Status::NotANumber, 0},
      {"-", '.', Status::NotANumber, 0},
      {"1e", '.', Status::NotANumber, 0},
  };
  for (const auto& c : cases) {
    const auto r = decimal_input::parse(c.text, c.sep);
    EXPECT_EQ(r.status, c.status) << "'" << c.text << "' under " << c.sep;
    if (c.status == Status::Number || c.status == Status::Ambiguous) {
      EXPECT_DOUBLE_EQ(r.value, c.value) << "'" << c.text << "' under " << c.sep;
    }
  }
  // both readings of an ambiguous text
  const auto r = decimal_input::parse("1,500", '.');
  EXPECT_DOUBLE_EQ(r.groupedValue, 1500);
}

}  // namespace
