#pragma once

#include <stdexcept>
#include <string>

namespace yorune {

/// Thrown when a stored value cannot be decoded; the message is the text shown to the user
/// ("読めないキー") or, where the record gives none, a plain description of what was wrong.
class DecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Carries one case of a named error enumeration (`UpdateFailure`, `SettingsCoding::CodingError`,
/// ...) as an exception; `code()` gives the case back.
template <class Code>
class CodedError : public std::exception {
 public:
  explicit CodedError(Code code) : code_(code) {}
  Code code() const noexcept { return code_; }
  const char* what() const noexcept override { return "yorune::CodedError"; }

 private:
  Code code_;
};

}  // namespace yorune
