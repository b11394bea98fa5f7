/*
 * Offers date and time texts for a fixed set of Japanese readings. The reading is normalised to
 * NFC and compared whole with the tables: day words first, then year words, "なう", words for now,
 * and words for a timestamp. Day words get their date from the caller's function, while the other
 * groups are written from the given moment. The order of the texts in each answer is fixed by the
 * code or by the format table.
 */
#include "YoruneDomain/Symbols/DateExpressions.h"

#include <array>

#include "YoruneDomain/Support/Arithmetic.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/DateTimeFormat.h"

namespace yorune::DateExpressions {
namespace {

// Offsets count from today. Readings are compared byte for byte with an NFC key, so entries added
// here have to be in NFC as well.
constexpr std::array<Offset, 8> dayOffsetTable{{{"おととい", -2},
                                                {"きのう", -1},
                                                {"きょう", 0},
                                                {"ほんじつ", 0},
                                                {"あした", 1},
                                                {"あす", 1},
                                                {"みょうにち", 1},
                                                {"あさって", 2}}};
constexpr std::array<Offset, 3> yearOffsetTable{{{"きょねん", -1}, {"ことし", 0}, {"らいねん", 1}}};
constexpr std::array<std::string_view, 2> nowReadingTable{"いま", "げんざい"};
constexpr std::array<std::string_view, 3> dateTimeReadingTable{"にちじ", "にちじこく",
                                                               "たいむすたんぷ"};
// The patterns are offered in this order.
constexpr std::array<std::string_view, 8> dateTimeFormatTable{
    "YYYY/MM/DD hh:mm:ss",     "YYYY/MM/DD hh:mm",       "YYYY-MM-DD hh:mm:ss",
    "YYYY-MM-DD'T'hh:mm:ssZZ", "YYYY年M月D日 h時m分s秒", "YYYY年M月D日(ddd) h:mm",
    "GGE年M月D日 h時m分",      "YYYYMMDDhhmmss"};
// Indexed from Sunday = 0, which the weekday calculation in candidates depends on.
constexpr std::array<std::string_view, 7> weekdayNameTable{"日", "月", "火", "水",
                                                           "木", "金", "土"};

// Builds a text from pieces: numbers in plain decimal, texts as they are.
struct Pieces {
  std::string text;
  // Returns an lvalue, so reading text at the end of a chain copies the string out before the
  // temporary Pieces is destroyed.
  Pieces& operator<<(std::string_view piece) {
    text += piece;
    return *this;
  }
  Pieces& operator<<(const char* piece) { return *this << std::string_view(piece); }
  Pieces& operator<<(std::int64_t number) {
    text += std::to_string(number);
    return *this;
  }
};

// 5 becomes "05", and 12 stays "12".
std::string pad(std::int64_t number) {
  return number <= 9 ? "0" + std::to_string(number) : std::to_string(number);
}

// Gives a pointer into the rows passed in, valid as long as they are, or null when no reading
// matches.
template <class Row>
const Row* find(std::span<const Row> rows, std::string_view reading) {
  for (const Row& row : rows) {
    if (row.reading == reading) return &row;
  }
  return nullptr;
}

bool member(std::span<const std::string_view> readings, std::string_view reading) {
  for (const std::string_view candidate : readings) {
    if (candidate == reading) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> candidates(std::string_view reading, const CalendarDate& now,
                                    FunctionRef<CalendarDate(std::int64_t)> day) {
  // Kana typed as a base letter plus a combining voicing mark become the single letters used in
  // the tables.
  const std::string key = text::nfc(reading);
  if (const Offset* row = find<Offset>(dayOffsetTable, key)) {
    // The function receives the offset in days, such as -2 for "おととい", and is called for day words
    // alone.
    const CalendarDate d = day(row->offset);
    // Sunday, stored as 1, gives 7 mod 7 = 0 and "日"; Saturday, stored as 7, gives 6 and "土". The
    // reduction keeps the index inside the table whatever weekday is stored.
    const std::string_view w =
        weekdayNameTable[static_cast<std::size_t>(modulo(d.weekday % 7 + 6, 7))];
    // Reiwa 1 is 2019, so 2024 gives 6.
    const std::int64_t reiwa = checkedSubtract(d.year, 2018);
    return {(Pieces() << d.year << "/" << d.month << "/" << d.day).text,
            (Pieces() << d.year << "-" << pad(d.month) << "-" << pad(d.day)).text,
            (Pieces() << d.year << "年" << d.month << "月" << d.day << "日").text,
            (Pieces() << d.month << "月" << d.day << "日(" << w << ")").text,
            (Pieces() << "令和" << reiwa << "年" << d.month << "月" << d.day << "日").text,
            (Pieces() << d.month << "/" << d.day << "(" << w << ")").text};
  }
  if (const Offset* row = find<Offset>(yearOffsetTable, key)) {
    // With a current year of 2024, "きょねん" gives "2023年" and "令和5年".
    const std::int64_t y = checkedAdd(now.year, row->offset);
    return {(Pieces() << y << "年").text,
            (Pieces() << "令和" << checkedSubtract(y, 2018) << "年").text};
  }
  if (key == "なう") {
    const std::string s = (Pieces() << now.year << "/" << pad(now.month) << "/" << pad(now.day)
                                    << " " << pad(now.hour) << ":" << pad(now.minute))
                              .text;
    // The first text repeats the reading as typed rather than its NFC key; the second is the bare
    // timestamp.
    return {(Pieces() << reading << " (" << s << ")").text, s};
  }
  // At 15:05 this gives "15:05", "15時5分" and "午後3時5分", then the time with seconds. The twelve-hour
  // form runs from 0 to 11, so noon is "午後0時" and midnight "午前0時".
  if (member(nowReadingTable, key)) {
    return {(Pieces() << now.hour << ":" << pad(now.minute)).text,
            (Pieces() << now.hour << "時" << now.minute << "分").text,
            (Pieces() << (now.hour < 12 ? "午前" : "午後") << modulo(now.hour, 12) << "時"
                      << now.minute << "分")
                .text,
            (Pieces() << pad(now.hour) << ":" << pad(now.minute) << ":" << pad(now.second)).text};
  }
  if (member(dateTimeReadingTable, key)) {
    std::vector<std::string> texts;
    texts.reserve(dateTimeFormatTable.size());
    for (const std::string_view pattern : dateTimeFormatTable) {
      texts.push_back(DateTimeFormat::format(pattern, now));
    }
    return texts;
  }
  // An unknown reading is no error and simply yields no texts.
  return {};
}

// These spans view constant tables with static storage, so they stay valid for the whole run of
// the program.
std::span<const Offset> dayOffsets() { return dayOffsetTable; }
std::span<const Offset> yearOffsets() { return yearOffsetTable; }
std::span<const std::string_view> nowReadings() { return nowReadingTable; }
std::span<const std::string_view> dateTimeReadings() { return dateTimeReadingTable; }
std::span<const std::string_view> dateTimeFormats() { return dateTimeFormatTable; }
std::span<const std::string_view> weekdayNames() { return weekdayNameTable; }

}  // namespace yorune::DateExpressions
