#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/WebAddress.h"

namespace yorune {
namespace {

TEST(WebAddress, AcceptsStrictAbsoluteAddresses) {
  struct Case {
    std::string text;
    const char* scheme;
    const char* host;
  };
  const Case cases[] = {
      {"https://example.com", "https", "example.com"},
      {"HTTPS://Example.COM/", "HTTPS", "Example.COM"},
      {"http://example.com:8080/a/b?q=1&r=%E3%81%82#top", "http", "example.com"},
      {"https://user:pass@example.com/", "https", "example.com"},
      {"https://192.168.0.1/", "https", "192.168.0.1"},
      {"https://999.1.1.1/", "https", "999.1.1.1"},  // not IPv4, but a registered name
      {"https://[::1]:443/", "https", "[::1]"},
      {"https://[2001:db8::8a2e:370:7334]", "https", "[2001:db8::8a2e:370:7334]"},
      {"https://[::ffff:192.0.2.1]/", "https", "[::ffff:192.0.2.1]"},
      {"https://[1:2:3:4:5:6:7:8]", "https", "[1:2:3:4:5:6:7:8]"},
      {"https://[v1.fe80::a+en1]", "https", "[v1.fe80::a+en1]"},
      {"https://h:", "https", "h"},
      {"https://h?", "https", "h"},
      {"https://h#", "https", "h"},
      {"https://h/?a=/b?c#d/e?f", "https", "h"},
      {"https://h/a:b@c;d=e!$&'()*+,~", "https", "h"},
      {"ftp://h", "ftp", "h"},
      {"a+b-c.d://h", "a+b-c.d", "h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readWebAddress(c.text), (WebAddress{c.scheme, c.host}));
  }
}

TEST(WebAddress, RefusesEverythingElse) {
  const std::string refused[] = {
      "",
      "javascript:x",
      "javascript://x%0Aalert(1)\n",
      "file:///x",
      "https:foo",
      "https:///x",
      "https://",
      "https://:80/",
      "https://user@/",
      "https://user@:80",
      "//example.com",
      "1https://h",
      "ht tp://h",
      "https://exa mple.com",
      "https://h/a b",
      "https://h/\t",
      "https://h/a%2",
      "https://h/a%zz",
      "https://h/%",
      "https://h/ü",
      "https://ü.com",
      "https://h/\x7f",
      std::string("https://h/\0", 11),
      "https://h:8a",
      "https://h:80:80",
      "https://a@b@c",
      "https://[::1",
      "https://[::1]x",
      "https://[1:2:3:4:5:6:7:8:9]",
      "https://[1:2:3:4:5:6:7]",
      "https://[1::2::3]",
      "https://[12345::]",
      "https://[::1.2.3]",
      "https://[::01.2.3.4]",
      "https://[fe80::1%25en0]",
      "https://[v.x]",
      "https://h/#a#b",
      "https://h/[x]",
      "https://h/\"",
      "https://h/<x>",
      "https://h\\x",
      "https://h/a^b",
      "https://h/`",
      "https://h/{x}",
      "https://h/|",
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readWebAddress(text), std::nullopt);
  }
}

}  // namespace
}  // namespace yorune
