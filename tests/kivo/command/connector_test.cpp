// OPEN commands: stored forms, setting references, and evaluation to real folder objects.
#include "kivo/command/connector.h"

#include "filesys_commands_fixture.h"
#include "kivo/command/repository_services.h"
#include "kivo/domain/current_document.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "support/folder_domain.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kivo_test::FileSysCommands;
using kivo_test::ScopedEnv;

// Adds nothing to FileSysCommands; TEST_F takes the suite name from the fixture class, so the name
// alone groups these tests.
class ConnectorForms : public FileSysCommands {};

TEST_F(ConnectorForms, DecodeAndEncode) {
  kivo_test::FolderDomain::instance();
  // In an argument, ^ introduces an operand, such as ^S for a text constant or ^A for an
  // attribute. A value without it is read by the attribute's type and gains the operand form when
  // written back, so "Filename=abc" returns as "Filename=^Sabc".
  const struct {
    const char *stored;
    const char *encoded; // null: the stored form
    int arguments;
  } cases[] = {
      {"C:Dir:FileSys:Directory:Filename=^Sabc", nullptr, 1},
      {"N:Dir:FileSys:Directory:Filename=^Sabc", nullptr, 1},
      // Plain values are read by the attribute's type and written as operands.
      {"C:Dir:FileSys:Directory:Filename=abc", "C:Dir:FileSys:Directory:Filename=^Sabc", 1},
      {"C:Dir:FileSys:Directory:Filename=", "C:Dir:FileSys:Directory:Filename=^S", 1},
      {"C:Dir:FileSys:Directory:Filename=^Adoc:FileSys:File::FullName", nullptr, 1},
      // A class without constructor arguments reads nothing after the head.
      {"C:F:TestFiles:File:whatever, is here", "C:F:TestFiles:File:", 0},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const Connector open(status, c.stored);
    ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
    EXPECT_EQ(open.getArguments().Length(), static_cast<std::uint32_t>(c.arguments));
    EXPECT_EQ(open.isKindN(), c.stored[0] == 'N');
    EXPECT_EQ(open.encode(status).str(), c.encoded ? c.encoded : c.stored);
    EXPECT_TRUE(status.isOk()) << c.stored;
  }
  KivoStatus status;
  const Connector open(status, "C:Dir:FileSys:Directory:Filename=^Sabc");
  EXPECT_EQ(open.getConstructionMode(), 1);
  // A constant is known without any binding, whereas the ^A form below takes its value from the
  // object bound as "doc" and therefore counts as computed.
  EXPECT_FALSE(open.hasComputedArguments());
  const Connector computed(status, "C:Dir:FileSys:Directory:Filename=^Adoc:FileSys:File::FullName");
  EXPECT_TRUE(computed.hasComputedArguments());
}

TEST_F(ConnectorForms, Failures) {
  // Kept as strings for the whole test, because the table stores just their c_str() pointers.
  const std::string cutShort = loadString(kMsgCommandHeadIncomplete).str();
  const std::string nameEmpty = loadString(kMsgArgumentNameEmpty).str();
  const std::string noColour = "The class Directory has no argument named \"Colour\". kivo "
                               "schema FileSys Directory lists its constructor arguments.";
  const struct {
    const char *stored;
    int code;
    // A null tag skips the message check, leaving the code 63 as the whole expectation for a class
    // that is not found.
    const char *tag; // null: the lookup's message
  } cases[] = {
      {"C:Dir:FileSys", 35, cutShort.c_str()},
      {"C:Dir:FileSys:Nothing:Filename=a", 63, nullptr},
      {"C:Dir:FileSys:Directory:", 35, "Assignment"},
      {"C:Dir:FileSys:Directory:Filename", 35, "Assignment"},
      {"C:Dir:FileSys:Directory:Colour=a", 35, noColour.c_str()},
      {"C:Dir:FileSys:Directory:=a", 35, nameEmpty.c_str()},
      {"C:Dir:FileSys:Directory:Nothing.Filename=a", 35, "Assignment"},
      {"C:Dir:FileSys:Directory:Filename=a,Filename", 35, "Assignment"},
      {"C:Dir:FileSys:Directory:Filename=^Q", 35, "GeneralPrimary"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const Connector open(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.tag) {
      EXPECT_EQ(status.getMessage().str(), c.tag) << c.stored;
    }
  }
  KivoStatus status;
  // With no attributes to choose from, the assignment fails with 49 before its text matters,
  // unlike the unreadable forms above with their 35.
  KivoString text("a=b");
  const Assignment none(status, text, QX_TUnboundedSequence<KivoAttribute>(), KivoClass());
  EXPECT_EQ(status, KivoStatus(49, "Assignment"));
  EXPECT_EQ(Connector().encode(status).str(), "");
  EXPECT_EQ(status, KivoStatus(39, "Connector"));
}

// Expansion handles one reference per call: the second ${KIVO_TEST_PLACE} in a text stays as
// written. A "${" without its closing brace is no reference and passes with status 0, while an
// undefined name leaves the text whole and gives 45.
TEST(ConnectorVariables, FirstReferenceIsReplaced) {
  const ScopedEnv defined("KIVO_TEST_PLACE", "/srv/x");
  const ScopedEnv undefined("KIVO_TEST_NOWHERE", std::nullopt);
  const struct {
    const char *text;
    const char *expanded;
    int code;
  } cases[] = {
      {"${KIVO_TEST_PLACE}/a", "/srv/x/a", 0},
      {"a${KIVO_TEST_PLACE}b${KIVO_TEST_PLACE}", "a/srv/xb${KIVO_TEST_PLACE}", 0},
      {"plain", "plain", 0},
      {"${KIVO_TEST_PLACE", "${KIVO_TEST_PLACE", 0},
      {"${KIVO_TEST_NOWHERE}/a", "${KIVO_TEST_NOWHERE}/a", 45},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    EXPECT_EQ(Connector::expandVariables(c.text, status).str(), c.expanded);
    EXPECT_EQ(status.getCode(), c.code) << c.text;
  }
}

class ConnectorEvaluation : public FileSysCommands {};

TEST_F(ConnectorEvaluation, OpensAFolderThroughASettingReference) {
  const ScopedEnv root("KIVO_TEST_ROOT", folder.path().string());
  KivoStatus status;
  Connector open(status, "C:Dir:FileSys:Directory:Filename=${KIVO_TEST_ROOT}/docs/inner");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(names(open.evaluate(status, bindings, 0)), "inner");
  EXPECT_TRUE(status.isOk()) << status.getMessage();

  // Relies on KIVO_TEST_UNSET being absent from the environment. The missing setting yields no
  // objects, and the status names it.
  Connector unset(status, "C:Dir:FileSys:Directory:Filename=${KIVO_TEST_UNSET}/docs");
  EXPECT_EQ(unset.evaluate(status, bindings, 0).Length(), 0u);
  EXPECT_EQ(status, KivoStatus(45, kMsgSettingNotSet, KivoString("KIVO_TEST_UNSET")));

  // An argument without a value decodes well, so countEmptyArguments() is the way to notice it
  // beforehand; evaluating it gives no object and the status 62.
  Connector empty(status, "C:Dir:FileSys:Directory:Filename=");
  EXPECT_EQ(empty.countEmptyArguments(), 1);
  EXPECT_EQ(empty.evaluate(status, bindings, 0).Length(), 0u);
  EXPECT_EQ(status.getCode(), 62);
}

TEST_F(ConnectorEvaluation, FileArgumentAndArgumentLookup) {
  // A relative file argument is resolved against the folder of the current document. The setting
  // expands to "docs", so "docs/inner" ends up beside Plan.docx, as <folder>/docs/inner.
  setCurrentDocumentName((folder.path() / "Plan.docx").string());
  const ScopedEnv root("KIVO_TEST_SUB", "docs");
  KivoStatus status;
  const Connector open(status, "C:Dir:FileSys:Directory:Filename=${KIVO_TEST_SUB}/inner");
  EXPECT_EQ(open.getFileArgument().str(), (folder.path() / "docs" / "inner").string());
  const KivoAttribute argument = open.getArguments()[0].getAttribute();
  EXPECT_EQ(open.findArgument(status, argument).getAttribute(), argument);
  EXPECT_TRUE(status.isOk());
  // Text is an attribute of File, not an argument of this command, so the lookup fails with 38.
  open.findArgument(status, getFileClass(status).findAttribute("Text", status));
  EXPECT_EQ(status, KivoStatus(38, "Connector"));
  // The document name outlives the test, so it is cleared to keep later tests from resolving paths
  // against this folder. The checks above are EXPECTs, which do not return early and skip this.
  setCurrentDocumentName("");
}

// Records what the command model asks of the repository layer.
class RecordingServices : public KivoRepositoryServices {
public:
  // Notes a call as class name, mode and argument texts, parted by spaces, so that a test can
  // compare it as one string. The status is left untouched, which lets loadSchema() go on as after
  // a success.
  void getRemoteSchemaExtension(const KivoClass &objectClass,
                                const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                int mode, KivoStatus &) override {
    std::string call = objectClass.getName().str() + " " + std::to_string(mode);
    for (std::uint32_t index = 0; index < arguments.Length(); ++index)
      call += " " + arguments[index].getText().str();
    calls.push_back(call);
  }
  std::vector<std::string> calls;
};

TEST_F(ConnectorEvaluation, LoadSchemaAsksTheDomainWithConstantValues) {
  RecordingServices services;
  installRepositoryServices(&services);
  const ScopedEnv root("KIVO_TEST_ROOT", "/data");
  KivoStatus status;
  // The setting has to be expanded before the request is made: the recorded text is "/data/x", not
  // the reference.
  Connector(status, "C:Dir:FileSys:Directory:Filename=${KIVO_TEST_ROOT}/x").loadSchema(status);
  // The value of this argument depends on "doc", which loadSchema() gets no bindings for, so no
  // request is made and the list of calls keeps its single entry.
  Connector(status, "C:Dir:FileSys:Directory:Filename=^Adoc:FileSys:File::FullName")
      .loadSchema(status);
  // The services object is local to this test, so the installed pointer has to be taken back
  // before it goes out of scope.
  installRepositoryServices(nullptr);
  EXPECT_EQ(services.calls, std::vector<std::string>{"Directory 1 /data/x"});
}

} // namespace
