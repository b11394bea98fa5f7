/*
 * Holds the fixed table of settings keys and default scopes per sync group, and turns the shared
 * document and a device's ledger into JSON and back. The table is indexed by the group's
 * enumerator and feeds the three lookup functions. Decoding works down from the outer record
 * through groups, entries and date maps, and encoding mirrors it, so a new member has to be added
 * to decode, encode and the equality operator together. Equality treats canonically equivalent
 * Unicode spellings as the same text, and the stream output gives counts and dates instead of the
 * user's words.
 */
#include "YoruneDomain/Sync/SyncModel.h"

#include <algorithm>

#include "YoruneDomain/Support/Decoding.h"

namespace yorune {

namespace {

// One group's line in the table. The spans own nothing, so they must point at arrays that live as
// long as the program, as the constants below do.
struct GroupRow {
  SyncScope scope;
  std::span<const std::string_view> fields;
  std::span<const std::string_view> legacyFields;
};

// Legacy keys stand apart from the current ones so that a caller of `fieldNames` does not receive
// them; they are reached through `legacyFieldNames` alone.
constexpr std::string_view kModeKeys[] = {"modeKeys"};
constexpr std::string_view kConversionKeys[] = {"conversionKeys"};

// The settings keys of each sync group, in group order; the source of this table.
constexpr std::string_view kInputFields[] = {
    "inputStyle",
    "customRomaji",
    "liveConversion",
    "englishInputLiveConversion",
    "yenKey",
    "punctuation",
    "brackets",
    "slash",
    "spaceWidth",
    "numberWidth",
    "alphabetWidth",
    "shiftStartsAlphabet",
    "numberSeparators",
    "alphanumericHyphen",
    "punctuationCommits",
    "keypadDirect",
    "questionExclamationCommits",
    "keypadCalculation",
    "cyclesLetterCase",
};
constexpr std::string_view kKeyboardFields[] = {
    "keyboardLayout",
};
constexpr std::string_view kKeysFields[] = {
    "keymap",
};
// Moving a key from one list to another changes both the date that decides its merge and the scope
// it gets by default. For example, a key moved from here to the appearance list would go from
// synced to local for users who have set no scope.
constexpr std::string_view kConversionFields[] = {
    "typoCorrection",
    "candidatePresentation",
    "initialFocus",
    "suggestionDisplay",
    "predictionDisplay",
    "predictionDelay",
    "predictionKeepsComposing",
    "suggestionSkipCount",
    "predictionPrefersHistory",
    "predictionFromCorrection",
    "hiddenPredictions",
    "listCandidatesPerPage",
    "branchCandidatesPerPage",
    "candidateGridColumns",
    "expandsGridOnPaging",
    "liveConversionDelay",
    "liveConversionSkipLength",
    "englishSkipLength",
    "correctionDelay",
    "reviewCorrectionTimeout",
    "lateCorrectionTimeout",
    "remembersRejectedCorrections",
    "correctionSensitivity",
    "showsSuggestions",
    "okuriganaStyle",
    "calculation",
    "postalCodeConversion",
    "handwriting",
    "homophoneNotes",
    "meaningPlacement",
    "meaningSenseLimit",
    "showsPartOfSpeech",
    "showsUsageExamples",
    "showsHomophones",
    "misuseNotes",
    "proofreading",
    "misreadings",
    "prefersKatakana",
    "showsVariantRow",
    "showsKeyHints",
    "alwaysShowsBranchHints",
    "showsFewerItems",
    "branchSegmentsPerGroup",
    "branchWindowWidth",
    "branchStartsOnTrunk",
    "numberKeySelection",
    "dateConversion",
    "symbolConversion",
    "emojiConversion",
    "emojiWordConversion",
    "emojiCandidatePosition",
    "emojiCandidateCount",
    "showsEmojiNames",
    "latexConversion",
    "numberFormConversion",
    "numberFormCircled",
    "numberFormParenthesized",
    "numberFormKanji",
    "numberFormRoman",
    "learning",
    "association",
    "associationLimit",
    "showsAssociationHint",
    "handShiftCorrection",
    "looseReadings",
    "phoneticSpelling",
    "dynamicDictionary",
    "conversionMacros",
    "macroSkipsSameReading",
    "vorpelModel",
    "englishTermCandidates",
    "contextualSegmentCandidates",
    "listSegmentAlternatives",
    "candidateReranking",
    "quolinModel",
};
constexpr std::string_view kCorrectionFields[] = {
    "correction",
    "wordLanguage",
};
constexpr std::string_view kSymbolsFields[] = {
    "symbolRules", "macros", "palette", "paletteClosesAfterInsert", "paletteRecordsHistory",
};
// The `userDictionary` key belongs to this group, but its words merge one by one through
// `SyncDocument::dictionary` and the tombstones, where each word has its own date.
constexpr std::string_view kDictionaryFields[] = {
    "userDictionary",
    "englishTerms",
    "termDictionary",
    "termFields",
};
constexpr std::string_view kImportedDictionariesFields[] = {
    "importedDictionaries",
};
constexpr std::string_view kAssociationDictionariesFields[] = {
    "associationDictionaries",
};
constexpr std::string_view kAppearanceFields[] = {
    "theme",
    "candidateFontSize",
    "showsModeIndicator",
    "modeIndicatorDuration",
    "customThemes",
    "customThemeID",
    "paletteColumns",
    "paletteRows",
    "paletteCellSize",
    "paletteScale",
    "paletteShowsPreview",
    "paletteFrequentRows",
    "paletteShowsUnicodeName",
    "paletteShowsReadings",
    "paletteShowsShortcodes",
    "paletteShowsCodePoints",
};
constexpr std::string_view kExclusionsFields[] = {
    "escapeSwitchesToDirect",
    "terminalCommands",
    "restrainsLiveConversionInCode",
    "profileRules",
};
constexpr std::string_view kUsageFields[] = {
    "recordsUsage",
};
constexpr std::string_view kCommandsFields[] = {
    "launcherCommands",
    "commands",
};
// The position of a row is its group's enumerator value, so the rows must stand in the order of
// the `SyncGroup` cases. The value 2, for instance, gives the third row: synced, with the current
// key "keymap" and the legacy key "conversionKeys".
constexpr GroupRow kGroupRows[] = {
    {SyncScope::synced, kInputFields, {}},
    {SyncScope::local, kKeyboardFields, kModeKeys},
    {SyncScope::synced, kKeysFields, kConversionKeys},
    {SyncScope::synced, kConversionFields, {}},
    {SyncScope::synced, kCorrectionFields, {}},
    {SyncScope::synced, kSymbolsFields, {}},
    {SyncScope::synced, kDictionaryFields, {}},
    {SyncScope::synced, kImportedDictionariesFields, {}},
    {SyncScope::local, kAssociationDictionariesFields, {}},
    {SyncScope::local, kAppearanceFields, {}},
    {SyncScope::local, kExclusionsFields, {}},
    {SyncScope::local, kUsageFields, {}},
    {SyncScope::local, kCommandsFields, {}},
};

// Stops the build when a group is added without a row, or a row without a group. It compares
// counts only: two rows in the wrong order still compile and would give each group the other's
// keys and scope.
static_assert(std::size(kGroupRows) == caseNames(SyncGroup{}).size());

// The index is not range-checked, so `group` must be a declared case and not a number cast to the
// enum.
const GroupRow& row(SyncGroup group) { return kGroupRows[static_cast<std::size_t>(group)]; }

// An unknown name is a decoding failure and is not skipped, so one group name that this build does
// not know makes the whole document or ledger fail to decode. The dereference relies on `fail` not
// returning.
SyncGroup decodeGroupName(std::string_view text) {
  const auto group = parse<SyncGroup>(text);
  if (!group) decoding::fail(decoding::invalidCaseMessage("SyncGroup"));
  return *group;
}

// Shared by the document, whose values are payloads, and the ledger, whose values are dates.
// `decode` is called once for each member, and a failure in it ends the whole decoding. Should two
// members name the same group, `emplace` keeps the first.
template <class Value, class Decode>
std::map<SyncGroup, Value> decodeByGroup(const JSONValue& value, Decode&& decode) {
  std::map<SyncGroup, Value> result;
  for (const auto& [key, member] : decoding::object(value)) {
    result.emplace(decodeGroupName(key), decode(member));
  }
  return result;
}

// Writes each group under its case name, the same text `decodeGroupName` parses. Renaming a case
// therefore changes the stored format, and data written under the old name no longer decodes.
template <class Value, class Encode>
JSONValue encodeByGroup(const std::map<SyncGroup, Value>& values, Encode&& encode) {
  JSONValue::Object object;
  for (const auto& [group, value] : values) object.emplace(std::string(name(group)), encode(value));
  return JSONValue::object(std::move(object));
}

// Serves tombstones and added dates alike. This function does not check that a key has the form
// reading, TAB, word.
SyncDocument::EntryDates decodeEntryDates(const JSONValue& value) {
  return decoding::map<SyncDocument::EntryDates>(value, Date::decode);
}

JSONValue encodeEntryDates(const SyncDocument::EntryDates& dates) {
  JSONValue::Object object;
  for (const auto& [key, date] : dates) object.emplace(key, date.encode());
  return JSONValue::object(std::move(object));
}

// Absent and empty are different here: no comment against "" gives false, although `noteChange`
// treats the two as the same. Once both sides are known to agree on having a value, testing `a`
// alone is enough to make both dereferences valid.
bool sameOptionalText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a.has_value() == b.has_value() && (!a || text::canonicallyEqual(*a, *b));
}

// Two spellings of one key are one entry of the map, so they must not make two maps differ: a
// device that respelt a tombstone would otherwise rewrite the shared document on every merge.
bool sameEntryDates(const SyncDocument::EntryDates& a, const SyncDocument::EntryDates& b) {
  // `std::equal` is given no end for `b`, so without this test a shorter `b` would be read past
  // its end.
  if (a.size() != b.size()) return false;
  // Entries are paired by position, which relies on both maps ordering equivalent spellings alike.
  // A key with が as one code point matches one with か followed by the combining mark, provided the
  // dates are equal; the plain comparison comes first and spares the canonical one when the bytes
  // already agree.
  return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
    return x.second == y.second && (x.first == y.first || text::canonicallyEqual(x.first, y.first));
  });
}

}  // namespace

SyncScope defaultScope(SyncGroup group) { return row(group).scope; }

// The span refers to the static arrays above, so callers may keep it without copying.
std::span<const std::string_view> fieldNames(SyncGroup group) { return row(group).fields; }

// Empty for every group except the two whose rows name legacy keys, the second and the third.
std::span<const std::string_view> legacyFieldNames(SyncGroup group) {
  return row(group).legacyFields;
}

// The members of "values" are kept without being checked against the group's `fieldNames`, since
// the payload does not know its group. A key this build does not list therefore survives decoding.
SyncDocument::GroupPayload SyncDocument::GroupPayload::decode(const JSONValue& value) {
  const decoding::Record record(value);
  return GroupPayload{.modifiedAt = record.decode("modifiedAt", Date::decode),
                      .values = decoding::object(record.required("values"))};
}

JSONValue SyncDocument::GroupPayload::encode() const {
  return decoding::ObjectBuilder()
      .set("modifiedAt", modifiedAt.encode())
      .set("values", JSONValue::object(values))
      .build();
}

// Sizes are compared first because `std::equal` takes its length from the left side only.
bool SyncDocument::GroupPayload::operator==(const GroupPayload& other) const {
  if (modifiedAt != other.modifiedAt || values.size() != other.values.size()) return false;
  return std::equal(values.begin(), values.end(), other.values.begin(),
                    [](const auto& a, const auto& b) {
                      return text::canonicallyEqual(a.first, b.first) && a.second == b.second;
                    });
}

// Only these five members are read, so any other member of an entry is lost when it is encoded
// again. An absent word class or comment stays absent; no default is filled in here.
SyncDocument::DictionaryEntry SyncDocument::DictionaryEntry::decode(const JSONValue& value) {
  const decoding::Record record(value);
  return DictionaryEntry{.reading = record.string("reading"),
                         .word = record.string("word"),
                         .wordClass = record.optionalString("wordClass"),
                         .comment = record.optionalString("comment"),
                         .addedAt = record.decode("addedAt", Date::decode)};
}

JSONValue SyncDocument::DictionaryEntry::encode() const {
  return decoding::ObjectBuilder()
      .set("reading", reading)
      .set("word", word)
      .setIfPresent("wordClass", wordClass)
      .setIfPresent("comment", comment)
      .set("addedAt", addedAt.encode())
      .build();
}

// The date counts too, so the same word added again at a later time makes a different entry, and
// with it a different document.
bool SyncDocument::DictionaryEntry::operator==(const DictionaryEntry& other) const {
  return text::canonicallyEqual(reading, other.reading) &&
         text::canonicallyEqual(word, other.word) && sameOptionalText(wordClass, other.wordClass) &&
         sameOptionalText(comment, other.comment) && addedAt == other.addedAt;
}

// The version is stored as read and is not compared with anything here.
SyncDocument SyncDocument::decode(const JSONValue& value) {
  const decoding::Record record(value);
  SyncDocument document;
  document.version = record.integer("version");
  document.groups = decodeByGroup<GroupPayload>(record.required("groups"), GroupPayload::decode);
  document.dictionary = decoding::list(record.required("dictionary"), DictionaryEntry::decode);
  document.dictionaryModifiedAt = record.decode("dictionaryModifiedAt", Date::decode);
  document.tombstones = decodeEntryDates(record.required("tombstones"));
  return document;
}

JSONValue SyncDocument::encode() const {
  return decoding::ObjectBuilder()
      .set("version", version)
      .set("groups", encodeByGroup(groups, [](const GroupPayload& p) { return p.encode(); }))
      .set("dictionary",
           decoding::encodeList(dictionary, [](const DictionaryEntry& e) { return e.encode(); }))
      .set("dictionaryModifiedAt", dictionaryModifiedAt.encode())
      .set("tombstones", encodeEntryDates(tombstones))
      .build();
}

// Since the version takes part, a document read with version 2 differs from a merged one, which
// has version 1, even when all else is equal.
bool SyncDocument::operator==(const SyncDocument& other) const {
  return version == other.version && dictionaryModifiedAt == other.dictionaryModifiedAt &&
         groups == other.groups && dictionary == other.dictionary &&
         sameEntryDates(tombstones, other.tombstones);
}

std::string SyncDocument::description() const {
  return "SyncDocument(groups: " + std::to_string(groups.size()) +
         ", dictionary: " + std::to_string(dictionary.size()) + " 語)";
}

SyncLedger SyncLedger::decode(const JSONValue& value) {
  const decoding::Record record(value);
  SyncLedger ledger;
  ledger.groupModifiedAt = decodeByGroup<Date>(record.required("groupModifiedAt"), Date::decode);
  ledger.dictionaryAddedAt = decodeEntryDates(record.required("dictionaryAddedAt"));
  ledger.dictionaryTombstones = decodeEntryDates(record.required("dictionaryTombstones"));
  // The one optional member: a ledger that has never been synced has no such date. The other three
  // must be present, even if they are empty objects.
  ledger.lastSyncedAt = record.decodeOptional("lastSyncedAt", Date::decode);
  return ledger;
}

JSONValue SyncLedger::encode() const {
  decoding::ObjectBuilder builder;
  builder.set("groupModifiedAt", encodeByGroup(groupModifiedAt, [](Date d) { return d.encode(); }))
      .set("dictionaryAddedAt", encodeEntryDates(dictionaryAddedAt))
      .set("dictionaryTombstones", encodeEntryDates(dictionaryTombstones));
  // Left out when absent, not written as null, which `decodeOptional` reads back as no date.
  if (lastSyncedAt) builder.set("lastSyncedAt", lastSyncedAt->encode());
  return builder.build();
}

bool SyncLedger::operator==(const SyncLedger& other) const {
  return groupModifiedAt == other.groupModifiedAt && lastSyncedAt == other.lastSyncedAt &&
         sameEntryDates(dictionaryAddedAt, other.dictionaryAddedAt) &&
         sameEntryDates(dictionaryTombstones, other.dictionaryTombstones);
}

std::ostream& operator<<(std::ostream& out, SyncGroup group) { return out << name(group); }

std::ostream& operator<<(std::ostream& out, SyncScope scope) { return out << name(scope); }

std::ostream& operator<<(std::ostream& out, const SyncDocument& document) {
  return out << document.description();
}

std::ostream& operator<<(std::ostream& out, const SyncDocument::GroupPayload& payload) {
  return out << "GroupPayload(modifiedAt: " << payload.modifiedAt
             << ", values: " << payload.values.size() << ")";
}

// Prints the length of the reading in place of its text, so that the user's words do not end up in
// the output.
std::ostream& operator<<(std::ostream& out, const SyncDocument::DictionaryEntry& entry) {
  return out << "DictionaryEntry(readingLength: " << text::characterCount(entry.reading)
             << ", addedAt: " << entry.addedAt << ")";
}

std::ostream& operator<<(std::ostream& out, const SyncLedger& ledger) {
  return out << "SyncLedger(groups: " << ledger.groupModifiedAt.size()
             << ", added: " << ledger.dictionaryAddedAt.size()
             << ", tombstones: " << ledger.dictionaryTombstones.size() << ")";
}

}  // namespace yorune
