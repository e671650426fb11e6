#include <ostream>

#include "app/cli_common.h"

int RunPlotCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  err << "capaview plot: not available\n";
  return 2;
}
