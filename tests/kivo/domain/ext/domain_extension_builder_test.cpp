/*
 * Loads extension text from a temporary file and checks what the builder hands to its applier. The
 * parser's calls are collected into one definition per block, and the definition goes to the
 * applier when the block ends. The recording applier turns it into text lines, while the trace and
 * the error output are captured from stdout and stderr. A failure is kept in the status and holds
 * back the blocks after it, so the order of blocks in a file matters.
 */
#include "kivo/domain/ext/domain_extension_builder.h"
#include "kivo/domain/ext/domain_extension_loader.h"

#include "kivo/foundation/shipped_resources.h"
#include "recording_applier.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Loaded {
  KivoStatus status;
  Lines applied;
  std::string out;
  std::string err;
  std::string path;
};

class DomainExtensionBuilder : public ShippedResources {
protected:
  // The folder is gone when this returns, so the path is kept as text for comparing messages. The
  // applier belongs to the fixture and collects over several loads: a test that loads twice gets
  // the earlier lines again unless it clears them.
  Loaded load(const std::string &text, const std::string &filter = "") {
    kivo_test::TempDir folder;
    Loaded result;
    result.path = folder.write("DOMAIN.EXT", text).string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    loadDomainExtensionFile(result.status, KivoString(filter), KivoString(folder.path().string()),
                            "DOMAIN.EXT", applier);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    result.applied = applier.applied;
    return result;
  }

  kivo_test::RecordingApplier applier;
};

TEST_F(DomainExtensionBuilder, CollectsAClassBlockWithTheLastWrittenFirstAndTracesIt) {
  Loaded result = load("CLASS Report FileSys.File\n"
                       "  CRITERIA \"*.doc\"\n"
                       "  CONSTRUCTOR first %A% %B%\n"
                       "  CONSTRUCTOR second %C%\n"
                       "  REMOVE ATTRIBUTE %Size%\n"
                       "  REMOVE ATTRIBUTE Records\n"
                       "END_CLASS\n");
  EXPECT_TRUE(result.status.isOk()) << result.status.getMessage();
  // The second CONSTRUCTOR is reported as a duplicate and its script name is dropped, but its
  // argument still joins the list. Arguments and removals are put in front as they are read: %A%,
  // %B%, %C% come out as %C%,%B%,%A%, and Size then Records as Records,Size.
  EXPECT_EQ(result.applied, Lines{"subclass Report of FileSys File criteria=*.doc script=first "
                                  "args=%C%,%B%,%A% remove=Records,Size"});
  EXPECT_EQ(result.out, "make_subclass\nadd_subclass_nameReport\nadd_class_nameFileSys.File\n"
                        "add_criteria\"*.doc\"\nadd_script_namefirst\nadd_script_arg%A%\n"
                        "add_script_arg%B%\nadd_script_namesecond\nadd_script_arg%C%\n"
                        "add_remove_attr%Size%\nadd_remove_relnRecords\n");
  EXPECT_EQ(result.err, "second is a duplicate constructor ");
}

TEST_F(DomainExtensionBuilder, CollectsAnExistingClassBlockNewestFirst) {
  Loaded result = load("EXISTING_CLASS Plan.Project\n"
                       "  NARY_RELATIONSHIP Docs FileSys.File %Folder% \"/*.doc\"\n"
                       "  UNARY_RELATIONSHIP Home FileSys.Directory %Folder% \"\"\n"
                       "  ATTRIBUTE Owner whoowns %Folder% %Name%\n"
                       "  SOURCE %Notes%\n"
                       "    ATTRIBUTE Author \"Author:\" \";\"\n"
                       "    ATTRIBUTE Status \"Status:\" # to the line end\n"
                       "  END_SOURCE\n"
                       "  SOURCE %Summary%\n"
                       "    ATTRIBUTE Tag \"Tag:\" \"\"\n"
                       "  END_SOURCE\n"
                       "END_CLASS\n");
  EXPECT_TRUE(result.status.isOk()) << result.status.getMessage();
  // Relationships, sources and the keywords within a source come out newest first, so Home
  // precedes Docs and Status precedes Author. The arguments of a script attribute keep their
  // written order, unlike those of a constructor. A keyword without a second string gets an empty
  // end text. The number after "relationship" is 1 for the unary form and 0 for the n-ary one.
  EXPECT_EQ(result.applied, (Lines{
                                "extension Plan Project",
                                " relationship 1 Home FileSys.Directory %Folder% []",
                                " relationship 0 Docs FileSys.File %Folder% [/*.doc]",
                                " script Owner whoowns %Folder%,%Name%",
                                " source %Summary%",
                                "  keyword Tag [Tag:] []",
                                " source %Notes%",
                                "  keyword Status [Status:] []",
                                "  keyword Author [Author:] [;]",
                            }));
  // The trace is written while parsing, so it shows the relationships in file order.
  EXPECT_EQ(result.out, "enter_reln_name :Docs\nenter_reln_name :Home\n");
}

TEST_F(DomainExtensionBuilder, KeepsTheFirstFailureAndStopsApplyingTheBlocksAfterIt) {
  applier.failOnClass = "Broken";
  applier.failure = KivoStatus(62, kMsgNotFileSystemDomain, "Plan");
  Loaded result = load("CLASS One FileSys.File\n\nEND_CLASS\n"
                       "CLASS Two Plan.Broken\n\nEND_CLASS\n"
                       "CLASS Three FileSys.File\n\nEND_CLASS\n"
                       "EXISTING_CLASS Plan.Project\n\nEND_CLASS\n");
  // Two is listed because the applier records a block before it fails on it. Three and the
  // existing class after it do not reach the applier, although their syntax is valid.
  EXPECT_EQ(result.applied, (Lines{"subclass One of FileSys File criteria= script= args= remove=",
                                   "subclass Two of Plan Broken criteria= script= args= remove="}));
  EXPECT_EQ(result.status.getCode(), 62);
  EXPECT_EQ(result.status.getMessage(),
            "The domain extension file " + result.path +
                " failed: The domain Plan is not a file-system domain.");
  // The trace stops with the failure too, while the parser reads on.
  EXPECT_EQ(result.out.find("add_subclass_nameThree"), std::string::npos);
}

TEST_F(DomainExtensionBuilder, ASyntaxErrorReplacesAnEarlierFailure) {
  applier.failOnClass = "Broken";
  applier.failure = KivoStatus(62, kMsgNotFileSystemDomain, "Plan");
  Loaded result = load("CLASS Two Plan.Broken\n\nEND_CLASS\n"
                       "CLASS Three FileSys.File\nEND_CLASS\n");
  EXPECT_EQ(result.status.getCode(), 62);
  EXPECT_EQ(result.status.getMessage(),
            "The domain extension file " + result.path + " failed: syntax error on line 5.");
  EXPECT_EQ(result.err, "syntax error Line number : 5\n");
}

TEST_F(DomainExtensionBuilder, RejectsAClassNameWithoutItsDomain) {
  struct Case {
    std::string name;
    bool qualified;
  };
  // The accepted names have a dot at the second character or later and are at least three
  // characters long. "Plan." passes with nothing behind its dot, while "P." is too short and
  // ".Project" has its dot in front.
  const std::vector<Case> cases = {
      {"Plan.Project", true}, {"P.x", true},       {"Plan.", true}, {"..x", true},
      {"Project", false},     {".Project", false}, {"P.", false},
  };
  for (const Case &c : cases) {
    // The lines of the previous row would otherwise count towards this row's size.
    applier.applied.clear();
    Loaded result = load("EXISTING_CLASS " + c.name + "\n\nEND_CLASS\n");
    EXPECT_EQ(result.status.isOk(), c.qualified) << c.name;
    EXPECT_EQ(result.applied.size(), c.qualified ? 1u : 0u) << c.name;
    if (!c.qualified) {
      EXPECT_EQ(result.err, "Token name " + c.name + " not in the form DOMAINNAME.CLASSNAME\n");
      EXPECT_EQ(result.status.getMessage(), "The domain extension file " + result.path +
                                                " failed: " + c.name +
                                                " is not in the form DOMAINNAME.CLASSNAME.");
    }
  }
}

TEST_F(DomainExtensionBuilder, AFilteredLoadAppliesOnlyTheBlocksOfThatDomainAsSpelled) {
  Loaded result = load("CLASS A FileSys.File\n\nEND_CLASS\n"
                       "EXISTING_CLASS Plan.Project\n\nEND_CLASS\n"
                       "EXISTING_CLASS plan.Project\n\nEND_CLASS\n"
                       "EXISTING_CLASS PLAN.Task\n\nEND_CLASS\n"
                       "EXISTING_CLASS Plan.Task\n\nEND_CLASS\n",
                       "Plan");
  // Blocks of other domains are passed over without an error. The first block counts as FileSys,
  // the domain of its base class, and "plan" and "PLAN" do not match because case matters.
  EXPECT_TRUE(result.status.isOk());
  EXPECT_EQ(result.applied, (Lines{"extension Plan Project", "extension Plan Task"}));
}

} // namespace
