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
  if (exchange::LooksLikeOle2(data, size))
    exchange::ReadXlsBytes(data, size, wb, reason);
  else
    exchange::ReadBiffStream(data, size, wb, reason);
  return 0;
}
