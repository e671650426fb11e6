// What libraries write on stderr (libxlsxwriter's packager, libpng's default error
// handler), taken from there for the duration of a call so that the user sees the
// program's one message with the cause folded in.
#pragma once

#include <cstdio>
#include <string>

namespace util {

// Points file descriptor 2 at a temporary file from construction until Finish() (or
// destruction). Process-wide: keep the span short.
class StderrCapture {
 public:
  StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture() { Finish(); }
  // Restores stderr and returns what was written (the first 4 KiB).
  std::string Finish();

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace util
