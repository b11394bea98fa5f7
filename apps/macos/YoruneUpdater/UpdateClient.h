#pragma once

#include <array>
#include <string_view>

#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune::updater {

/// Why an update pass ended early; the case name is the text written to the log.
enum class UpdateFailure {
  network,
  unreadable,
  noPackage,
  tooLarge,
  digestMismatch,
  signature,
  unsignedApp,
  installFailed,
  cancelled,
};

constexpr std::array<std::string_view, 9> caseNames(UpdateFailure) {
  return {"network",   "unreadable",  "noPackage",     "tooLarge", "digestMismatch",
          "signature", "unsignedApp", "installFailed", "cancelled"};
}

/// How a step of the pass throws its failure.
using UpdateError = CodedError<UpdateFailure>;

[[noreturn]] inline void fail(UpdateFailure failure) { throw UpdateError(failure); }

/// The informative text of the failure alert; empty for `cancelled`, which shows none.
std::string_view informativeText(UpdateFailure failure);

}  // namespace yorune::updater
