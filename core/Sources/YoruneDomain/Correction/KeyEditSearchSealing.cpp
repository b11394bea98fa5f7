#include "YoruneDomain/Correction/KeyEditSearchTyping.h"

// Scalars that seal the kana, which a candidate's typing rejoins the typed keys' at, kept out of
// the typing's own unit so that its hot loops compile as they did.

namespace yorune::KeyEditSearch::detail {

void CandidateTyping::sealFloors(Base& base) const {
  fillFloors(base, [this](const Composition& before, const Composition& after) {
    return sealedFloor(before.kana(), after, floor(before, after));
  });
}

std::ptrdiff_t CandidateTyping::sealedFloor(std::string_view before, const Composition& after,
                                            std::ptrdiff_t floor) const {
  const std::string_view kana = after.kana();
  if (floor == kUntouched || !kana.starts_with(before)) return floor;
  std::optional<std::size_t> last;
  for (std::size_t at = floor == kWhole ? 0 : static_cast<std::size_t>(floor); at < kana.size();) {
    const std::size_t start = at;
    if (sealsKanaAt(kana, at)) last = start;
  }
  if (!last) return floor;
  if (*last >= before.size()) return kUntouched;
  return static_cast<std::ptrdiff_t>(*last);
}

bool CandidateTyping::sealsKanaAt(std::string_view text, std::size_t& at) const {
  // Kana and ASCII, most of the text, seal nothing.
  if (static_cast<unsigned char>(text[at]) < 0x80) {
    ++at;
    return false;
  }
  if (const char32_t scalar = threeByteScalar(text, at);
      scalar && isSimpleThreeByteScalar(scalar)) {
    at += 3;
    return false;
  }
  return sealsKana(text::decodeScalar(text, at));
}

bool CandidateTyping::holdsSeal(std::string_view text) const {
  for (std::size_t at = 0; at < text.size();) {
    if (sealsKanaAt(text, at)) return true;
  }
  return false;
}

void CandidateTyping::noteForms() {
  seals_ = true;
  for (const SymbolSequenceSet::Form& form : SymbolSequenceSet::standard()->forms()) {
    if (!isScalarText(form.form)) seals_ = false;
    for (std::size_t at = 0; at < form.form.size();) {
      formScalars_.push_back(text::decodeScalar(form.form, at));
    }
  }
}

bool CandidateTyping::sealsKana(char32_t scalar) const {
  if (text::isSimpleScalar(scalar)) return false;
  for (const auto& [known, seals] : sealing_) {
    if (known == scalar) return seals;
  }
  const std::optional<char32_t> made = text::apartScalar(scalar);
  const bool seals =
      made && std::find(formScalars_.begin(), formScalars_.end(), *made) == formScalars_.end();
  sealing_.emplace_back(scalar, seals);
  return seals;
}

}  // namespace yorune::KeyEditSearch::detail
