#pragma once

// The platforms whose application identifiers one rule list holds.

#include <array>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// macOS bundle identifiers ("com.apple.Terminal") or Windows executable names ("cmd.exe").
enum class ApplicationPlatform { macOS, windows };

constexpr std::array<std::string_view, 2> caseNames(ApplicationPlatform) {
  return {"macOS", "windows"};
}

}  // namespace yorune
