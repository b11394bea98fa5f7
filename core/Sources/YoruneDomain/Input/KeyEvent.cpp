/*
 * Compares keys and renders key events as text; a character key shows only its kind, so what the
 * user typed stays out of the output.
 */
#include "YoruneDomain/Input/KeyEvent.h"

#include <sstream>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

// Payloads a kind does not use hold their defaults when built by the factories, so they compare
// equal.
bool KeyEvent::Key::operator==(const Key& other) const {
  return kind == other.kind && number == other.number && text::canonicallyEqual(text, other.text);
}

std::string description(const KeyEvent& event) {
  std::string result = "KeyEvent(";
  if (event.key.kind == KeyEvent::Key::Kind::function) {
    result += "function(";
    result += std::to_string(event.key.number);
    result += ")";
  } else {
    result += name(event.key.kind);
  }
  result += ", modifiers: ";
  result += std::to_string(event.modifiers.rawValue);
  result += ")";
  return result;
}

std::ostream& operator<<(std::ostream& out, const KeyEvent& event) {
  return out << description(event);
}

std::ostream& operator<<(std::ostream& out, const KeyEvent::Modifiers& modifiers) {
  // Without the cast, the eight-bit value would be streamed as a character instead of a number.
  return out << "Modifiers(rawValue: " << static_cast<unsigned>(modifiers.rawValue) << ")";
}

}  // namespace yorune
