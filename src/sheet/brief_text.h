// A value quoted in a message: readers name the bad value they met, but a file can hold a
// value of megabytes, and a message must stay one short line.
#pragma once

#include <string>
#include <string_view>

namespace sheet {

// The value in double quotes when it has at most 40 characters; otherwise its first 40
// characters, "…" and its length: "abc…" (50,000,000 characters). Control characters
// (line breaks, tabs) show as blanks, so the message stays on one line. UTF-8 sequences
// are never cut.
std::string briefQuote(std::string_view value);

}  // namespace sheet
