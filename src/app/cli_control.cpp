#include "app/cli_control.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "app/cli_common.h"
#include "model/cpk_format.h"

namespace {

QJsonValue Number(double x, bool given) {
  if (!given || !std::isfinite(x)) return QJsonValue(QJsonValue::Null);
  return x;
}

QJsonObject chartJson(const TControlChart& C) {
  QJsonObject j{{"center", Number(C.Center, true)},
                {"lcl", Number(C.LCL, C.HasLimits)},
                {"ucl", Number(C.UCL, C.HasLimits)}};
  // The sigma zone lines where asked for (--zones): {"sigma": 2, "value": ...}, +2 to -2.
  if (!C.Zones.empty()) {
    QJsonArray zones;
    for (const TControlZoneLine& z : C.Zones)
      zones.append(QJsonObject{{"sigma", z.Multiple}, {"value", Number(z.Value, true)}});
    j["zones"] = zones;
  }
  return j;
}

std::string Figure(double x, bool given) {
  if (!given || !std::isfinite(x)) return "N/A";
  std::ostringstream s;
  s << std::setprecision(10) << x;
  return s.str();
}

const char* chartName(TControlChartKind Kind) {
  switch (Kind) {
    case cckXBar: return "Xbar chart";
    case cckIndividuals: return "Individuals chart";
    case cckRange: return "R chart";
    case cckStdev: return "S chart";
    case cckMovingRange: return "Moving range chart";
  }
  return "";
}

}  // namespace

QJsonValue controlChartJson(const TControlChartModel& Model) {
  if (Model.Status != ccsDrawn) return QJsonValue(QJsonValue::Null);
  QJsonObject j;
  j["rules"] = controlRuleSetName(Model.Rules);
  QJsonArray checked;
  for (int r = 1; r <= controlRuleCount(Model.Rules); ++r)
    if ((Model.RuleMask >> (r - 1)) & 1u) checked.append(r);
  j["rules_checked"] = checked;
  j["phase1"] = Model.Phase1 > 0 ? QJsonValue(static_cast<qint64>(Model.Phase1)) : QJsonValue(QJsonValue::Null);
  j["stored_limits"] = Model.StoredLimits;
  j[controlChartKey(Model.Primary.Kind)] = chartJson(Model.Primary);
  j[controlChartKey(Model.Dispersion.Kind)] = chartJson(Model.Dispersion);
  QJsonArray violations;
  for (const TControlViolation& v : Model.Violations)
    violations.append(QJsonObject{{"chart", controlChartKey(v.Chart)},
                                  {"rule", v.Rule},
                                  {"point", static_cast<qint64>(v.Point)}});
  j["violations"] = violations;
  return j;
}

void writeControlText(const TControlChartModel& Model, std::ostream& out) {
  out << "\nControl charts";
  if (Model.Status != ccsDrawn) {
    out << ": " << (Model.Status == ccsBadInput ? Model.Problem : std::string("no complete subgroup to chart"))
        << "\n";
    return;
  }
  out << " (subgroups of " << Model.SubgroupSize << ")\n";
  for (const TControlChart* C : {&Model.Primary, &Model.Dispersion})
    out << "  " << std::left << std::setw(20) << chartName(C->Kind) << "CL=" << Figure(C->Center, true)
        << "  LCL=" << Figure(C->LCL, C->HasLimits) << "  UCL=" << Figure(C->UCL, C->HasLimits) << "\n";
  const char* Set = Model.Rules == crsNelson ? "Nelson" : "Western Electric";
  if (Model.Violations.empty()) {
    out << "  Run rules (" << Set << "): none broken\n";
    return;
  }
  out << "  Run rules broken (" << Set << ", " << Model.Violations.size() << "):\n";
  for (const TControlViolation& v : Model.Violations)
    out << "    " << chartName(v.Chart) << ", point " << v.Point << ": rule " << v.Rule << "\n";
}

void writeControlTsv(const TControlChartModel& Model, std::ostream& out) {
  out << "\n";
  if (Model.Status != ccsDrawn) {
    out << "control\t" << (Model.Status == ccsBadInput ? Model.Problem : std::string("no complete subgroup"))
        << "\n";
    return;
  }
  out << "control chart\tcenter\tlcl\tucl\n";
  for (const TControlChart* C : {&Model.Primary, &Model.Dispersion})
    out << controlChartKey(C->Kind) << "\t" << Figure(C->Center, true) << "\t" << Figure(C->LCL, C->HasLimits)
        << "\t" << Figure(C->UCL, C->HasLimits) << "\n";
  out << "rules\t" << controlRuleSetName(Model.Rules) << "\n";
  out << "violation chart\trule\tpoint\n";
  for (const TControlViolation& v : Model.Violations)
    out << controlChartKey(v.Chart) << "\t" << v.Rule << "\t" << v.Point << "\n";
}

QJsonValue betweenWithinJson(const TBetweenWithin& BW) {
  if (!BW.Computed) return QJsonValue(QJsonValue::Null);
  const auto Value = [](double x) { return Number(x, IsAvailable(x)); };
  return QJsonObject{{"sigma_between", Value(BW.SigmaBetween)},
                     {"sigma_bw", Value(BW.SigmaBW)},
                     {"cp", Value(BW.Indices.P)},
                     {"cpk", Value(BW.Indices.K)}};
}

QJsonValue runsJson(const TRunsTests& R) {
  const TRunsTest &M = R.AboutMedian, &U = R.UpDown;
  return QJsonObject{{"clustering", Number(M.PFewer, M.Computed)},
                     {"mixtures", Number(M.PMore, M.Computed)},
                     {"trends", Number(U.PFewer, U.Computed)},
                     {"oscillation", Number(U.PMore, U.Computed)},
                     {"median", Number(R.Median, M.Points > 0)},
                     {"runs_about_median", static_cast<qint64>(M.Runs)},
                     {"expected_runs_about_median", Number(M.Expected, M.Computed)},
                     {"longest_run_about_median", static_cast<qint64>(M.LongestRun)},
                     {"runs_up_down", static_cast<qint64>(U.Runs)},
                     {"expected_runs_up_down", Number(U.Expected, U.Computed)},
                     {"longest_run_up_down", static_cast<qint64>(U.LongestRun)}};
}

void writeRunsText(const TRunsTests& R, std::ostream& out) {
  const TRunsTest &M = R.AboutMedian, &U = R.UpDown;
  out << "\nRuns tests (run chart)\n";
  out << "  About the median: " << M.Runs << " runs, expected " << Figure(M.Expected, M.Computed)
      << "; clustering p=" << Figure(M.PFewer, M.Computed) << "  mixtures p=" << Figure(M.PMore, M.Computed)
      << "\n";
  out << "  Up and down:      " << U.Runs << " runs, expected " << Figure(U.Expected, U.Computed)
      << "; trends p=" << Figure(U.PFewer, U.Computed) << "  oscillation p=" << Figure(U.PMore, U.Computed)
      << "\n";
}

void writeRunsTsv(const TRunsTests& R, std::ostream& out) {
  const TRunsTest &M = R.AboutMedian, &U = R.UpDown;
  out << "\nruns test\truns\texpected\tp fewer\tp more\n";
  out << "about median\t" << M.Runs << "\t" << Figure(M.Expected, M.Computed) << "\t"
      << Figure(M.PFewer, M.Computed) << "\t" << Figure(M.PMore, M.Computed) << "\n";
  out << "up down\t" << U.Runs << "\t" << Figure(U.Expected, U.Computed) << "\t" << Figure(U.PFewer, U.Computed)
      << "\t" << Figure(U.PMore, U.Computed) << "\n";
}

bool readStoredLimitsFile(const std::string& Path, TStoredControlLimits& Out, std::string& Error) {
  Out = {};
  QFile File(QString::fromStdString(Path));
  if (!File.open(QIODevice::ReadOnly)) {
    Error = "cannot read the limits file " + Path;
    return false;
  }
  const QByteArray Bytes = File.readAll();
  const auto Bad = [&](const std::string& Why) {
    Error = "limits file " + Path + ": " + Why;
    return false;
  };
  const auto KindOf = [](const std::string& Key, int& Kind) {
    for (int k = cckXBar; k <= cckMovingRange; ++k)
      if (Key == controlChartKey(static_cast<TControlChartKind>(k))) {
        Kind = k;
        return true;
      }
    return false;
  };
  const auto Put = [&](int Kind, double Center, double LCL, double UCL, const std::string& Key) {
    if (!std::isfinite(Center) || !std::isfinite(LCL) || !std::isfinite(UCL) || !(LCL <= Center && Center <= UCL) ||
        !(LCL < UCL))
      return Bad("the " + Key + " chart needs LCL <= centre <= UCL, LCL < UCL");
    Out.Charts[Kind] = {true, Center, LCL, UCL};
    return true;
  };
  if (Bytes.trimmed().startsWith('{')) {
    QJsonParseError Parse{};
    const QJsonDocument Doc = QJsonDocument::fromJson(Bytes, &Parse);
    if (!Doc.isObject()) return Bad("not valid JSON (" + Parse.errorString().toStdString() + ")");
    QJsonObject Charts = Doc.object();
    if (Charts.value("control").isObject()) Charts = Charts.value("control").toObject();
    for (auto It = Charts.begin(); It != Charts.end(); ++It) {
      int Kind = 0;
      if (!KindOf(It.key().toStdString(), Kind) || !It.value().isObject()) continue;
      const QJsonObject C = It.value().toObject();
      for (const char* Field : {"center", "lcl", "ucl"})
        if (!C.value(Field).isDouble())
          return Bad("the " + It.key().toStdString() + " chart needs numbers \"center\", \"lcl\" and \"ucl\"");
      if (!Put(Kind, C.value("center").toDouble(), C.value("lcl").toDouble(), C.value("ucl").toDouble(),
               It.key().toStdString()))
        return false;
    }
  } else {
    std::istringstream In(Bytes.toStdString());
    std::string Line;
    int Number = 0;
    while (std::getline(In, Line)) {
      ++Number;
      const std::size_t Hash = Line.find('#');
      if (Hash != std::string::npos) Line.erase(Hash);
      std::istringstream Words(Line);
      std::string Key, Texts[3], Extra;
      if (!(Words >> Key)) continue;
      int Kind = 0;
      if (!KindOf(Key, Kind))
        return Bad("line " + std::to_string(Number) + ": unknown chart \"" + Key + "\" (xbar, x, r, s or mr)");
      double V[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i)
        if (!(Words >> Texts[i]) || !cpkfile::parseFileFloat(Texts[i], V[i]))
          return Bad("line " + std::to_string(Number) + ": needs the chart, its centre, LCL and UCL");
      if (Words >> Extra) return Bad("line " + std::to_string(Number) + ": more than four words");
      if (!Put(Kind, V[0], V[1], V[2], Key)) return false;
    }
  }
  if (!Out.any()) return Bad("no chart's limits in it");
  return true;
}
