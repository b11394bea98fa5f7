/*
 * Checks the decoding helpers that read typed values out of parsed JSON, and the builder that
 * writes objects back. Strict readers throw a DecodingError whose exact message is compared
 * through failsDecoding; tolerant ones fall back to a default or skip an element. Readers are
 * passed as callables, so a list, a map or a record member can reuse the same enumeration reader.
 * A Record only refers to its JSONValue, which is why the tests keep that value in a named
 * variable.
 */
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/Date.h"
#include "YoruneDomain/Support/Decoding.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

enum class Fruit { apple, orangeJuice };
// The names must stand in the order of the enumerators: "orangeJuice" at index 1 belongs to
// Fruit::orangeJuice.
constexpr std::array<std::string_view, 2> caseNames(Fruit) { return {"apple", "orangeJuice"}; }

JSONValue json(std::string_view text) { return JSONValue::parse(text); }

TEST(Decoding, TypedAccessNamesTheExpectedTypeAndWhatWasFound) {
  struct Case {
    std::string_view json;
    std::function<void(const JSONValue&)> read;
    std::string_view message;
  };
  // The messages describe what was found by kind and size, such as string(length: 3), without
  // quoting a string's content; a number that does not fit is shown. 9223372036854775808 is 2^63,
  // one more than a signed 64-bit integer can hold.
  const Case cases[] = {
      {"1", [](const JSONValue& v) { decoding::string(v); },
       "Expected to decode String but found number instead."},
      {R"("yes")", [](const JSONValue& v) { decoding::boolean(v); },
       "Expected to decode Bool but found string(length: 3) instead."},
      {"true", [](const JSONValue& v) { decoding::number(v); },
       "Expected to decode Double but found bool instead."},
      {"null", [](const JSONValue& v) { decoding::integer(v); },
       "Expected to decode Int but found null instead."},
      {"1.5", [](const JSONValue& v) { decoding::integer(v); },
       "Parsed JSON number <1.5> does not fit in Int."},
      {"9223372036854775808", [](const JSONValue& v) { decoding::integer(v); },
       "Parsed JSON number <9.223372036854776e+18> does not fit in Int."},
      {"{}", [](const JSONValue& v) { decoding::array(v); },
       "Expected to decode Array<Any> but found object(0) instead."},
      {"[1, 2]", [](const JSONValue& v) { decoding::object(v); },
       "Expected to decode Dictionary<String, Any> but found array(2) instead."},
      {R"("Apple")", [](const JSONValue& v) { decoding::enumeration<Fruit>(v, "Fruit"); },
       "Cannot initialize Fruit from invalid String value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const JSONValue value = json(c.json);
    // The reader returns void, so the comma expression gives the lambda a value. Getting as far as
    // the 0 means that nothing was thrown, and the assertion fails.
    EXPECT_TRUE(test::failsDecoding([&] { return (c.read(value), 0); }, c.message));
  }
  // -(2^53 + 1) has no exact double and rounds to -2^53, so integers beyond that size can lose
  // their last digit. Below it, "3.0" is accepted because the value counts and not the spelling.
  EXPECT_EQ(decoding::integer(json("-9007199254740993")), -9007199254740992);
  EXPECT_EQ(decoding::integer(json("3.0")), 3);
  EXPECT_EQ(decoding::enumeration<Fruit>(json(R"("orangeJuice")"), "Fruit"), Fruit::orangeJuice);
}

TEST(Decoding, RecordsReadRequiredAndOptionalMembers) {
  const JSONValue value = json(R"({"name": "a", "count": 2, "gone": null, "extra": [1]})");
  const decoding::Record record(value);
  EXPECT_EQ(record.string("name"), "a");
  EXPECT_EQ(record.integer("count"), 2);
  EXPECT_EQ(record.optionalInteger("count"), 2);
  // For an optional member null means the same as absent. A required member tells them apart:
  // absent is a missing key, while null is a value of the wrong type.
  EXPECT_EQ(record.optionalString("gone"), std::nullopt);
  EXPECT_EQ(record.optionalString("absent"), std::nullopt);
  EXPECT_EQ(record.optionalEnumeration<Fruit>("absent", "Fruit"), std::nullopt);
  EXPECT_TRUE(test::failsDecoding([&] { return record.string("absent"); },
                                  R"(No value associated with key "absent".)"));
  EXPECT_TRUE(test::failsDecoding([&] { return record.string("gone"); },
                                  "Expected to decode String but found null instead."));
  // An optional member that is present must still have the right type.
  EXPECT_TRUE(test::failsDecoding([&] { return record.optionalBoolean("name"); },
                                  "Expected to decode Bool but found string(length: 1) instead."));
  // The value is named because a Record cannot be made from a temporary. Constructing one over
  // something that is not an object already throws, before a member is read.
  const JSONValue text = JSONValue::string("x");
  EXPECT_TRUE(test::failsDecoding([&] { return decoding::Record(text); },
                                  "Expected to decode Dictionary<String, Any> but found "
                                  "string(length: 1) instead."));
}

// A record refers to its value, so none is made of a temporary one.
static_assert(std::is_constructible_v<decoding::Record, const JSONValue&> &&
              !std::is_constructible_v<decoding::Record, JSONValue> &&
              !std::is_constructible_v<decoding::Record, const JSONValue>);

TEST(Decoding, TolerantMembersKeepTheirDefaultWhenAbsentNullOrUnreadable) {
  const JSONValue value = json(R"({"on": false, "gone": null, "wrong": 1, "fruit": ["apple"]})");
  const decoding::Record record(value);
  const auto boolean = [](const JSONValue& v) { return decoding::boolean(v); };
  // The default is the opposite of the stored value, so the result shows that a readable member
  // wins over it.
  EXPECT_FALSE(record.tolerant("on", true, boolean));
  EXPECT_TRUE(record.tolerant("gone", true, boolean));
  EXPECT_TRUE(record.tolerant("wrong", true, boolean));
  EXPECT_TRUE(record.tolerant("absent", true, boolean));
  // The reader passed to tolerant is strict, so one bad element would make the whole member fall
  // back to its default instead of being skipped.
  const auto fruit = [](const JSONValue& v) {
    return decoding::list(
        v, [](const JSONValue& e) { return decoding::enumeration<Fruit>(e, "Fruit"); });
  };
  EXPECT_EQ(record.tolerant("fruit", std::vector<Fruit>{}, fruit),
            std::vector<Fruit>{Fruit::apple});
  EXPECT_EQ(record.tolerant("wrong", std::vector<Fruit>{Fruit::orangeJuice}, fruit),
            std::vector<Fruit>{Fruit::orangeJuice});
}

TEST(Decoding, ListsReadWholeOrElementByElement) {
  const JSONValue value = json(R"(["apple", 1, "orangeJuice", "pear"])");
  const auto fruit = [](const JSONValue& element) {
    return decoding::enumeration<Fruit>(element, "Fruit");
  };
  // The number and the unknown name are dropped, and the rest keep their order.
  EXPECT_EQ(decoding::tolerantList(value, fruit),
            (std::vector<Fruit>{Fruit::apple, Fruit::orangeJuice}));
  // The strict list stops at the first bad element, so the message is about the number at index 1
  // and not about "pear".
  EXPECT_TRUE(test::failsDecoding([&] { return decoding::list(value, fruit); },
                                  "Expected to decode String but found number instead."));
  // Tolerance covers the elements, not the container: a value that is not an array still throws.
  EXPECT_TRUE(test::failsDecoding([&] { return decoding::tolerantList(json("{}"), fruit); },
                                  "Expected to decode Array<Any> but found object(0) instead."));
  // attempt turns the decoding failure into nullopt for callers that do not need the message.
  EXPECT_EQ(decoding::attempt([&] { return decoding::list(value, fruit); }), std::nullopt);
}

TEST(Decoding, MapsReadEveryMemberUnderItsKey) {
  using Map = std::map<std::string, Fruit>;
  const auto fruit = [](const JSONValue& v) { return decoding::enumeration<Fruit>(v, "Fruit"); };
  EXPECT_EQ(decoding::map<Map>(json(R"({"b": "apple", "a": "orangeJuice"})"), fruit),
            (Map{{"a", Fruit::orangeJuice}, {"b", Fruit::apple}}));
  // One unreadable member fails the whole map; the readable "a" is not returned on its own.
  EXPECT_TRUE(test::failsDecoding(
      [&] { return decoding::map<Map>(json(R"({"a": "apple", "b": "pear"})"), fruit); },
      "Cannot initialize Fruit from invalid String value."));
  EXPECT_TRUE(test::failsDecoding([&] { return decoding::map<Map>(json("[]"), fruit); },
                                  "Expected to decode Dictionary<String, Any> but found array(0) "
                                  "instead."));
}

TEST(Decoding, BuiltObjectsReadBackAndWriteSortedKeys) {
  // Setting "count" twice keeps the later 8, and setIfPresent with an empty optional writes no
  // member at all, not a null. The keys come out sorted whatever the order of the calls.
  JSONValue encoded = decoding::ObjectBuilder()
                          .set("zeta", true)
                          .set("alpha", Fruit::orangeJuice)
                          .set("count", std::int64_t{7})
                          .setIfPresent("missing", std::optional<std::string>())
                          .set("date", Date{12.5}.encode())
                          .set("count", std::int64_t{8})
                          .build();
  EXPECT_EQ(encoded.compactText(), R"({"alpha":"orangeJuice","count":8,"date":12.5,"zeta":true})");
  const decoding::Record record(encoded);
  EXPECT_EQ(record.enumeration<Fruit>("alpha", "Fruit"), Fruit::orangeJuice);
  // A date is stored as a plain number, here 12.5, and Date::decode serves directly as the
  // member's reader.
  EXPECT_EQ(record.decode("date", Date::decode), Date{12.5});
  EXPECT_FALSE(record.contains("missing"));
  EXPECT_LT(Date::distantPast(), Date{});
}

}  // namespace
}  // namespace yorune
