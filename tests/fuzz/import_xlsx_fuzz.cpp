// libFuzzer target: the .xlsx reader (zip container and SpreadsheetML parts).
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/xlsx_reader.h"
#include "sheet/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sheet::Workbook wb;
  std::string reason;
  exchange::readXlsxBytes(data, size, wb, reason);
  return 0;
}
