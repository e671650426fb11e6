// capaview report INPUT [--format text|tsv|json] [settings]
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/cli_common.h"
#include "engine/cpk_report.h"
#include "engine/report_grid.h"

namespace {

// Columns a text takes in a terminal: wide East Asian characters count twice.
std::size_t DisplayWidth(const std::string& s) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0 && i + 3 < s.size()) cp = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu), len = 4;
    else if (b >= 0xE0 && i + 2 < s.size()) cp = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu), len = 3;
    else if (b >= 0xC0 && i + 1 < s.size()) cp = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu), len = 2;
    i += len;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

// Spans of the grid's merges: span[row][col] is 0 for a cell covered by a merge.
using Spans = std::array<std::array<int, ReportGrid::kCols>, ReportGrid::kRows>;

Spans MergeSpans(const ReportGrid& grid) {
  Spans span;
  for (auto& row : span) row.fill(1);
  for (const ReportMerge& m : grid.Merges) {
    if (m.row < 0 || m.row >= ReportGrid::kRows || m.col < 0 || m.col >= ReportGrid::kCols) continue;
    const int end = std::min(ReportGrid::kCols, m.col + std::max(1, m.colSpan));
    span[m.row][m.col] = end - m.col;
    for (int c = m.col + 1; c < end; ++c) span[m.row][c] = 0;
  }
  return span;
}

void WriteText(const ReportGrid& grid, std::ostream& out) {
  const Spans span = MergeSpans(grid);
  constexpr std::size_t kGap = 2;
  std::array<std::size_t, ReportGrid::kCols> width{};
  for (int r = 0; r < ReportGrid::kRows; ++r)
    for (int c = 0; c < ReportGrid::kCols; ++c)
      if (span[r][c] == 1) width[c] = std::max(width[c], DisplayWidth(grid.Text(c, r)));
  for (int r = 0; r < ReportGrid::kRows; ++r)
    for (int c = 0; c < ReportGrid::kCols; ++c)
      if (span[r][c] > 1) {
        std::size_t have = 0;
        for (int k = c; k < c + span[r][c]; ++k) have += width[k] + (k > c ? kGap : 0);
        const std::size_t need = DisplayWidth(grid.Text(c, r));
        if (need > have) width[c + span[r][c] - 1] += need - have;
      }
  for (int r = 0; r < ReportGrid::kRows; ++r) {
    std::string line;
    for (int c = 0; c < ReportGrid::kCols; ++c) {
      if (span[r][c] == 0) continue;
      std::size_t cellWidth = 0;
      for (int k = c; k < c + span[r][c]; ++k) cellWidth += width[k] + (k > c ? kGap : 0);
      const std::string& text = grid.Text(c, r);
      if (c > 0) line.append(kGap, ' ');
      line += text;
      line.append(cellWidth - std::min(cellWidth, DisplayWidth(text)), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

std::string TsvCell(std::string s) {
  for (char& ch : s)
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  return s;
}

void WriteTsv(const ReportGrid& grid, std::ostream& out) {
  for (int r = 0; r < ReportGrid::kRows; ++r) {
    for (int c = 0; c < ReportGrid::kCols; ++c) out << (c ? "\t" : "") << TsvCell(grid.Text(c, r));
    out << '\n';
  }
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char ch : s) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (ch < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out += static_cast<char>(ch);
        }
    }
  }
  return out + "\"";
}

// Shortest text that reads back as the same double; null for a figure not available.
std::string JsonNumber(double x, bool given = true) {
  if (!given || !std::isfinite(x) || !IsAvailable(x)) return "null";
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

void WriteJson(const TCPKReportRec& rep, const ReportGrid& grid, std::ostream& out) {
  const bool c = rep.Computed;
  auto field = [&](const char* name, const std::string& value, bool last = false) {
    out << "  \"" << name << "\": " << value << (last ? "\n" : ",\n");
  };
  field("n", std::to_string(rep.N));
  field("subgroup_size", std::to_string(rep.SubGroupSize));
  field("mean", JsonNumber(rep.Mean, c));
  field("max", JsonNumber(rep.Max, c));
  field("min", JsonNumber(rep.Min, c));
  field("usl", JsonNumber(rep.USL, rep.USLEnabled));
  field("target", JsonNumber(rep.Target, rep.TargetEnabled));
  field("lsl", JsonNumber(rep.LSL, rep.LSLEnabled));
  field("plus3sigma", JsonNumber(rep.PlusSigma3, c));
  field("minus3sigma", JsonNumber(rep.MinusSigma3, c));
  field("sigma_within", JsonNumber(rep.SigmaWithin, c));
  field("sigma_overall", JsonNumber(rep.SigmaOverall, c));
  field("cpk", JsonNumber(rep.Within.K, c));
  field("cp", JsonNumber(rep.Within.P, c));
  field("cpl", JsonNumber(rep.Within.L, c));
  field("cpu", JsonNumber(rep.Within.U, c));
  field("ppk", JsonNumber(rep.Overall.K, c));
  field("pp", JsonNumber(rep.Overall.P, c));
  field("ppl", JsonNumber(rep.Overall.L, c));
  field("ppu", JsonNumber(rep.Overall.U, c));
  field("ca", JsonNumber(rep.CA, c));
  auto ppm = [&](const TPPMRec& p) {
    return "{\"below\": " + JsonNumber(p.Below, c) + ", \"above\": " + JsonNumber(p.Above, c) +
           ", \"total\": " + JsonNumber(p.Total, c) + "}";
  };
  out << "  \"ppm\": {\n"
      << "    \"within\": " << ppm(rep.ExpectedWithin) << ",\n"
      << "    \"overall\": " << ppm(rep.ExpectedOverall) << ",\n"
      << "    \"observed\": " << ppm(rep.Observed) << "\n  },\n";
  out << "  \"grid\": [\n";
  for (int r = 0; r < ReportGrid::kRows; ++r) {
    out << "    [";
    for (int col = 0; col < ReportGrid::kCols; ++col)
      out << (col ? ", " : "") << JsonString(grid.Text(col, r));
    out << (r + 1 < ReportGrid::kRows ? "],\n" : "]\n");
  }
  out << "  ]\n";
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& why) {
    err << "capaview report: " << why << "\n";
    return 2;
  };
  std::string format = "text", error;
  CliSettings settings;
  std::vector<std::string> positional;
  const auto own = [&format](const std::vector<std::string>& a, std::size_t& i, std::string& why) {
    if (!IsOption(a[i], "--format")) return CliOption::NotMine;
    if (!TakeOptionValue(a, i, format, why)) return CliOption::Error;
    if (format == "text" || format == "tsv" || format == "json") return CliOption::Taken;
    why = "unknown format \"" + format + "\" (text, tsv or json)";
    return CliOption::Error;
  };
  if (!ParseCommandArguments(args, settings, own, 1, positional, error)) return fail(error);
  if (positional.empty()) return fail("no INPUT given");
  const std::string& input = positional[0];

  LoadedAnalysis analysis;
  if (!LoadAnalysisInput(input, settings, analysis, error)) return fail(error);
  PrintInputWarnings(analysis, "report", err);
  LoadCliLanguage();
  ReportGrid grid;
  FillCPKInfoGrid(analysis.ChartData, grid, '.');
  std::ostringstream text;
  if (format == "text") {
    WriteText(grid, text);
  } else if (format == "tsv") {
    WriteTsv(grid, text);
  } else {
    text << "{\n";
    WriteJson(CalcCPKReport(analysis.ChartData), grid, text);
    text << "}\n";
  }
  out << text.str();
  return 0;
}
