// The catalogue of reasons: every id has its English, the English of a composed reason is
// the text the readers and writers have always given, and arguments go in once, in place.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "util/reason.h"

namespace {

using reason::Count;
using reason::Data;
using reason::Id;
using reason::Reason;

// The %n placeholders a template uses.
std::set<int> Placeholders(const std::string& t) {
  std::set<int> out;
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] == '%' && t[i + 1] >= '1' && t[i + 1] <= '9') out.insert(t[i + 1] - '0');
  return out;
}

TEST(ReasonCatalogue, EveryIdHasItsEnglishWithPlaceholdersFromOneUp) {
  std::set<std::string> names;
  for (std::size_t i = static_cast<std::size_t>(Id::Data) + 1; i < reason::kIdCount; ++i) {
    const auto id = static_cast<Id>(i);
    const std::string english = reason::englishTemplate(id);
    EXPECT_FALSE(english.empty()) << reason::idName(id);
    EXPECT_TRUE(names.insert(reason::idName(id)).second) << reason::idName(id);
    // %1..%n without gaps, so every argument shows
    const std::set<int> used = Placeholders(english);
    int expect = 1;
    for (int n : used) EXPECT_EQ(n, expect++) << reason::idName(id) << ": " << english;
  }
  EXPECT_EQ(std::string(reason::englishTemplate(Id::Data)), "%1");
  EXPECT_TRUE(Reason().empty());
  EXPECT_EQ(Reason().english(), "");
}

// Composed as the readers and writers compose them; the expected texts are the messages as
// they were before the catalogue existed (the command line and the tests rely on them).
TEST(ReasonCatalogue, EnglishIsTheProgramsOwnText) {
  const Reason damage(Id::XmlDamagedAt, {Count(1234), Count(1), Count(1235),
                                         Reason(Id::XmlEndsInsideElement, {Data("Item")})});
  struct Case {
    Reason why;
    const char* english;
  } cases[] = {
      {Reason(Id::inFile, {Data("/d/x.cpk"), Reason(Id::CpkElementMissing, {Data("RowCount")})}),
       "/d/x.cpk: the element RowCount is missing"},
      {Reason(Id::CpkReadAsFarAsItGoes, {damage, Count(2), Count(1000000)}),
       "the XML is damaged at byte 1,234 (line 1, column 1,235): the file ends inside the element <Item>; "
       "read as far as it goes: 2 of 1,000,000 rows complete"},
      {Reason(Id::WithDetail, {Reason(Id::CpkNotXml), damage}),
       "not an XML document (the XML is damaged at byte 1,234 (line 1, column 1,235): the file ends inside "
       "the element <Item>)"},
      {Reason(Id::CpkSettingUnreadable, {Data("USL_V"), Data("\"1,5\"")}),
       "the setting USL_V has the unreadable value \"1,5\""},
      {Reason(Id::CpkFileTooLarge, {Data("1100"), Data("1024")}), "the file is too large (1100 MiB; at most 1024 MiB)"},
      {Reason(Id::FileCannotOpen, {Data("Permission denied")}), "cannot open the file (Permission denied)"},
      {Reason(Id::ImportCannotImport, {Data("/d/b.xls"), Reason(Id::XlsStreamDamaged)}),
       "Cannot import \"/d/b.xls\": the workbook stream is truncated or damaged."},
      {Reason(Id::XlsxFormulasNoResult, {Data("3")}),
       "3 formula cells have no stored result (the file was not calculated by a spreadsheet program); such "
       "cells are read as empty and skipped as formula without a stored result"},
      {Reason(Id::CsvMixedReadWithComma),
       "the text has numbers with a decimal point and numbers with a decimal comma; it was read with the "
       "decimal comma, so numbers written with the other one stay text and are skipped"},
      {Reason(Id::ExportXlsNeedsUseXlsx, {Count(65536), Count(256),
                                          Reason(Id::ExportRowsAndColumns, {Count(70013), Count(300)}),
                                          Count(1048576), Count(16384)}),
       "an .xls workbook holds at most 65,536 rows and 256 columns, but the export needs 70,013 rows and 300 "
       "columns; nothing was written. Export to .xlsx instead, which holds 1,048,576 rows and 16,384 columns"},
      {Reason(Id::ContainerOle2Damaged), "the compound file is damaged"},
      {Reason(Id::WithDetail, {Reason(Id::ContainerZipDamaged), Data("Not a zip file")}),
       "the zip archive is damaged (Not a zip file)"},
      {Reason(Id::IniCannotWrite, {Data("/home/u/.local/share/capaview/Config.ini")}),
       "Unable to write to /home/u/.local/share/capaview/Config.ini"},
      {Reason(Id::LanguageNameUnknown), "Language name shall be included in LangNames property!"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.why.english(), c.english);
}

TEST(ReasonCatalogue, ArgumentsGoInOnceAndInPlace) {
  // A data text that looks like a placeholder stays as it is.
  EXPECT_EQ(reason::Substitute("%1: %2", {"50%2 done", "x"}), "50%2 done: x");
  // Arguments in another order (as a translated template may put them); unknown ones stay.
  EXPECT_EQ(reason::Substitute("%2 of %1 (%3, 100%)", {"a", "b"}), "b of a (%3, 100%)");
  EXPECT_EQ(Reason(Id::CpkElementMissing, {Data("%1")}).english(), "the element %1 is missing");
  // A template of another language, nested arguments rendered with it too.
  const Reason r(Id::inFile, {Data("a.cpk"), Reason(Id::CpkElementMissing, {Data("Cells")})});
  EXPECT_EQ(r.render([](Id id) { return id == Id::inFile ? std::string("[%2] %1") : std::string("<%1>"); }),
            "[<Cells>] a.cpk");
  EXPECT_EQ(reason::Grouped(-1234567), "-1,234,567");
  EXPECT_EQ(reason::Grouped(999), "999");
}

}  // namespace
