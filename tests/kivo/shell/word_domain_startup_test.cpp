// Start-up registers the Word domain through its hook before it reads DOMAIN.EXT, so that site
// extensions of the Word domain's classes load at every start-up.
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/domains/word/word_file.h"
#include "kivo/shell/startup_environment.h"
#include "kivo/shell/startup_hooks.h"
#include "shell_fixture.h"

namespace kivo_test {
namespace {

class WordDomainStartup : public ShellTest {
protected:
  void TearDown() override {
    // Domains live in a registry shared by the process, so they are removed before the base class
    // frees the resource library and the next test begins.
    KivoDomainRegistry::instance().deleteAll();
    ShellTest::TearDown();
  }
};

TEST_F(WordDomainStartup, TheWordDomainIsThereForTheSchemaFilesAndDomainExt) {
  // Extends the existing class with an attribute cut out of the file's simple name: the text
  // between ".v" and the next ".". For "Plan.v2.docx" that is "2", the value checked at the end.
  folder_.write("home/domains/DOMAIN.EXT", "EXISTING_CLASS Word.WordFile\n"
                                           "  SOURCE %SimpleName%\n"
                                           "    ATTRIBUTE Version \".v\" \".\"\n"
                                           "  END_SOURCE\n"
                                           "END_CLASS\n");
  bool registeredBeforeSchemas = false;
  // Held by value: the wrapper installed next calls the original through it, where a reference to
  // the hook would make it call itself.
  const auto loadSchemas = startupHooks().loadDomainSchemas;
  startupHooks().loadDomainSchemas = [&](QX_TUnboundedSequence<KivoStatus> &statuses) {
    KivoStatus found;
    KivoWordDomain::getWordDomain(found);
    // Noted at the moment the schema loading begins, since a look after loadDomains could not tell
    // which came first.
    registeredBeforeSchemas = found.isOk();
    loadSchemas(statuses);
  };
  KivoStatus status;
  loadDomains(status);
  // This fixture's TearDown does not reset hooks, and the wrapper refers to locals of this test,
  // so it is taken out here.
  installStartupHooks(startupHooks());
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(registeredBeforeSchemas);
  EXPECT_TRUE(shownMessageIds().empty());

  const KivoClass wordFile = KivoWordDomain::getWordClass("WordFile");
  const KivoAttribute &version = wordFile.findAttribute(KivoString("Version"), status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  const std::string path = folder_.write("Plan.v2.docx", "x").string();
  // The first constructor attribute of the class takes the file's path.
  arguments.Append(KivoAttributeValue(wordFile.getConstructorAttributes()[0], KivoString(path)));
  KivoStatus made;
  const KivoObject plan = constructWordFile(made, arguments);
  EXPECT_TRUE(made.isOk()) << made.getMessage();
  ASSERT_FALSE(plan.isUndefined());
  // Reads the value through the attribute that came from DOMAIN.EXT, so the extension is shown to
  // work on a real object and not just to load.
  EXPECT_EQ(plan.getAttributeValue(version, status).getText(), "2");
}

} // namespace
} // namespace kivo_test
