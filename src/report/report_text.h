// Number texts and safe formats of the report. Qt-free; the decimal separator is a parameter.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// x in fixed notation with exactly d decimals (d clamped to 0..400), rounded half away
// from zero on its decimal expansion to 18 significant digits. "INF", "-INF", "NAN" for
// non-finite x; never "-0".
std::string formatFixed(double x, int d, char decimalSep = '.');

// A format text with printf-style directives, filled from Args in order. Meant for texts
// that come from files (the translation file): only %d %i %u %x %s %f %e %g %n %m and %%
// with flags "-", width and precision are understood, every argument is checked against
// its directive, and nothing beyond the argument list is ever read. A directive without
// an argument writes nothing; anything else is copied as it stands.
using TFormatArg = std::variant<long long, double, std::string>;
std::string formatArgs(std::string_view Format, const std::vector<TFormatArg>& Args,
                       char decimalSep = '.');
