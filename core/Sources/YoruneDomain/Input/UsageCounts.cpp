/*
 * Counts usage events in saturating counters, derives a rate from them, and stores and prints
 * them. `record` sends each event to its counters through `add`. Decoding, encoding and printing
 * all walk the one table `kFields`, so the stored keys and the printed names stay the same. JSON
 * numbers are written as doubles here, so large counters pass through `storable` first.
 */
#include "YoruneDomain/Input/UsageCounts.h"

#include <limits>

#include "YoruneDomain/Support/Decoding.h"

namespace yorune {

namespace {

void add(std::int64_t& counter, std::int64_t amount) {
  // The builtin stores the wrapped sum even when it reports overflow, so the counter has to be
  // overwritten. Overflow needs both operands to have the same sign, so the sign of `amount` tells
  // which limit was passed.
  if (__builtin_add_overflow(counter, amount, &counter)) {
    counter = amount > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
  }
}

// 2^63 itself is one past the largest 64-bit integer and would not read back; this is the
// largest double below it.
constexpr double kLargestStorableCounter = 9223372036854774784.0;

// Doubles hold whole numbers exactly only up to 2^53, so larger counters may be rounded. The
// largest 64-bit integer rounds up to 2^63 and is then capped at 9223372036854774784.
JSONValue storable(std::int64_t counter) {
  const double value = static_cast<double>(counter);
  return JSONValue::number(value < kLargestStorableCounter ? value : kLargestStorableCounter);
}

struct Field {
  std::string_view key;
  std::int64_t UsageCounts::*member;
};

// A new counter needs a row here, or it is neither stored, read back nor printed. Changing a key
// makes files written with the old one lack a required member.
constexpr Field kFields[] = {
    {"commits", &UsageCounts::commits},
    {"commitsWithoutConversion", &UsageCounts::commitsWithoutConversion},
    {"conversionsOpened", &UsageCounts::conversionsOpened},
    {"conversionsKeptFirst", &UsageCounts::conversionsKeptFirst},
    {"segmentsChanged", &UsageCounts::segmentsChanged},
    {"readingCorrections", &UsageCounts::readingCorrections},
    {"readingCorrectionsUndone", &UsageCounts::readingCorrectionsUndone},
    {"englishCorrections", &UsageCounts::englishCorrections},
    {"englishCorrectionsUndone", &UsageCounts::englishCorrectionsUndone},
};

}  // namespace

void UsageCounts::record(const UsageEvent& event) {
  switch (event.kind) {
    case UsageEvent::Kind::committed:
      add(commits, 1);
      if (!event.viaConversion) {
        // A converted commit with changed segments raises neither first-choice counter:
        // `committed(2, true)` adds 1 to `commits` and 2 to `segmentsChanged`.
        add(commitsWithoutConversion, 1);
      } else if (event.changedSegments == 0) {
        add(conversionsKeptFirst, 1);
      }
      add(segmentsChanged, event.changedSegments);
      return;
    case UsageEvent::Kind::conversionOpened:
      add(conversionsOpened, 1);
      return;
    case UsageEvent::Kind::readingCorrected:
      add(readingCorrections, 1);
      return;
    case UsageEvent::Kind::readingCorrectionUndone:
      add(readingCorrectionsUndone, 1);
      return;
    case UsageEvent::Kind::englishCorrected:
      add(englishCorrections, 1);
      return;
    case UsageEvent::Kind::englishCorrectionUndone:
      add(englishCorrectionsUndone, 1);
      return;
  }
}

std::optional<double> UsageCounts::firstCandidateRate() const {
  // Avoids dividing by zero. With 10 commits, 4 without conversion and 3 keeping the first
  // conversion, the rate is 0.7.
  if (commits == 0) return std::nullopt;
  // In doubles: the sum of two counters may pass the integer limit.
  return (static_cast<double>(commitsWithoutConversion) +
          static_cast<double>(conversionsKeptFirst)) /
         static_cast<double>(commits);
}

UsageCounts UsageCounts::decode(const JSONValue& value) {
  const decoding::Record record(value);
  UsageCounts counts;
  for (const Field& field : kFields) counts.*field.member = record.integer(field.key);
  return counts;
}

JSONValue UsageCounts::encode() const {
  decoding::ObjectBuilder builder;
  for (const Field& field : kFields)
    builder.set(std::string(field.key), storable(this->*field.member));
  return builder.build();
}

std::ostream& operator<<(std::ostream& out, const UsageEvent& event) {
  out << name(event.kind);
  // Only `committed` carries a payload; the other kinds print just their name.
  if (event.kind == UsageEvent::Kind::committed) {
    out << "(changedSegments: " << event.changedSegments
        << ", viaConversion: " << (event.viaConversion ? "true" : "false") << ")";
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const UsageCounts& counts) {
  out << "UsageCounts(";
  const char* separator = "";
  for (const Field& field : kFields) {
    out << separator << field.key << ": " << counts.*field.member;
    separator = ", ";
  }
  return out << ")";
}

}  // namespace yorune
