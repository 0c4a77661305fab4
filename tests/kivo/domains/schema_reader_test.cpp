// Schema files read into remote domains: the shipped Shop schema, the corners of the grammar,
// and bad files with their exact statuses and log lines.
#include "domain_home_fixture.h"
#include "support/test_paths.h"

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/domains/remote_domain.h"
#include "kivo/domains/remote_schema_reader.h"
#include "kivo/foundation/messages.h"

#include <gtest/gtest.h>

namespace kivo_test {
namespace {

// The tests call the reader directly, without the loader that start-up uses. What a read defines
// is registered by name and outlives the reader, so results are looked up through KivoDomain
// afterwards.
class SchemaReaderTest : public DomainHomeTest {
protected:
  // Reads the text as a schema file; answers the log.
  std::string read(const std::string &text, KivoStatus &status) {
    // The same file name serves each call, so a later text takes the place of the former. The
    // domain made from the former text stays registered, though, and must be removed before its
    // name can be defined again.
    const std::string path = writeDomainFile("Test.dom", text);
    RemoteSchemaReader reader;
    return stderrOf([&] { reader.readSchemaFile(status, KivoString(path), 0); });
  }

  // The lookup has a status of its own, so the caller's status keeps what the read left in it. A
  // miss is recorded with EXPECT because ASSERT cannot be used in a function that returns a value.
  static KivoClass classOf(const char *domain, const char *name) {
    KivoStatus status;
    const KivoClass found = KivoDomain(domain, status).getClass(name, status);
    EXPECT_TRUE(status.isOk()) << domain << "." << name << ": " << status.getMessage();
    return found;
  }

  // Name and type number are joined to let one comparison check names, types and order together: a
  // string attribute Order gives "Order:2", a filename ends in 3 and a boolean in 0.
  static std::vector<std::string> names(const QX_TUnboundedSequence<KivoAttribute> &list) {
    std::vector<std::string> result;
    for (std::uint32_t index = 0; index < list.Length(); ++index)
      result.push_back(list[index].getName().str() + ":" + std::to_string(list[index].getType()));
    return result;
  }
};

TEST_F(SchemaReaderTest, TheShopSchemaDefinesItsClassesMembersAndRelationships) {
  KivoStatus status;
  RemoteSchemaReader reader;
  const std::string log = stderrOf([&] {
    reader.readSchemaFile(status, KivoString(std::string(KIVO_BUILD_HOME_DOMAINS) + "/Shop.dom"),
                          0);
  });
  ASSERT_TRUE(status.isOk()) << status.getMessage() << log;
  EXPECT_EQ(log, "");
  const KivoDomain shop("Shop", status);
  // This has to stop the test on failure, since the cast on the next line is valid for a remote
  // domain alone.
  ASSERT_TRUE(shop.isRemote());
  EXPECT_EQ(static_cast<KivoRemoteDomain *>(shop.getBody())->getSecondWord(), KivoString("sample"));
  EXPECT_EQ(shop.getClasses().Length(), 6u);

  const KivoClass store = classOf("Shop", "Store");
  EXPECT_TRUE(store.isConnector());
  // Where the attributes land depends on the keyword before them: those after connector come from
  // getConstructorAttributes, those after constructor from getConstructAttributes. A connector
  // class such as Store therefore has the second list empty.
  EXPECT_EQ(names(store.getConstructorAttributes()), std::vector<std::string>{"Database:3"});
  EXPECT_TRUE(store.getConstructAttributes().IsEmpty());
  const KivoRelationship &catalogue =
      store.findRelationship("Catalogue", status, KivoRelationshipList::Nary);
  ASSERT_TRUE(status.isOk());
  // Catalogue is an alias, and the relationship found through it answers with its primary name,
  // Parts.
  EXPECT_EQ(catalogue.getName(), KivoString("Parts"));
  EXPECT_EQ(catalogue.getTargetClass(), classOf("Shop", "Part"));

  const KivoClass line = classOf("Shop", "OrderLine");
  EXPECT_FALSE(line.isConnector());
  // The order matters as well as the names: a key of two parts is given as Order first, then Line.
  EXPECT_EQ(names(line.getConstructAttributes()), (std::vector<std::string>{"Order:2", "Line:2"}));
  const KivoAttribute &date = classOf("Shop", "Order").findAttribute("Date", status);
  EXPECT_EQ(date.getName(), KivoString("Placed"));
  // A relationship may name a class defined later in the file.
  EXPECT_EQ(line.findRelationship("Part", status, KivoRelationshipList::Unary).getTargetClass(),
            classOf("Shop", "Part"));

  const KivoClass assembly = classOf("Shop", "Assembly");
  EXPECT_TRUE(assembly.isKindOf(classOf("Shop", "Part")));
  EXPECT_EQ(assembly.findAttribute("Picture", status).getType(), GRAPHIC);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(assembly.findAttribute("PartCount", status).getType(), STRING);
}

TEST_F(SchemaReaderTest, WordsFollowTheirOwnRules) {
  KivoStatus status;
  const std::string log = read("# a comment line\n"
                               "\n"
                               "domain Odd a.b.c\n"
                               "class* Thing graphic connector\n"
                               "  string string  filename Name*\n"
                               "    # not a comment: the number sign is not first\n"
                               "constructor2 boolean Flag\n"
                               "selector Ref Odd.Thing\n"
                               "end_class\n",
                               status);
  // The words of the indented comment are read as words.
  EXPECT_EQ(status.getCode(), 62) << log;
  EXPECT_EQ(log, "line 6: Parse Error: expected a primitive type, saw #\nToken kind was 10\n");

  KivoStatus second;
  // The failed read has left Odd registered. Without this, the next domain line would meet a name
  // already taken and stop with status 48, as the last of the bad files does.
  deleteAllDomains();
  // The same schema without the indented comment, and with a persistent_id of type filename, which
  // is accepted here, whereas the type number is refused among the bad files below.
  const std::string good = read("domain Odd a.b.c\n"
                                "class* Thing graphic connector\n"
                                "  string string  filename Name*\n"
                                "constructor2 boolean Flag\n"
                                "persistent_id filename\n"
                                "selector Ref Odd.Thing\n"
                                "end_class\n",
                                second);
  ASSERT_TRUE(second.isOk()) << second.getMessage() << good;
  KivoStatus lookup;
  const KivoDomain odd("Odd", lookup);
  EXPECT_EQ(static_cast<KivoRemoteDomain *>(odd.getBody())->getSecondWord(), KivoString("a.b.c"));
  // "class*" is the keyword; type words serve as names and aliases; "Name*" is the name Name.
  const KivoClass thing = classOf("Odd", "graphic");
  EXPECT_EQ(thing.getName(), KivoString("Thing"));
  EXPECT_EQ(names(thing.getConstructorAttributes()),
            (std::vector<std::string>{"string:2", "Name:3"}));
  // Attributes after constructor2 form a list of their own and do not mix with those of the
  // connector.
  EXPECT_EQ(names(thing.getSecondConstructAttributes()), std::vector<std::string>{"Flag:0"});
  EXPECT_EQ(thing.getImageFlag(), 1);
}

TEST_F(SchemaReaderTest, LinesOfAnyLengthAreRead) {
  KivoStatus status;
  // One line holds a single word of 200000 characters and another a gap of 5000 spaces, so neither
  // a long word nor long white space may be cut or split by the reading of lines.
  const std::string longName(200000, 'n');
  const std::string log = read("domain Long x\nclass C constructor string " + longName +
                                   "\nselector " + std::string(5000, ' ') + "V string\nend_class\n",
                               status);
  ASSERT_TRUE(status.isOk()) << log;
  // The full length shows that the name was kept whole, not merely that the read went through.
  EXPECT_EQ(classOf("Long", "C").getConstructAttributes()[0].getName().length(), 200000);
}

TEST_F(SchemaReaderTest, BadFilesStopWithTheirStatusAndLogLines) {
  // The text goes in as a file, and status and log are compared exactly, so a change of wording in
  // a message has to be made here too.
  struct Case {
    const char *text;
    KivoStatus status;
    std::string log;
  };
  // In the log, the token kind belongs to the word seen, not to the one expected: end_class gives
  // 4, selector 9, a plain name 10. Line ends do not end a statement, so in "domain D" the word
  // class is taken as the missing second word and the error falls on C. At the end of the file the
  // last word read is still named, A in this table, but with kind 0. The cases with an empty log
  // have passed the grammar and fail on what the words mean.
  const Case cases[] = {
      {"domain D x\nclass C constructor string\nend_class\n", KivoStatus(62, loadString(40431)),
       "line 3: Parse Error: expected <NAME>, saw end_class\nToken kind was 4\n"},
      {"domain D x\nclass C selector A string\nend_class\n", KivoStatus(62, loadString(40431)),
       "line 2: Parse Error: expected <CLASS>, saw selector\nToken kind was 9\n"},
      {"domain D\nclass C constructor\nend_class\n", KivoStatus(62, loadString(40431)),
       "line 2: Parse Error: expected class, saw C\nToken kind was 10\n"},
      {"domain D x\nclass C constructor string A constructor string B\nend_class\n",
       KivoStatus(62, loadString(40262)), ""},
      {"domain D x\nclass C constructor persistent_id number\nend_class\n",
       KivoStatus(62, loadString(40406)), ""},
      {"domain D x\nclass C <NAME> constructor\nend_class\n", KivoStatus(62, loadString(40431)),
       "line 2: unknown token <NAME>; use domain_name.class_name to denote a class\n"
       "line 2: Parse Error: expected <CLASS>, saw <NAME>\nToken kind was 1\n"},
      {"domain D x\nclass C D.Base* constructor\nend_class\n", KivoStatus(62, loadString(40431)),
       "line 2: Parse Error: expected <CLASS>, saw D.Base*\nToken kind was 12\n"},
      {"domain D x\nclass C constructor string A\n", KivoStatus(62, loadString(40431)),
       "line 2: Parse Error: expected a primitive type, saw A\nToken kind was 0\n"},
      {"domain D x\nclass C connector constructor constructor2 connector\nend_class\n",
       KivoStatus(62, loadString(40431)),
       "line 2: Parse Error: expected selector, saw connector\nToken kind was 6\n"},
      {"domain D x\nclass C constructor\nselector R Nowhere.Thing\nend_class\n",
       KivoStatus(63, "The domain \"Nowhere\" was not found. kivo schema lists the domains."), ""},
      {"domain D x\nclass C constructor\nselector R D.Missing*\nend_class\n",
       KivoStatus(63, "The class Missing does not exist in the domain D. kivo schema D lists its "
                      "classes."),
       ""},
      {"domain Shop again\n", KivoStatus(48, loadString(40215)),
       "Error creating new domain: " + loadString(40215).str() + "\n"},
  };
  // Shop is defined first because the last case, "domain Shop again", needs the name to be taken
  // already.
  KivoStatus shopStatus;
  RemoteSchemaReader shop;
  shop.readSchemaFile(shopStatus, KivoString(std::string(KIVO_BUILD_HOME_DOMAINS) + "/Shop.dom"),
                      0);
  ASSERT_TRUE(shopStatus.isOk());
  for (const Case &test : cases) {
    KivoStatus status;
    const std::string log = read(test.text, status);
    // The case's text is added to the failure message, as nothing else would tell which turn of
    // the loop went wrong.
    EXPECT_EQ(status, test.status) << test.text;
    EXPECT_EQ(log, test.log) << test.text;
    KivoStatus lookup;
    const KivoDomain made("D", lookup);
    // A failed read can leave D behind, and the next case would then stop at its domain line with
    // 48 instead of its own error. The last case makes no D, so the lookup is checked before
    // removing.
    if (lookup.isOk())
      removeDomain(made);
  }
}

TEST_F(SchemaReaderTest, WhatWasDefinedBeforeAFailureStays) {
  KivoStatus status;
  const std::string log = read("domain D x\n"
                               "class A constructor string Key selector Name string\n"
                               "selector Other D.B\nend_class\n"
                               "class B D.Unknown constructor string Key end_class\n"
                               "class C constructor oops\n",
                               status);
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(log, "******* Undefined Class -> [D::Unknown] used as superclass *********\n"
                 "line 6: Parse Error: expected a primitive type, saw oops\nToken kind was 10\n");
  const KivoClass a = classOf("D", "A");
  // A's own attribute is there at once, since attributes are added as their lines are read.
  EXPECT_TRUE(a.findAttribute("Name", status).getName() == KivoString("Name"));
  // Relationships wait for the end of the file, which the read never reached.
  a.findRelationship("Other", status, KivoRelationshipList::Unary);
  EXPECT_TRUE(status.isError());
  EXPECT_TRUE(classOf("D", "B").getSuperclassRelationships().IsEmpty());
}

TEST_F(SchemaReaderTest, AFileThatCannotBeOpenedIsNamed) {
  KivoStatus status;
  RemoteSchemaReader reader;
  const std::string log =
      stderrOf([&] { reader.readSchemaFile(status, "/nonexistent/None.dom", 0); });
  EXPECT_EQ(status, KivoStatus(62, loadString(40443, "/nonexistent/None.dom")));
  EXPECT_EQ(log, "line 0: unable to open /nonexistent/None.dom\n");
}

} // namespace
} // namespace kivo_test
