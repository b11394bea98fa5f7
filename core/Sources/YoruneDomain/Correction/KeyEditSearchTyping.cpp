#include "YoruneDomain/Correction/KeyEditSearchTyping.h"

namespace yorune::KeyEditSearch::detail {
namespace {

// A key a candidate's typing can continue past: a character wherever it stands among such keys
// and the alphabet's. One ASCII byte is; so is well-formed text without a CR that starts with a
// simple scalar and that neither a letter nor a simple pictograph after it joins (a simple scalar
// joins only what ends in a prepended mark, a CR, or a zero-width joiner after a pictograph).
// A candidate made of such keys is then its keys' characters side by side, as its typing afresh
// takes them, so the keys it shares with the typed ones are typed alike.
bool standsAlone(std::string_view key) {
  if (key.size() == 1) return static_cast<unsigned char>(key[0]) < 0x80;
  if (key.empty() || !text::isValidUTF8(key) || key.find('\r') != std::string_view::npos) {
    return false;
  }
  std::size_t offset = 0;
  if (!text::isSimpleScalar(text::decodeScalar(key, offset))) return false;
  std::string followed(key);
  for (const std::string_view after : {std::string_view("a"), std::string_view("\u00a9")}) {
    followed.resize(key.size());
    followed += after;
    if (text::characterLength(followed, 0) != key.size()) return false;
  }
  return true;
}

// True for a key whose typing leaves in a reading, when no rule takes it, one printable scalar
// that is a character of its own between simple scalars and that NFC leaves alone: printable
// ASCII, or a simple scalar (no control) whose lowercase is one such scalar.
bool typesOneScalar(std::string_view key) {
  if (key.size() == 1) return key[0] >= 0x20 && key[0] < 0x7F;
  const auto isPrintableSimple = [](std::string_view text) {
    std::size_t offset = 0;
    const char32_t scalar = text::decodeScalar(text, offset);
    return offset == text.size() && scalar >= 0xA0 && text::isSimpleScalar(scalar) &&
           text::isValidUTF8(text);
  };
  return isPrintableSimple(key) && isPrintableSimple(text::lowercased(key));
}

// True when the keys and the standard symbol sequences type, through `table`, only texts that
// stand alone: a table of simple kana and symbols of simple scalars. A symbol sequence may then
// be matched on the last characters of any buffer the keys type, whatever stood before them.
bool typesSealedText(std::span<const std::string_view> keys, const RomajiTable& table) {
  const SymbolSequenceSet& symbols = *SymbolSequenceSet::standard();
  return table.hasSimpleKana() &&
         std::all_of(keys.begin(), keys.end(),
                     [](std::string_view key) {
                       return key.size() == 1 ? key[0] >= 0x20 && key[0] < 0x7F
                                              : standsAlone(text::lowercased(key));
                     }) &&
         std::all_of(symbols.forms().begin(), symbols.forms().end(),
                     [](const SymbolSequenceSet::Form& form) { return isScalarText(form.symbol); });
}

// Byte offset where the last `count` scalars of `text` start; none when it has fewer.
std::optional<std::size_t> startOfLastScalars(std::string_view text, std::int64_t count) {
  std::size_t at = text.size();
  for (std::int64_t found = 0; found < count; ++found) {
    if (at == 0) return std::nullopt;
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  }
  return at;
}

}  // namespace

// NFC leaves a simple scalar as it is and combines nothing before one with it, so only the
// stretches of other scalars, each with the simple scalar before it (a letter its marks compose
// with), are normalized.
std::string normalized(std::string text, NormalizedStretch* last) {
  if (text::isSimpleText(text)) return text;
  if (!text::isValidUTF8(text)) return text::nfc(text);
  std::string result;
  std::size_t copied = 0;
  std::size_t lastSimple = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    // ASCII, most of the keys, needs no decoding.
    if (static_cast<unsigned char>(text[offset]) < 0x80) {
      lastSimple = start;
      ++offset;
      continue;
    }
    if (text::isSimpleScalar(text::decodeScalar(text, offset))) {
      lastSimple = start;
      continue;
    }
    const std::size_t from = std::max(lastSimple, copied);
    std::size_t end = offset;
    for (std::size_t next = end; end < text.size(); end = next) {
      if (text::isSimpleScalar(text::decodeScalar(text, next))) break;
    }
    result.append(text, copied, from - copied);
    const std::string_view stretch = std::string_view(text).substr(from, end - from);
    if (!last) {
      result += text::nfc(stretch);
    } else {
      if (last->text != stretch) {
        last->text.assign(stretch);
        last->nfc = text::nfc(stretch);
      }
      result += last->nfc;
    }
    copied = end;
    offset = end;
  }
  result.append(text, copied);
  return result;
}

std::size_t letterCharacterLength(std::string_view text, std::size_t at) {
  // After nothing or a simple scalar a letter starts a character, found where it stands.
  if (at > 0) {
    const text::ScalarBefore before = text::scalarBefore(text, at);
    if (!before.wellFormed || !text::isSimpleScalar(before.scalar)) return 0;
  }
  return text::characterLength(text, at);
}

CandidateTyping::CandidateTyping(std::span<const std::string_view> keys,
                                 const std::shared_ptr<const RomajiTable>& table,
                                 bool reusesPrefixes)
    : table_(table),
      scratch_(yorune::detail::readingOnlyComposition(table, SymbolSequenceSet::standard())) {
  if (!reusesPrefixes) return;
  std::string joined;
  join(keys, joined);
  if (!std::all_of(keys.begin(), keys.end(), standsAlone)) {
    // Such keys continue and rejoin only where characters restart, found in the bytes; the kana
    // and symbols they rejoin among must still be simple.
    if (!text::isValidUTF8(joined) || !typesSealedText({}, *table_)) return;
    mixed_ = true;
    noteForms();
  }
  oneByteKeys_ = !mixed_ && std::all_of(keys.begin(), keys.end(),
                                        [](std::string_view key) { return key.size() == 1; });
  splices_ = mixed_ || typesSealedText(keys, *table_);
  scalarText_ = splices_ && std::all_of(keys.begin(), keys.end(), typesOneScalar);
  // A symbol sequence is matched on the last characters of the kana, of which the key that
  // completes it typed at least one.
  readWindow_ = std::max<std::int64_t>(0, SymbolSequenceSet::standard()->longestFormLength() - 1);
  // Kana and symbols are scalars; a key that is no letter of the table stands as its lowercase.
  if (!scalarText_) {
    for (const std::string_view key : keys) {
      if (key.size() > 1) characterBytes_ = std::max(characterBytes_, text::lowercased(key).size());
    }
  }
  addBase(joined, SIZE_MAX);
  std::vector<std::size_t> offsets(1, 0);
  for (const std::string_view key : keys) offsets.push_back(offsets.back() + key.size());
  forEachNasalVariant(keys, [&](std::size_t at) {
    std::string variant = joined;
    variant.insert(offsets[at], "n");
    addBase(variant, offsets[at]);
  });
}

void CandidateTyping::measureAgainst(std::string_view original) {
  if (scalarText_) measureRawAgainst(original);
}

void CandidateTyping::measureRawAgainst(std::string_view original) {
  if (bases_.empty() || bases_[0].reading != original) return;
  for (Base& base : bases_) {
    base.sharedPrefixes.resize(base.states.size());
    for (std::size_t index = 0; index < base.states.size(); ++index) {
      base.sharedPrefixes[index] = commonPrefix(base.states[index].kana(), original);
    }
    base.sharedSuffix = commonSuffix(base.reading, original, SIZE_MAX);
  }
  measures_ = true;
}

void CandidateTyping::addBase(std::string keys, std::size_t added) {
  if (!bases_.empty()) firstAdded_ = std::min(firstAdded_, added);
  Base base;
  base.keys = std::move(keys);
  base.added = added;
  const std::string_view first = bases_.empty() ? std::string_view(base.keys) : bases_[0].keys;
  base.agreesBefore = commonPrefix(base.keys, first);
  base.agreesAfter = commonSuffix(base.keys, first, SIZE_MAX);
  base.states.reserve(base.keys.size() + 1);
  // Only the readings matter here, and a buffer that keeps no keys is cheaper to copy.
  Composition state = yorune::detail::readingOnlyComposition(table_, SymbolSequenceSet::standard());
  base.states.push_back(state);
  if (oneByteKeys_) {
    for (std::size_t index = 0; index < base.keys.size(); ++index) {
      state.insertRomaji(std::string_view(base.keys).substr(index, 1));
      base.states.push_back(state);
    }
  } else {
    // A state a byte, each key's typed in whole at its last byte: the bytes inside a key hold the
    // state before it, and no candidate continues or rejoins there.
    base.starts.assign(base.keys.size() + 1, false);
    base.starts[0] = true;
    base.lengths.assign(base.keys.size() + 1, 0);
    for (const std::string_view key : text::Characters(base.keys)) {
      base.lengths[base.states.size() - 1] = key.size();
      for (std::size_t inside = 1; inside < key.size(); ++inside) base.states.push_back(state);
      state.insertRomaji(key);
      base.states.push_back(state);
      base.starts[base.states.size() - 1] = true;
    }
    if (mixed_) {
      base.asciiBreaks.assign(base.keys.size() + 1, false);
      std::string probe;
      for (std::size_t at = 0, start = 0; at <= base.keys.size(); ++at) {
        if (!base.starts[at]) continue;
        // Whether a printable ASCII byte here starts a character after the key before it: all
        // such bytes break alike, as a letter does.
        probe.assign(base.keys, start, at - start);
        probe += 'a';
        base.asciiBreaks[at] = at == 0 || text::characterLength(probe, 0) == at - start;
        start = at;
      }
    }
  }
  base.reading = state.conversionReading();
  if (splices_) {
    if (seals_ && holdsSeal(base.reading)) {
      sealed_ = true;
      sealFloors(base);
    } else {
      fillFloors(base, [this](const Composition& before, const Composition& after) {
        return floor(before, after);
      });
    }
    if (mixed_) {
      base.keptRestarts.assign(base.states.size(), 0);
      for (std::size_t at = 0; at < base.states.size(); ++at) {
        const std::string_view kana = base.states[at].kana();
        if (!base.starts[at] || base.floors[at] == kWhole ||
            static_cast<std::size_t>(base.floors[at]) >= kana.size()) {
          continue;
        }
        const auto kept = static_cast<std::size_t>(base.floors[at]);
        base.keptRestarts[at] = simpleScalarAt(kana, kept) && restartsAt(kana, kept) ? 1 : 0;
      }
    }
    if (!bases_.empty()) {
      const std::vector<Composition>& first = bases_[0].states;
      base.sameEnds.assign(base.states.size(), 0);
      for (std::size_t index = 1; index < base.states.size() && index - 1 < first.size(); ++index) {
        const std::string_view a = base.states[index].kana();
        const std::string_view b = first[index - 1].kana();
        std::size_t same = commonSuffix(a, b, SIZE_MAX);
        while (same > 0 && isContinuationByte(a[a.size() - same])) --same;
        // A character may be several scalars here: the end starts where a simple scalar does,
        // which in these texts always starts a character.
        while (!scalarText_ && same > 0) {
          std::size_t offset = a.size() - same;
          if (text::isSimpleScalar(text::decodeScalar(a, offset))) break;
          do {
            --same;
          } while (same > 0 && isContinuationByte(a[a.size() - same]));
        }
        base.sameEnds[index] = same;
      }
    }
  }
  bases_.push_back(std::move(base));
}

void CandidateTyping::typeLongerKeys(const std::string& candidate, std::string& reading,
                                     SharedKeys shared, SharedReading* known) {
  typeCandidate<false>(candidate, reading, shared, known);
}

void CandidateTyping::typeMixedKeys(const std::string& candidate, std::string& reading,
                                    SharedKeys shared, SharedReading* known) {
  last_ = {};
  const BaseMatch match = longestHead(candidate, shared);
  std::size_t bestLength = match.length;
  // The candidate's characters before a place where they restart in it and where a key of the
  // base starts are the base's: its bytes there are the base's, and so are the boundaries.
  // So are they before a printable ASCII byte where one starts a character after the base's keys.
  const Base& head = bases_[match.base];
  for (;; --bestLength) {
    if (!head.starts[bestLength]) continue;
    if (bestLength == 0 || bestLength == candidate.size() || restartsAt(candidate, bestLength)) {
      break;
    }
    const auto byte = static_cast<unsigned char>(candidate[bestLength]);
    if (byte >= 0x20 && byte < 0x7F && head.asciiBreaks[bestLength]) break;
  }
  assign(scratch_, head.states[bestLength]);

  const BaseMatch tail = longestTail(candidate, shared);
  const std::size_t tailLength = tail.length;
  const Base& base = bases_[tail.base];
  const std::size_t shift = candidate.size() - base.keys.size();
  const std::string_view keys = candidate;
  // Once the keys are the base's from where a key of both starts, their characters from there on
  // are the base's: what follows a boundary is segmented without reading back past it (a joiner
  // or a mark after a character is no boundary, and regional indicators pair alike from one).
  bool synced = false;
  // The lowest byte of the kana the keys may have read or changed, counted in characters (one may
  // be longer than any bound in bytes), lets variants whose "n" comes before where the typing
  // begins follow from it; without such variants nothing is known of it.
  std::size_t touched = firstAdded_ <= bestLength ? SIZE_MAX : 0;
  for (std::size_t typed = bestLength, step = 0; typed < keys.size(); typed += step) {
    const std::size_t at = typed - shift;
    if (!synced && typed >= candidate.size() - tailLength && base.starts[at]) synced = true;
    if (synced) {
      if (const std::optional<Rejoining> rejoining =
              rejoiningAt(base, at, scratch_.pending(), {}, scratch_.kana());
          rejoining && kanaRestartsAlike(base, at, *rejoining)) {
        assemble(base, *rejoining, {}, scratch_.kana(), reading);
        last_.rejoined = true;
        last_.tailBase = tail.base;
        last_.typed = typed;
        last_.at = at;
        last_.own = rejoining->own;
        last_.prefixBase = match.base;
        last_.prefixLength = bestLength;
        last_.touched = touched;
        // The reading ends with the base's from `kept` on. What it starts with alike is left to
        // the caller: telling it would mean counting the characters each key may read back.
        if (known && measures_) {
          *known = {0, std::min(base.reading.size() - rejoining->kept, base.sharedSuffix)};
        }
        return;
      }
      step = base.lengths[at];
    } else {
      // Typed from a boundary, which the characters after it are found without reading back
      // past, each character is found from where it starts: an ASCII byte before another that
      // makes no CR LF is one.
      const auto byte = static_cast<unsigned char>(keys[typed]);
      step =
          byte < 0x80 && byte != '\r' &&
                  (typed + 1 == keys.size() || static_cast<unsigned char>(keys[typed + 1]) < 0x80)
              ? 1
              : text::characterLength(keys, typed);
    }
    if (touched != 0) {
      // A consonant other than "n" mostly waits, reading nothing: where one does not, nothing is
      // known of what it read.
      const char key = keys[typed];
      const bool waits = step == 1 && key >= 'b' && key <= 'z' && key != 'e' && key != 'i' &&
                         key != 'o' && key != 'u' && key != 'n';
      const std::size_t reach = waits ? 0 : characterFloor(scratch_.kana());
      scratch_.insertRomaji(keys.substr(typed, step));
      if (scratch_.pending().empty()) touched = std::min(touched, reach);
    } else {
      scratch_.insertRomaji(keys.substr(typed, step));
    }
  }
  readingOf(scratch_, reading);
}

bool CandidateTyping::kanaRestartsAlikeFurther(std::string_view ours, const Base& base,
                                               std::size_t at, const Rejoining& rejoining) const {
  const std::string_view theirs = base.states[at].kana();
  const std::size_t alike = commonSuffix(ours, theirs, SIZE_MAX);
  const std::size_t shift = ours.size() - theirs.size();
  std::size_t from = rejoining.kept;
  while (from > theirs.size() - alike &&
         !(restartsAt(ours, from + shift) && restartsAt(theirs, from))) {
    --from;
  }
  if (restartsAt(ours, from + shift) && restartsAt(theirs, from)) return true;
  // The later keys read nothing at or before a scalar that seals the kana, which ours holds too.
  std::size_t sealAt = rejoining.kept;
  return sealed_ && sealAt < theirs.size() && !isContinuationByte(theirs[sealAt]) &&
         sealsKana(text::decodeScalar(theirs, sealAt));
}

std::ptrdiff_t CandidateTyping::floor(const Composition& before, const Composition& after) const {
  if (!after.pending().empty()) return kUntouched;
  if (!scalarText_) {
    // A character may be several scalars here: count characters.
    const std::string_view kana = before.kana();
    std::size_t at = kana.size();
    for (std::int64_t found = 0; found < readWindow_; ++found) {
      if (at == 0) return kWhole;
      at = text::lastCharacterStart(kana, at);
    }
    return static_cast<std::ptrdiff_t>(at);
  }
  const std::optional<std::size_t> start = startOfLastScalars(before.kana(), readWindow_);
  return start ? static_cast<std::ptrdiff_t>(*start) : kWhole;
}

}  // namespace yorune::KeyEditSearch::detail
