#include "exchange/workbook_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "exchange/csv_reader.h"
#include "exchange/import_common.h"
#include "exchange/import_containers.h"
#include "exchange/xls_reader.h"
#include "exchange/xlsx_reader.h"
#include "sheet/workbook.h"

namespace exchange {
namespace {

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data, std::string& reason) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    reason = "the file does not exist";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    reason = "it is a folder, not a file";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    reason = std::string("cannot open the file (") + std::strerror(errno) + ")";
    return false;
  }
  data.clear();
  std::uint8_t buf[1 << 16];
  for (;;) {
    std::size_t got = std::fread(buf, 1, sizeof buf, f);
    if (got == 0) break;
    if (data.size() + got > kImportMaxFileBytes) {
      std::fclose(f);
      reason = "the file is too large (more than " + std::to_string(kImportMaxFileBytes >> 20) + " MiB)";
      return false;
    }
    data.insert(data.end(), buf, buf + got);
  }
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    reason = "cannot read the file";
    return false;
  }
  return true;
}

// A bare BIFF stream: a BOF record (BIFF2-8) with a plausible length.
bool LooksLikeBiff(const std::uint8_t* d, std::size_t n) {
  return n >= 8 && d[0] == 0x09 && (d[1] == 0x08 || d[1] == 0x04 || d[1] == 0x02 || d[1] == 0x00) &&
         d[3] == 0x00 && d[2] >= 4 && d[2] <= 20;
}

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
void CutUtf8(std::string& s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return;
  std::size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
}

}  // namespace

bool ImportWorkbookBytes(const std::uint8_t* data, std::size_t size, const std::string& extension,
                         sheet::Workbook& out, std::string& reason, const ImportProgress& progress,
                         char decimalSep, const std::string& csvSheetName, ImportWarnings* warnings) {
  sheet::Workbook wb;
  ImportWarnings found;
  bool ok;
  if (LooksLikeOle2(data, size)) {
    ok = ReadXlsBytes(data, size, wb, reason, progress, &found);
  } else if (LooksLikeZip(data, size)) {
    ok = ReadXlsxBytes(data, size, wb, reason, progress, &found);
  } else if (LooksLikeBiff(data, size)) {
    ok = ReadBiffStream(data, size, wb, reason, progress, &found);
  } else if (extension == ".csv" || extension == ".txt" || extension == ".tsv" || extension == ".tab") {
    ok = ReadCsvBytes(data, size, wb, reason, progress, decimalSep, csvSheetName, &found);
  } else if (extension == ".xls" || extension == ".xlsx" || extension == ".xlsm" || extension == ".xlt") {
    reason = size == 0 ? "the file is empty" : "not an Excel workbook (the file's content is of another kind)";
    ok = false;
  } else {
    reason = size == 0 ? "the file is empty" : "not a workbook or text file that can be imported";
    ok = false;
  }
  if (ok) {
    out = std::move(wb);
    if (warnings) *warnings = std::move(found);
  }
  return ok;
}

bool ImportWorkbookFile(const std::string& path, sheet::Workbook& out, std::string& error,
                        ImportProgress progress, char decimalSep, ImportWarnings* warnings) {
  std::string reason;
  std::vector<std::uint8_t> data;
  bool ok = ReadWholeFile(path, data, reason);
  if (ok) {
    std::string sheetName = std::filesystem::path(path).stem().string();
    if (sheetName.empty()) sheetName = "Sheet1";
    CutUtf8(sheetName, 31);
    ok = ImportWorkbookBytes(data.data(), data.size(), LowerExtension(path), out, reason, progress,
                             decimalSep, sheetName, warnings);
  }
  if (!ok) {
    if (reason == kImportCancelled)
      error = kImportCancelled;
    else
      error = "Cannot import \"" + path + "\": " + reason + ".";
  }
  return ok;
}

}  // namespace exchange
