// Why something failed or was read only in part, as data: an entry of one catalogue of
// message templates plus its arguments, so that the window can show it in its language
// while the command line and the tests keep the English text. Qt-free.
//
// A reason is a small tree: each argument is itself a reason, either a data text (a file
// name, an element name, a grouped count, a quoted cell text, a system error text), which
// passes through as it is, or another catalogue entry ("the XML is damaged at ...: <what>").
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace reason {

enum class Id : std::uint16_t {
  None,  // no reason: empty
  Data,  // a text that passes through untranslated
#define CV_REASON(name, english) name,
#include "util/reason_ids.h"
#undef CV_REASON
  Count_
};

class Reason {
 public:
  Reason() = default;
  Reason(Id id, std::vector<Reason> args = {}) : id_(id), args_(std::move(args)) {}

  bool empty() const { return id_ == Id::None; }
  Id id() const { return id_; }
  const std::string& data() const { return data_; }
  const std::vector<Reason>& args() const { return args_; }

  // The text with the English templates: the words the program has always used.
  std::string english() const;

  // The text with templates from `templ` (%1..%9 stand for the arguments, each rendered the
  // same way); data texts pass through.
  std::string render(const std::function<std::string(Id)>& templ) const;

  friend Reason Data(std::string text);

 private:
  Id id_ = Id::None;
  std::string data_;
  std::vector<Reason> args_;
};

// A data argument: passes through every language as it is.
Reason Data(std::string text);
// A count with its thousands grouped by commas ("1,234,567").
Reason Count(long long n);
std::string Grouped(long long n);

// The English template of an id ("the element %1 is missing"); "%1" for Data, "" for None.
const char* englishTemplate(Id id);
// The name of an id in the source ("CpkElementMissing"), for test messages.
const char* idName(Id id);
inline constexpr std::size_t kIdCount = static_cast<std::size_t>(Id::Count_);

// Puts args in place of %1..%9 in one pass (an argument's own "%2" stays as it is); "%%"
// and a "%" not followed by a digit stay as they are.
std::string Substitute(std::string_view templ, const std::vector<std::string>& args);

}  // namespace reason
