#pragma once

#include <stdexcept>
#include <string>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// Thrown when a stored value cannot be decoded; the message is the text shown to the user
/// ("読めないキー") or, where the record gives none, a plain description of what was wrong.
class DecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Carries one case of a named error enumeration (`UpdateFailure`, `SettingsCoding::CodingError`,
/// ...) as an exception; `code()` gives the case back and `what()` its case name
/// ("notSettings"), so that a handler of any `std::exception` can tell which failure it caught.
template <class Code>
class CodedError : public std::exception {
 public:
  explicit CodedError(Code code) : code_(code) {}
  Code code() const noexcept { return code_; }
  // The case names are literals, so a name's view ends where its literal does.
  const char* what() const noexcept override {
    const std::string_view caseName = name(code_);
    return caseName.empty() ? "unknown case" : caseName.data();
  }

 private:
  Code code_;
};

}  // namespace yorune
