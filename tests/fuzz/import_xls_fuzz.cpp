// libFuzzer target: the .xls reader on a compound file or a bare BIFF stream.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/import_containers.h"
#include "exchange/xls_reader.h"
#include "sheet/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sheet::Workbook wb;
  std::string reason;
  if (exchange::looksLikeOle2(data, size))
    exchange::readXlsBytes(data, size, wb, reason);
  else
    exchange::readBiffStream(data, size, wb, reason);
  return 0;
}
