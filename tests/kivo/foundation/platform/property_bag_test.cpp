/*
 * Checks the property bag in both directions: text is parsed into groups and properties, the bag
 * is edited through its operations, and the result is written back as text. Failures arrive as
 * thrown int codes, which the helpers here turn into values to compare, 0 meaning that nothing was
 * thrown. Most checks compare whole texts, since the written form puts groups and properties in a
 * fixed order.
 */
#include "kivo/foundation/platform/property_bag.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using host::com::Bstr;

// The bag's groups and properties, read back through its own operations.
std::string dump(KivoPropertyBag &bag) {
  // toText() has to run before cachedText() is read; the result is copied into a string of its
  // own.
  bag.toText();
  return bag.cachedText();
}

std::string property(const KivoPropertyBag &bag, const char *group, const char *key) {
  Bstr value;
  bag.getProperty(group, key, value);
  return value.utf8();
}

// The int code a parse throws, or 0.
int parseCode(const char *text) {
  // Only int is caught, so an exception of another type passes through and fails the calling test.
  try {
    KivoPropertyBag bag(text);
  } catch (int code) {
    return code;
  }
  return 0;
}

TEST(PropertyBag, ParsesAndWritesParameterStrings) {
  struct Case {
    const char *text;
    const char *written; // the text form of the bag read
  };
  // Properties may be parted by a blank, a comma or nothing, and groups by "|" or nothing; the
  // writer uses one blank and "|". A repeated group ends with the later value, and a bare word
  // writes no group.
  const Case cases[] = {
      {"Default()", "Default()"},
      {"A(x='1' y='2')|B()", "A(x='1' y='2')|B()"},
      {"A(x='1',y='2')B()", "A(x='1' y='2')|B()"},
      {"A(x=12)", "A(x='12')"},
      {"A(x='1')|A(x='2')", "A(x='2')"},
      {"Group", ""},
      {"", ""},
      {"A(p='c:\\\\dir\\\\')", "A(p='c:\\\\dir\\\\')"},
      {"A(p='')", "A(p='')"},
      {"A(q='it\\'s')", "A(q='it\\'s')"},
      {"B(z='1' a='2')|A()", "A()|B(a='2' z='1')"},
      {"A( x= '1')", "A(x='1')"},
      {"A(x='1')  \t\n", "A(x='1')"},
      {"A(x='1'y='2')", "A(x='1' y='2')"},
      {"A(x=007)", "A(x='007')"},
      {"File(Path='c:\\\\x.bmp')|Format(Width='100' Height='50')",
       "File(Path='c:\\\\x.bmp')|Format(Height='50' Width='100')"},
  };
  for (const Case &c : cases) {
    KivoPropertyBag bag(c.text);
    EXPECT_EQ(dump(bag), c.written) << c.text;
    KivoPropertyBag again(bag.cachedText());
    EXPECT_EQ(dump(again), c.written) << "what is written reads back the same: " << c.text;
  }
  // Backslashes are doubled only in the bag's text form; the stored value holds single ones.
  KivoPropertyBag paths("A(p='c:\\\\dir\\\\')");
  EXPECT_EQ(property(paths, "A", "p"), "c:\\dir\\");
  KivoPropertyBag numbers("A(x=12)");
  EXPECT_EQ(property(numbers, "A", "x"), "12");
}

TEST(PropertyBag, RejectsTextsWithTheirCodes) {
  struct Case {
    const char *text;
    int code;
  };
  // Code 2 is seen where the text runs out or a character belongs to no token, as in "A(x=" and
  // "A(x-1)"; code 3 where a readable token stands in the wrong place, as in "=A()".
  const Case cases[] = {
      {"A(x='1', y='2')", 3}, // a blank after "," is not expected
      {"A(x=ab)", 3},
      {" A()", 3},
      {"A() |B()", 3},
      {"A(x='1'", 2},
      {"A(x=", 2},
      {"A(x='1')'", 2},
      {"A(x='1')=", 3},
      {"=A()", 3},
      {"'v'", 3},
      {"A(x)", 3},
      {"A(x ='1')", 3},
      {"A(x== '1')", 3},
      {"A((", 2},
      {"A(x='1\\", 2},
      // Characters of no token end the reading instead of stopping it forever.
      {"A(x-1)", 2},
      {"-", 2},
      {"A(x='1')\xE9", 2},
      {"\x80", 2},
  };
  for (const Case &c : cases)
    EXPECT_EQ(parseCode(c.text), c.code) << c.text;
}

TEST(PropertyBag, GroupAndPropertyOperations) {
  KivoPropertyBag bag;
  EXPECT_EQ(dump(bag), "");
  const auto code = [](auto operation) {
    try {
      operation();
    } catch (int thrown) {
      return thrown;
    }
    return 0;
  };
  const Bstr one(u"1");
  const Bstr two(u"2");

  EXPECT_EQ(code([&] { bag.setProperty("k", one.get()); }), 1) << "no current group";
  EXPECT_EQ(code([&] { bag.hasProperty("k"); }), 1);
  // The flag decides whether the new group becomes current. File does, so Path lands there;
  // Format, added with false, does not, which is why the one-key replaceProperty("Path", ...)
  // below still finds its key.
  bag.addGroup("File", true);
  EXPECT_EQ(code([&] { bag.addGroup("File", false); }), 1);
  bag.setProperty("Path", one.get());
  EXPECT_EQ(code([&] { bag.setProperty("Path", two.get()); }), 1);
  EXPECT_TRUE(bag.hasProperty("Path"));

  bag.addGroup("Format", false);
  EXPECT_FALSE(bag.hasProperty("Width"));
  bag.setProperty("Format", "Width", two.get());
  bag.setProperty("Format", "Empty", nullptr);
  EXPECT_EQ(code([&] { bag.setProperty("Missing", "Width", two.get()); }), 1);
  // setProperty only creates and replaceProperty only changes: an existing key fails the first
  // with 1, a missing key or group the second.
  bag.replaceProperty("Format", "Width", one.get());
  EXPECT_EQ(code([&] { bag.replaceProperty("Format", "Height", one.get()); }), 1);
  EXPECT_EQ(code([&] { bag.replaceProperty("Nope", "Width", one.get()); }), 1);
  bag.replaceProperty("Path", two.get());
  EXPECT_EQ(code([&] { bag.replaceProperty("Other", two.get()); }), 1);

  EXPECT_EQ(code([&] { bag.selectGroup("Nope"); }), 1);
  bag.selectGroup("Format");
  Bstr value;
  bag.getProperty("Width", value);
  EXPECT_EQ(value, std::u16string_view(u"1"));
  // With Format current, the one-key form does not look into File, although Path exists there.
  EXPECT_EQ(code([&] { bag.getProperty("Path", value); }), 1);
  EXPECT_EQ(code([&] { bag.getProperty("Nope", "Path", value); }), 1);
  EXPECT_TRUE(bag.hasGroup("File"));
  EXPECT_FALSE(bag.hasGroup("file")) << "names compare byte for byte";
  // Asking about a missing group by name answers false, whereas the one-key form without a current
  // group threw 1 above.
  EXPECT_FALSE(bag.hasProperty("Nope", "Width"));
  EXPECT_TRUE(bag.hasProperty("File", "Path"));

  // The null value given to Empty is written as an empty text.
  EXPECT_EQ(bag.toText(), std::u16string_view(u"File(Path='2')|Format(Empty='' Width='1')"));
  EXPECT_STREQ(bag.cachedText(), "File(Path='2')|Format(Empty='' Width='1')");
}

TEST(PropertyBag, ValuesTravelAsComTextInTheProcessCodePage) {
  KivoPropertyBag bag(Bstr(u"Pic(Name='caf\u00e9 \u65e5')").get());
  EXPECT_EQ(property(bag, "Pic", "Name"), "caf\u00e9 \u65e5");
  EXPECT_EQ(bag.toText(), std::u16string_view(u"Pic(Name='caf\u00e9 \u65e5')"));

  // The cast picks the BSTR constructor; a null one reads as an empty bag.
  KivoPropertyBag none(static_cast<host::com::BSTR>(nullptr));
  EXPECT_EQ(dump(none), "");
}

} // namespace
