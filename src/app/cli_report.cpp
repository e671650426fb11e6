// capaview report INPUT [--format text|tsv|json] [settings]
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/cli_common.h"
#include "app/cli_control.h"
#include "engine/cpk_report.h"
#include "report/report_grid.h"
#include "util/utf8.h"

namespace {

// Columns a text takes in a terminal: wide East Asian characters count twice.
std::size_t DisplayWidth(const std::string& s) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = utf8::next(s, i);
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

// Spans of the grid's merges: span[row][col] is 0 for a cell covered by a merge.
using Spans = std::vector<std::array<int, ReportGrid::kCols>>;

Spans MergeSpans(const ReportGrid& grid) {
  Spans span(static_cast<std::size_t>(grid.rowCount()));
  for (auto& row : span) row.fill(1);
  for (const ReportMerge& m : grid.Merges) {
    if (m.row < 0 || m.row >= grid.rowCount() || m.col < 0 || m.col >= ReportGrid::kCols) continue;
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
  for (int r = 0; r < grid.rowCount(); ++r)
    for (int c = 0; c < ReportGrid::kCols; ++c)
      if (span[r][c] == 1) width[c] = std::max(width[c], DisplayWidth(grid.Text(c, r)));
  for (int r = 0; r < grid.rowCount(); ++r)
    for (int c = 0; c < ReportGrid::kCols; ++c)
      if (span[r][c] > 1) {
        std::size_t have = 0;
        for (int k = c; k < c + span[r][c]; ++k) have += width[k] + (k > c ? kGap : 0);
        const std::size_t need = DisplayWidth(grid.Text(c, r));
        if (need > have) width[c + span[r][c] - 1] += need - have;
      }
  for (int r = 0; r < grid.rowCount(); ++r) {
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
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < ReportGrid::kCols; ++c) out << (c ? "\t" : "") << TsvCell(grid.Text(c, r));
    out << '\n';
  }
}

// A figure at full precision; null when it is not available (or the report is empty).
QJsonValue JsonNumber(double x, bool given = true) {
  if (!given || !std::isfinite(x) || !IsAvailable(x)) return QJsonValue(QJsonValue::Null);
  return x;
}

QJsonObject JsonPpm(const TPPMRec& p, bool c) {
  return {{"below", JsonNumber(p.Below, c)}, {"above", JsonNumber(p.Above, c)}, {"total", JsonNumber(p.Total, c)}};
}

// Why the report is empty: no values, or fewer than one subgroup.
std::string NothingToReportLine(const TCPKReportRec& rep) {
  if (rep.N == 0) return "Nothing to report: no numeric values were found.";
  return "Nothing to report: " + std::to_string(rep.N) + (rep.N == 1 ? " value is" : " values are") +
         " fewer than the subgroup size " + std::to_string(rep.SampleSize) + ".";
}

// The figures under their names and the grid's texts row by row.
QJsonObject ReportJson(const ReportGrid& grid) {
  const TCPKReportRec& rep = grid.Figures;
  const bool c = rep.Computed;
  QJsonObject j;
  j["n"] = static_cast<qint64>(rep.N);
  j["subgroup_size"] = rep.SubGroupSize;
  j["mean"] = JsonNumber(rep.Mean, c);
  j["max"] = JsonNumber(rep.Max, c);
  j["min"] = JsonNumber(rep.Min, c);
  j["usl"] = JsonNumber(rep.USL, rep.USLEnabled);
  j["target"] = JsonNumber(rep.Target, rep.TargetEnabled);
  j["lsl"] = JsonNumber(rep.LSL, rep.LSLEnabled);
  j["plus3sigma"] = JsonNumber(rep.PlusSigma3, c);
  j["minus3sigma"] = JsonNumber(rep.MinusSigma3, c);
  j["sigma_within"] = JsonNumber(rep.SigmaWithin, c);
  j["sigma_overall"] = JsonNumber(rep.SigmaOverall, c);
  j["cpk"] = JsonNumber(rep.Within.K, c);
  j["cp"] = JsonNumber(rep.Within.P, c);
  j["cpl"] = JsonNumber(rep.Within.L, c);
  j["cpu"] = JsonNumber(rep.Within.U, c);
  j["ppk"] = JsonNumber(rep.Overall.K, c);
  j["pp"] = JsonNumber(rep.Overall.P, c);
  j["ppl"] = JsonNumber(rep.Overall.L, c);
  j["ppu"] = JsonNumber(rep.Overall.U, c);
  j["ca"] = JsonNumber(rep.CA, c);
  j["ppm"] = QJsonObject{{"within", JsonPpm(rep.ExpectedWithin, c)},
                         {"overall", JsonPpm(rep.ExpectedOverall, c)},
                         {"observed", JsonPpm(rep.Observed, c)}};
  QJsonArray rows;
  for (int r = 0; r < grid.rowCount(); ++r) {
    QJsonArray row;
    for (int col = 0; col < ReportGrid::kCols; ++col) row.append(QString::fromStdString(grid.Text(col, r)));
    rows.append(row);
  }
  j["grid"] = rows;
  return j;
}

// One model of "nonnormal": its figures, or null with the reason in "<name>_reason".
void PutModel(QJsonObject& nn, const char* name, bool available, const std::string& reason, QJsonObject figures) {
  if (available) {
    nn[name] = figures;
  } else {
    nn[name] = QJsonValue(QJsonValue::Null);
    nn[QString::fromUtf8(name) + QStringLiteral("_reason")] = QString::fromStdString(reason);
  }
}

QJsonObject FittedJson(const TFittedCapability& f, const char* shapeName) {
  return {{shapeName, JsonNumber(f.Shape)},       {"scale", JsonNumber(f.Scale)},
          {"pp", JsonNumber(f.Overall.P)},        {"ppk", JsonNumber(f.Overall.K)},
          {"ppl", JsonNumber(f.Overall.L)},       {"ppu", JsonNumber(f.Overall.U)},
          {"ad", JsonNumber(f.AD)},               {"p", JsonNumber(f.P)},
          {"p00135", JsonNumber(f.X00135)},       {"p50", JsonNumber(f.X50)},
          {"p99865", JsonNumber(f.X99865)},       {"ppm", JsonPpm(f.Expected, true)}};
}

// "distribution": the chosen model and the one used; "nonnormal": every model the values
// allow, whatever model is chosen (null and a reason for one they do not).
void PutDistributionJson(QJsonObject& j, const TDistributionResult& d, bool computed) {
  j["distribution"] = QJsonObject{{"chosen", QString::fromUtf8(DistributionModelName(d.Chosen).data())},
                                  {"used", QString::fromUtf8(DistributionModelName(d.Used).data())}};
  if (!computed || !d.Computed) {
    j["nonnormal"] = QJsonValue(QJsonValue::Null);
    if (computed) j["nonnormal_reason"] = QString::fromStdString(d.NotComputed);
    return;
  }
  const TNonNormalReport& r = d.Report;
  QJsonObject nn;
  PutModel(nn, "weibull", r.Weibull.Available, r.Weibull.Reason, FittedJson(r.Weibull, "shape"));
  PutModel(nn, "lognormal", r.Lognormal.Available, r.Lognormal.Reason, FittedJson(r.Lognormal, "sigma"));
  const TBoxCoxCapability& b = r.BoxCox;
  PutModel(nn, "boxcox", b.Available, b.Reason,
           {{"lambda", JsonNumber(b.Lambda)}, {"cp", JsonNumber(b.Within.P)}, {"cpk", JsonNumber(b.Within.K)},
            {"pp", JsonNumber(b.Overall.P)}, {"ppk", JsonNumber(b.Overall.K)}, {"ad", JsonNumber(b.AD)},
            {"p", JsonNumber(b.P)}, {"limits_note", QString::fromStdString(b.LimitNote)}});
  const TEmpiricalCapability& e = r.Empirical;
  PutModel(nn, "empirical", e.Available, e.Reason,
           {{"p00135", JsonNumber(e.X00135)}, {"p50", JsonNumber(e.X50)}, {"p99865", JsonNumber(e.X99865)},
            {"pp", JsonNumber(e.Overall.P)}, {"ppk", JsonNumber(e.Overall.K)}});
  PutModel(nn, "normal", r.Normal.Available, r.Normal.Reason,
           {{"ad", JsonNumber(r.Normal.AD)}, {"p", JsonNumber(r.Normal.P)}});
  nn["best"] = r.BestFitReason.empty() ? QJsonValue(QString::fromUtf8(DistributionModelName(r.BestFit).data()))
                                       : QJsonValue(QJsonValue::Null);
  if (!r.BestFitReason.empty()) nn["best_reason"] = QString::fromStdString(r.BestFitReason);
  j["nonnormal"] = nn;
}

// Cpm, the intervals at the level used and the normality test; null where not available.
QJsonValue JsonInterval(const TConfidenceInterval& ci, bool given) {
  if (!given || !IsAvailable(ci.Lo) || !IsAvailable(ci.Hi) || !std::isfinite(ci.Lo) || !std::isfinite(ci.Hi))
    return QJsonValue(QJsonValue::Null);
  return QJsonArray{ci.Lo, ci.Hi};
}

void AddIntervalsJson(const TAnalysisResult& result, QJsonObject& j) {
  const bool c = result.Report.Computed;
  const TCpmAndIntervals& I = result.Intervals;
  j["cpm"] = JsonNumber(I.Cpm, c);
  j["ci"] = QJsonObject{{"level", I.Level},
                        {"cp", JsonInterval(I.Within.P, c)},
                        {"cpl", JsonInterval(I.Within.L, c)},
                        {"cpu", JsonInterval(I.Within.U, c)},
                        {"cpk", JsonInterval(I.Within.K, c)},
                        {"cpm", JsonInterval(I.CpmCI, c)},
                        {"pp", JsonInterval(I.Overall.P, c)},
                        {"ppl", JsonInterval(I.Overall.L, c)},
                        {"ppu", JsonInterval(I.Overall.U, c)},
                        {"ppk", JsonInterval(I.Overall.K, c)}};
  const TNormalityRec& n = result.Normality;
  j["normality"] = QJsonObject{{"ad", JsonNumber(n.AD, c && n.Available)},
                               {"p", JsonNumber(n.P, c && n.Available)}};
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& why) {
    err << "capaview report: " << why << "\n";
    return 2;
  };
  CliParser cli("report", "INPUT [--format text|tsv|json] [--confidence L] [settings]",
                "Prints the capability report of INPUT (a .cpk document or a workbook).");
  cli.addValueOption("format", "text|tsv|json", "output format (default: text)");
  cli.addPositional("INPUT", "a .cpk document or a workbook (.xls, .xlsx, .csv)");
  std::string error;
  switch (cli.parse(args, error)) {
    case CliParser::Result::Help: out << cli.helpText(); return 0;
    case CliParser::Result::Error: return fail(error);
    case CliParser::Result::Ok: break;
  }
  const std::string format = cli.isSet("format") ? cli.value("format") : "text";
  if (format != "text" && format != "tsv" && format != "json")
    return fail("unknown format \"" + format + "\" (text, tsv or json)");
  if (cli.positional().empty()) return fail("no INPUT given");
  const std::string& input = cli.positional()[0];

  LoadedAnalysis analysis;
  if (!LoadAnalysisInput(input, cli.settings(), analysis, error, false, format == "json")) return fail(error);
  PrintInputWarnings(analysis, "report", err);
  const ReportGrid grid = CliReportGrid(analysis, LoadCliLanguage());
  WriteCaptureNote("report", analysis.Capture, err);
  const TCPKReportRec& report = grid.Figures;
  std::ostringstream text;
  if (format != "json" && !report.Computed) {
    // An empty grid says nothing: one line with the reason instead.
    text << NothingToReportLine(report) << "\n";
  } else if (format == "text") {
    WriteText(grid, text);
    WriteControlText(CliControlChartModel(analysis), text);
  } else if (format == "tsv") {
    WriteTsv(grid, text);
    WriteControlTsv(CliControlChartModel(analysis), text);
  } else {
    QJsonObject json = ReportJson(grid);
    json["skipped"] = static_cast<qint64>(analysis.Capture.Skipped);
    json["control"] = ControlChartJson(CliControlChartModel(analysis));
    PutDistributionJson(json, analysis.Result.Distribution, report.Computed);
    AddIntervalsJson(analysis.Result, json);
    text << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
  }
  out << text.str();
  return 0;
}
