/*
 * Turns a text into at most one Japanese usage message by substring search over constant tables.
 * Each public function normalizes its input to NFC and hands it to a file-local step; `note`
 * normalizes once and runs the steps in a fixed order, stopping at the first that returns a
 * message. The messages own their characters, and no state is kept between calls.
 */
#include "YoruneDomain/Notes/Proofreading.h"

#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

using Proofreading::Phrase;

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string result;
  for (std::string_view part : parts) result += part;
  return result;
}

// The steps search bytes of NFC text: the tables are NFC, and a UTF-8 match always starts and
// ends on a scalar boundary.

std::optional<std::string> raNukiNote(std::string_view text) {
  // Every form the step looks for holds "れ"; most texts have none.
  if (text.find("れ") == std::string_view::npos) return std::nullopt;
  for (std::string_view stem : Proofreading::ichidanStems) {
    const std::string pattern = joined({stem, "れ"});
    // Each occurrence of the stem is tried, because one without a listed ending must not hide a
    // later one. With stem "見" and only "ない" listed, "見れば見れない" passes over the first "見れ" and
    // matches the second.
    for (std::size_t found = text.find(pattern); found != std::string_view::npos;
         found = text.find(pattern, found + pattern.size())) {
      const std::string_view rest = text.substr(found + pattern.size());
      for (std::string_view ending : Proofreading::raNukiEndings) {
        if (rest.starts_with(ending)) {
          return joined({"「", stem, "れ", ending, "」はら抜き言葉です。「", stem, "られ", ending,
                         "」が本来の形です。"});
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> saIreNote(std::string_view text) {
  if (text.find("させ") == std::string_view::npos) return std::nullopt;
  for (std::string_view stem : Proofreading::godanNegativeStems) {
    // For a stem "読ま", the text "読まさせて" holds "読まさせ", and the note offers "読ませ".
    if (text.find(joined({stem, "させ"})) != std::string_view::npos) {
      return joined({"「", stem, "させ」はさ入れ言葉です。「", stem, "せ」が本来の形です。"});
    }
  }
  return std::nullopt;
}

std::optional<std::string> phraseNote(std::span<const Phrase> phrases, std::string_view kind,
                                      std::string_view text) {
  // Table order decides, not position in the text: an earlier row found late in the text beats a
  // later row found at its start.
  for (const Phrase& entry : phrases) {
    if (text.find(entry.wrong) != std::string_view::npos) {
      return joined({"「", entry.wrong, "」は", kind, "です。「", entry.right, "」で十分です。"});
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Proofreading::raNuki(std::string_view text) {
  return raNukiNote(text::nfc(text));
}

std::optional<std::string> Proofreading::saIre(std::string_view text) {
  return saIreNote(text::nfc(text));
}

std::optional<std::string> Proofreading::phrase(std::span<const Phrase> phrases,
                                                std::string_view kind, std::string_view text) {
  return phraseNote(phrases, kind, text::nfc(text));
}

std::optional<std::string> Proofreading::note(std::string_view text) {
  // The steps take views of this string, so it must live until the last of them has run.
  const std::string subject = text::nfc(text);
  if (std::optional<std::string> found = raNukiNote(subject)) return found;
  if (std::optional<std::string> found = saIreNote(subject)) return found;
  if (std::optional<std::string> found = phraseNote(doubleHonorifics, "二重敬語", subject)) {
    return found;
  }
  return phraseNote(redundancies, "重言", subject);
}

}  // namespace yorune
