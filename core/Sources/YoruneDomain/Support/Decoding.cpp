/*
 * Reads typed values out of a `JSONValue` and builds the objects that records are stored as. A
 * reader asks the value for a pointer to the expected payload, and a null pointer goes through a
 * message function to `fail`, which throws `DecodingError`. `Record` finds a member by key and
 * hands it to those same readers. In the other direction, the `ObjectBuilder::set` overloads here
 * append members that `build` sorts and moves out.
 */
#include "YoruneDomain/Support/Decoding.h"

#include "YoruneDomain/Support/Date.h"
#include "YoruneDomain/Support/NumberFormat.h"

namespace yorune {

std::string decoding::missingKeyMessage(std::string_view key) {
  return "No value associated with key \"" + std::string(key) + "\".";
}

std::string decoding::typeMismatchMessage(std::string_view expected, const JSONValue& found) {
  return "Expected to decode " + std::string(expected) + " but found " + description(found) +
         " instead.";
}

std::string decoding::invalidCaseMessage(std::string_view typeName) {
  return "Cannot initialize " + std::string(typeName) + " from invalid String value.";
}

std::string decoding::numberDoesNotFitMessage(double number) {
  return "Parsed JSON number <" + swiftDescription(number) + "> does not fit in Int.";
}

void decoding::fail(std::string message) { throw DecodingError(std::move(message)); }

std::string decoding::string(const JSONValue& value) {
  const JSONValue::String* text = value.stringValue();
  // `fail` never returns, so the dereference below is reached only with a non-null pointer; the
  // other readers rely on this too.
  if (text == nullptr) fail(typeMismatchMessage(kStringType, value));
  return std::string(*text);
}

bool decoding::boolean(const JSONValue& value) {
  const bool* flag = value.boolValue();
  if (flag == nullptr) fail(typeMismatchMessage(kBoolType, value));
  return *flag;
}

double decoding::number(const JSONValue& value) {
  const double* number = value.numberValue();
  if (number == nullptr) fail(typeMismatchMessage(kDoubleType, value));
  return *number;
}

std::int64_t decoding::integer(const JSONValue& value) {
  const double* number = value.numberValue();
  if (number == nullptr) fail(typeMismatchMessage(kIntType, value));
  // The two failures stay apart: a string is reported as a type mismatch above, while 1.5 is a
  // number and so gets the does-not-fit message with its value.
  const auto whole = value.integerValue();
  if (!whole) fail(numberDoesNotFitMessage(*number));
  return *whole;
}

// Returns a reference to what `arrayValue()` points at, not a copy, so the caller must keep
// `value` alive while using it. `object` works the same way.
const JSONValue::Array& decoding::array(const JSONValue& value) {
  const JSONValue::Array* elements = value.arrayValue();
  if (elements == nullptr) fail(typeMismatchMessage(kArrayType, value));
  return *elements;
}

const JSONValue::Object& decoding::object(const JSONValue& value) {
  const JSONValue::Object* members = value.objectValue();
  if (members == nullptr) fail(typeMismatchMessage(kObjectType, value));
  return *members;
}

// The type check runs while the reference is being bound, so no `Record` exists for a value that
// is not an object and the lookups need not check again.
decoding::Record::Record(const JSONValue& value) : object_(decoding::object(value)) {}

const JSONValue& decoding::Record::required(std::string_view key) const {
  const auto found = object_.find(key);
  if (found == object_.end()) fail(missingKeyMessage(key));
  return found->second;
}

const JSONValue* decoding::Record::optional(std::string_view key) const {
  const auto found = object_.find(key);
  if (found == object_.end() || found->second.isNull()) return nullptr;
  return &found->second;
}

std::optional<std::string> decoding::Record::optionalString(std::string_view key) const {
  // Only an absent or null member gives none. A member of the wrong type still throws: for {"k":
  // 5}, `optionalString("k")` is a type mismatch.
  return decodeOptional(key, [](const JSONValue& value) { return decoding::string(value); });
}

std::optional<bool> decoding::Record::optionalBoolean(std::string_view key) const {
  return decodeOptional(key, [](const JSONValue& value) { return decoding::boolean(value); });
}

std::optional<double> decoding::Record::optionalNumber(std::string_view key) const {
  return decodeOptional(key, [](const JSONValue& value) { return decoding::number(value); });
}

std::optional<std::int64_t> decoding::Record::optionalInteger(std::string_view key) const {
  return decodeOptional(key, [](const JSONValue& value) { return decoding::integer(value); });
}

decoding::ObjectBuilder& decoding::ObjectBuilder::set(std::string key, JSONValue value) {
  // Records set their fields in declaration order, not key order: the members are put in order
  // once, when the object is built, instead of shifting the later ones on every set.
  object_.appendReadMember(std::move(key)) = std::move(value);
  return *this;
}

decoding::ObjectBuilder& decoding::ObjectBuilder::set(std::string key, std::string_view text) {
  return set(std::move(key), JSONValue::string(text));
}

decoding::ObjectBuilder& decoding::ObjectBuilder::set(std::string key, bool value) {
  return set(std::move(key), JSONValue::boolean(value));
}

decoding::ObjectBuilder& decoding::ObjectBuilder::set(std::string key, double value) {
  return set(std::move(key), JSONValue::number(value));
}

decoding::ObjectBuilder& decoding::ObjectBuilder::set(std::string key, std::int64_t value) {
  // The number is held as a double, which keeps every whole number up to 2^53 in magnitude; 2^53 +
  // 1 becomes 2^53.
  return set(std::move(key), JSONValue::number(static_cast<double>(value)));
}

JSONValue decoding::ObjectBuilder::build() {
  // Must come before the move, since members lie in the order of the `set` calls until now: "b"
  // then "a" leaves as "a", "b".
  object_.sortReadMembers();
  return JSONValue::object(std::move(object_));
}

Date Date::decode(const JSONValue& value) { return Date{decoding::number(value)}; }

std::string description(const Date& date) {
  return "Date(" + swiftDescription(date.timeIntervalSince1970) + ")";
}

std::ostream& operator<<(std::ostream& out, const Date& date) { return out << description(date); }

}  // namespace yorune
