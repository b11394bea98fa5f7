// libFuzzer entry point for the settings file coding: any bytes must read as settings that are
// a fixed point of writing and reading, or fail as the parser or `notSettings`; anything else
// (another exception, a sanitizer report) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Sync/SettingsCodingProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (yorune::test::settingsCodingViolation(bytes)) __builtin_trap();
  return 0;
}
