#include "YoruneDomain/Correction/KeyEditSearchTypedText.h"

namespace yorune::KeyEditSearch::detail {
namespace {

// Byte equality of two characters, which are a few bytes long: a loop beats a library call.
bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

double localGainOver(const MeasuredText& c, const MeasuredText& o, std::int64_t window,
                     KeyEditSearch::Plausibility plausibility) {
  const std::int64_t cCount = c.count();
  const std::int64_t oCount = o.count();
  const std::int64_t shorter = std::min(cCount, oCount);
  std::int64_t prefix = 0;
  while (prefix < shorter && sameBytes(c.character(prefix), o.character(prefix))) ++prefix;
  std::int64_t suffix = 0;
  while (suffix < shorter &&
         sameBytes(c.character(cCount - 1 - suffix), o.character(oCount - 1 - suffix))) {
    ++suffix;
  }
  suffix = std::min(suffix, shorter - prefix);
  // A window wider than the longer text takes both whole, and one narrowing the changed part by
  // as many characters leaves both empty, so clamping keeps the sums below in range for any
  // caller's window.
  const std::int64_t longer = std::max(cCount, oCount);
  window = std::clamp<std::int64_t>(window, -longer, longer);
  const std::int64_t start = std::max<std::int64_t>(0, prefix - window);
  const auto windowOf = [&](const MeasuredText& text) {
    const std::int64_t count = text.count();
    const std::int64_t from = std::min(start, count);
    const std::int64_t end = std::max(from, std::min(count, count - suffix + window));
    return text.slice(from, end);
  };
  return finitePlausibility(plausibility(windowOf(c))) -
         finitePlausibility(plausibility(windowOf(o)));
}

TypedText::TypedText(std::string_view text)
    : text_(text), measured_(text), isScalarText_(isScalarText(text)) {
  if (!isScalarText_) return;
  // Where its scalars start, and which scalar starts at each such byte, so that a window is
  // found without walking over the bytes around a change.
  scalarAt_.assign(text.size() + 1, 0);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (isContinuationByte(text[at])) continue;
    scalarAt_[at] = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(static_cast<std::uint32_t>(at));
  }
  scalarAt_[text.size()] = static_cast<std::uint32_t>(starts_.size());
  starts_.push_back(static_cast<std::uint32_t>(text.size()));
}

}  // namespace yorune::KeyEditSearch::detail
