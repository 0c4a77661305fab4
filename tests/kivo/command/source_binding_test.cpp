/*
 * Checks how a command's head is read from stored text, and how commands are bound to objects and
 * found again by name. Decoding takes the head off the front of the text it is given, so the tests
 * look at what is left as well as at the status. Sources and bindings are values: a copy keeps its
 * own command and object when the original changes. Bindings are pushed on a stack, which
 * findBinding() searches by name and boundObject() searches with a check of the class and the
 * object. The tests share one FolderDomain, which has to exist before a stored head can name it.
 */
#include "kivo/command/source_binding.h"

#include "command_fixtures.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using kivo_test::folderBinding;
using kivo_test::FolderDomain;
using kivo_test::PlainSource;

// One row of the decoding test: the kind expected, the text, and what has to hold afterwards. A
// row checks its message by message, by messageId or, with both left empty, not at all.
struct HeadCase {
  char kind;
  const char *stored;
  int code;
  const char *message; // the tag, or empty for the domain model's own messages
  // The name can be set although decoding fails: C:doc:Nowhere:File: has given its name before the
  // domain is looked up.
  bool hasName;
  bool valid;
  // The text left after decoding. A wrong kind takes nothing off, an unknown domain leaves the
  // class behind, and a complete head leaves what follows its last colon.
  const char *rest;
  KivoMessageId messageId = 0; // a message of the library in place of the tag
};

class SourceHead : public testing::TestWithParam<HeadCase> {};

TEST_P(SourceHead, DecodesKindNameAndClass) {
  // Called for its effect alone: the domain has to be there before a head can refer to TestFiles.
  FolderDomain::instance();
  const HeadCase &c = GetParam();
  KivoStatus status;
  // A variable and not a temporary, because the constructor shortens it as it reads.
  KivoString text(c.stored);
  const PlainSource source(status, c.kind, text);
  EXPECT_EQ(status.getCode(), c.code) << c.stored;
  if (*c.message) {
    EXPECT_EQ(status.getMessage().str(), c.message) << c.stored;
  }
  if (c.messageId != 0) {
    EXPECT_EQ(status.getMessage().str(), loadString(c.messageId).str()) << c.stored;
  }
  EXPECT_EQ(source.getKind(), c.kind);
  EXPECT_EQ(!source.getName().isEmpty(), c.hasName) << c.stored;
  EXPECT_EQ(source.isValid(), c.valid) << c.stored;
  EXPECT_EQ(text.str(), c.rest) << c.stored;
  if (c.valid) {
    KivoStatus encoded;
    KivoString head(c.stored);
    // Cuts the stored text back to the part that was read. For C:doc:TestFiles:File:tail that is
    // 25 characters less the 4 of tail, so the first 21 stay and have to equal the encoded head.
    head.deleteFrom(head.length() - text.length());
    EXPECT_EQ(source.encodeHead(encoded).str(), head.str());
    EXPECT_TRUE(encoded.isOk());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SourceHead,
    testing::Values(
        HeadCase{'C', "C:doc:TestFiles:File:tail", 0, "", true, true, "tail"},
        HeadCase{'R', "R:docs:TestFiles:Directory:", 0, "", true, true, ""},
        HeadCase{'C', "C:", 35, "", false, false, "", kMsgCommandHeadIncomplete},
        HeadCase{'S', "R:docs:TestFiles:File:", 35, "Source", false, false,
                 "R:docs:TestFiles:File:"},
        HeadCase{'C', "C:doc:Nowhere:File:", 63, "", true, false, "File:"},
        HeadCase{'C', "C:doc:TestFiles:Folder:", 63, "", true, false, ""},
        HeadCase{'C', "C:doc:TestFiles:File", 35, "", true, false, "", kMsgCommandHeadIncomplete},
        HeadCase{'C', "C:doc:TestFiles", 35, "", true, false, "", kMsgCommandHeadIncomplete}));

TEST(SourceHead, FindsDomainAndClassByAlias) {
  FolderDomain::instance();
  KivoStatus status;
  KivoString text("N:doc:TF:File:");
  const PlainSource source(status, 'N', text);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(source.getClass(), FolderDomain::instance().classNamed("File"));
  // The alias TF is accepted when reading, but the head is written with the domain's own name, so
  // such a text does not come back unchanged.
  EXPECT_EQ(source.encodeHead(status).str(), "N:doc:TestFiles:File:");
}

TEST(SourceEquality, ComparesKindNameAndClassOfValidCommands) {
  FolderDomain &domain = FolderDomain::instance();
  const PlainSource doc('C', "doc", domain.classNamed("File"));
  EXPECT_EQ(doc, PlainSource('C', "doc", domain.classNamed("File")));
  EXPECT_NE(doc, PlainSource('N', "doc", domain.classNamed("File")));
  EXPECT_NE(doc, PlainSource('C', "Doc", domain.classNamed("File")));
  EXPECT_NE(doc, PlainSource('C', "doc", domain.classNamed("Directory")));
  KivoStatus status;
  KivoString text("C:");
  const PlainSource invalid(status, 'C', text);
  // An invalid command equals nothing, not even itself, so equality cannot be used to search for
  // one.
  EXPECT_NE(invalid, invalid);
}

TEST(GeneralSource, BehavesAsTheCommandItHolds) {
  FolderDomain &domain = FolderDomain::instance();
  PlainSource open('C', "doc", domain.classNamed("File"));
  GeneralSource envelope(open);
  // The envelope made its own copy above, so this new name must not show through it.
  open.setName("changed");
  EXPECT_EQ(envelope.getKind(), 'C');
  EXPECT_EQ(envelope.getName().str(), "doc");
  EXPECT_EQ(envelope.getClass(), domain.classNamed("File"));
  EXPECT_TRUE(envelope.isValid());
  KivoStatus status;
  EXPECT_EQ(envelope.encode(status).str(), "C:doc:TestFiles:File:");

  // The clone belongs to the caller, hence the unique_ptr, and keeps the name doc when the
  // envelope is renamed.
  std::unique_ptr<Source> clone(envelope.clone());
  envelope.setName("renamed");
  EXPECT_EQ(envelope.getName().str(), "renamed");
  EXPECT_EQ(clone->getName().str(), "doc");
  GeneralSource assigned(open);
  assigned = envelope;
  EXPECT_EQ(assigned.getName().str(), "renamed");
  EXPECT_EQ(assigned, envelope);
}

TEST(SourceBinding, CopiesOwnTheirCommandAndObject) {
  kivo_test::TempDir folder;
  const SourceBinding first = folderBinding("doc", "File", folder.write("a.txt", "a"));
  SourceBinding copy(first);
  // Gives the copy another object; the comparison after it would fail if both bindings shared one.
  copy.setObject(FolderDomain::instance().object("File", folder.path() / "b.txt"));
  EXPECT_NE(copy.getObject(), first.getObject());
  KivoStatus status;
  EXPECT_EQ(first.getObject().getClass(status), FolderDomain::instance().classNamed("File"));
  SourceBinding assigned;
  assigned = first;
  EXPECT_EQ(assigned.getSource()->getName().str(), "doc");
  EXPECT_EQ(assigned.getObject(), first.getObject());
}

// Two bindings share the name doc, and the one pushed last hides the outer one, as an inner
// command hides an outer one of the same name.
TEST(SourceBinding, SearchFindsTheUppermostOfTheName) {
  kivo_test::TempDir folder;
  KivoBindingStack bindings;
  bindings.Push(folderBinding("doc", "File", folder.write("outer.txt", "")));
  bindings.Push(folderBinding("other", "File", folder.write("other.txt", "")));
  bindings.Push(folderBinding("doc", "File", folder.write("inner.txt", "")));
  const SourceBinding *found = findBinding(bindings, "doc");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getObject(),
            FolderDomain::instance().object("File", folder.path() / "inner.txt"));
  // Names are compared with their letter case, and an empty name finds no binding.
  EXPECT_EQ(findBinding(bindings, "Doc"), nullptr);
  EXPECT_EQ(findBinding(bindings, ""), nullptr);
}

TEST(SourceBinding, BoundObjectChecksNameClassAndObject) {
  kivo_test::TempDir folder;
  FolderDomain &domain = FolderDomain::instance();
  KivoBindingStack bindings;
  bindings.Push(folderBinding("file", "File", folder.write("a.txt", "")));
  // Bound without an object, to show that a known name with the right class can still lead
  // nowhere.
  bindings.Push(folderBinding("nothing", "File"));
  KivoStatus status;

  // A command over a subclass serves a reference to the superclass, not the other way round.
  EXPECT_FALSE(
      boundObject(status, bindings, "file", domain.classNamed("DirectoryObject")).isUndefined());
  EXPECT_TRUE(status.isOk());
  bindings.Push(folderBinding("dir", "DirectoryObject", folder.path()));
  // The binding is declared as DirectoryObject, which may be something other than a File, so a
  // reference to File is refused with 40.
  EXPECT_TRUE(boundObject(status, bindings, "dir", domain.classNamed("File")).isUndefined());
  EXPECT_EQ(status, KivoStatus(40, "Replicator: ", loadString(kMsgBindingWrongClass)));

  EXPECT_TRUE(boundObject(status, bindings, "missing", domain.classNamed("File")).isUndefined());
  EXPECT_EQ(status, KivoStatus(42, kMsgNameNotOpened, "missing"));
  EXPECT_TRUE(boundObject(status, bindings, "nothing", domain.classNamed("File")).isUndefined());
  // The three failures stay apart by code: 40 for the wrong class, 42 for a name that is not bound
  // and 63 for a binding that holds no object. Each returns an undefined object.
  EXPECT_EQ(status, KivoStatus(63, kMsgPathLeadsNowhere));
}

} // namespace
