/*
 * Checks the Field command, which names an object, walks a path from it, reads an attribute and
 * shows the value through a modifier. The first tests decode and encode stored forms against the
 * TestFiles domain, and the later ones evaluate fields on a bound report file. Decoding looks up
 * domain, class, path and attribute by name, so FolderDomain::instance() is called before it.
 * Evaluation returns the shown value and fills a separate image text when the options ask for a
 * link. A command that could not be decoded stays invalid and answers with status 39.
 */
#include "kivo/command/field.h"

#include "command_fixtures.h"
#include "kivo/command/display_modifiers.h"
#include "kivo/foundation/charset/locale_scope.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kivo_test::folderBinding;
using kivo_test::FolderDomain;

// The parts are, in order, source name, domain, class, path, attribute, modifier and text, the
// last one empty here. Path steps are separated by '.': S= goes up to a superclass, U= follows a
// unary relationship.
constexpr const char *kExample =
    "F:docFile:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAP:";

// The flags are the modifier's options after decoding, with the leading X already counted as
// option 1. The description uses display names such as "Name", not the stored "SimpleName".
struct FieldCase {
  const char *stored;
  const char *encoded; // null: the stored form itself
  int flags;
  const char *text; // null: none
  const char *described;
};

class FieldStoredForm : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldStoredForm, DecodesAndEncodes) {
  // The result is not needed; the call is there so that the TestFiles domain can be found by name.
  FolderDomain::instance();
  const FieldCase &c = GetParam();
  KivoStatus status;
  const Field field(status, c.stored);
  ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
  // An assertion, because the modifier is dereferenced on the next line.
  ASSERT_TRUE(field.isValid());
  EXPECT_EQ(field.getModifier()->getFlags(), c.flags) << c.stored;
  // An empty part after the last ':' counts as no text, not as an empty one.
  EXPECT_EQ(field.hasText(), c.text != nullptr) << c.stored;
  if (c.text) {
    EXPECT_EQ(field.getText().str(), c.text);
  }
  EXPECT_EQ(field.encode(status).str(), c.encoded ? c.encoded : c.stored);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(field.describe(status).str(), c.described);
  EXPECT_TRUE(status.isOk());
  // What is written reads back as the same command.
  const Field again(status, field.encode(status));
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(again.encode(status).str(), field.encode(status).str());
}

// Short names are accepted and written back in full: TF, Parent and Name become TestFiles,
// ParentDirectory and SimpleName. Superclass steps do not show in the description, so
// "S=DirectoryObject.U=ParentDirectory" reads as just "Parent". The text is the last part and may
// contain ':' itself, as "text: with colons" does.
INSTANTIATE_TEST_SUITE_P(
    Rows, FieldStoredForm,
    testing::Values(
        FieldCase{kExample, nullptr, 0, nullptr, "<docFile.Parent.Name>"},
        FieldCase{"X:docFile:TestFiles:File::SimpleName:SAAA:", nullptr, 1, nullptr,
                  "<docFile.Name>"},
        FieldCase{"F::TestFiles:File::Size:NIA:", nullptr, 0, nullptr, "<.Size>"},
        FieldCase{"F:d:TestFiles:File::Icon:GSA:", nullptr, 0, nullptr, "<d.Icon>"},
        FieldCase{"F:d:TestFiles:File::SimpleName:SAAA02label:text: with colons", nullptr, 2,
                  "text: with colons", "<d.Name>"},
        FieldCase{"F:d:TestFiles:Directory:S=DirectoryObject.U=ParentDirectory.S=DirectoryObject."
                  "U=ParentDirectory:SimpleName:LPSAAA:",
                  nullptr, 0, nullptr, "<d.Parent.Parent.Name>"},
        FieldCase{"F:d:TF:File:S=DirectoryObject.U=Parent:Name:SAAA:",
                  "F:d:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAA:", 0,
                  nullptr, "<d.Parent.Name>"},
        // The link's options are stored by its inner modifier; the link answers them.
        FieldCase{"F:d:TestFiles:File::SimpleName:LISAAA01:", nullptr, 1, nullptr, "<d.Name>"},
        FieldCase{"F:d:TestFiles:File::SimpleName:LISAAA02ab:", nullptr, 2, nullptr, "<d.Name>"},
        // Options 1 are written as the X form.
        FieldCase{"F:d:TestFiles:File::SimpleName:SAAA01:", "X:d:TestFiles:File::SimpleName:SAAA:",
                  1, nullptr, "<d.Name>"},
        // The X wins over options stored in the modifier; their text goes.
        FieldCase{"X:d:TestFiles:File::SimpleName:SAAA02abc:",
                  "X:d:TestFiles:File::SimpleName:SAAA:", 1, nullptr, "<d.Name>"},
        // An 'S' modifier for a boolean becomes the boolean one.
        FieldCase{"F:d:TestFiles:File::Hidden:SUAA:", "F:d:TestFiles:File::Hidden:BA:", 0, nullptr,
                  "<d.Hidden>"}));

struct FieldFailure {
  const char *stored;
  int code;
  const char *message; // null: the domain model's own message
};

TEST(Field, DecodeFailuresGiveCodeAndTag) {
  FolderDomain::instance();
  // These strings must outlive the table below, which keeps only pointers into them. Loading them
  // by message id avoids repeating the wording here.
  const std::string noAttribute = loadString(kMsgNoSuchAttribute, "Colour").str();
  const std::string noFormat = loadString(kMsgDisplayWithoutFormat, "SimpleName").str();
  // The codes separate the stages: 35 for a malformed form or modifier, 40 for an unknown step
  // letter, 37 for an unknown attribute and 63 for names the domain model cannot resolve. The ':'
  // after the modifier is required even without a text, so a form ending in "SAAP" fails where
  // "SAAP:" would be read.
  const FieldFailure cases[] = {
      {"", 35, "Field"},
      {"F", 35, "Field"},
      {"F:", 35, "Field"},
      {"G:d:TestFiles:File::SimpleName:SAAA:", 35, "Field"},
      {"FX:d:TestFiles:File::SimpleName:SAAA:", 35, "Field"},
      {"F:d", 35, "Field"},
      {"F:d:TestFiles", 35, "Field"},
      {"F:d:TestFiles:File", 35, "Field"},
      {"F:d:TestFiles:File:", 35, "Field"},
      {"F:d:TestFiles:File::SimpleName", 35, noFormat.c_str()},
      {"F:d:TestFiles:File::SimpleName:", 35, noFormat.c_str()},
      {"F:d:TestFiles:File::SimpleName:SAAP", 35, "Field"},
      {"F:d:TestFiles:File:S=DirectoryObject.ParentDirectory:SimpleName:SAAA:", 35, "Field"},
      {"F:d:TestFiles:File:Q=ParentDirectory:SimpleName:SAAA:", 40, "Field"},
      {"F:d:TestFiles:File::Colour:SAAA:", 37, noAttribute.c_str()},
      {"F:d:TestFiles:File::SimpleName:QAA:", 35, "GeneralModifier"},
      {"F:d:TestFiles:File::Path:SAAA:", 35, "GeneralModifier"},
      {"F:d:TestFiles:File::Size:NQA:", 35, "NumberModifier"},
      {"F:d:Nowhere:File::SimpleName:SAAA:", 63, nullptr},
      {"F:d:TestFiles:Folder::SimpleName:SAAA:", 63, nullptr},
      // A unary relationship is looked up on the class that defines it: step up first.
      {"F:d:TestFiles:File:U=ParentDirectory:SimpleName:SAAA:", 63, nullptr},
      // Superclass steps go to direct superclasses only.
      {"F:d:TestFiles:Directory:S=File:SimpleName:SAAA:", 63, nullptr},
  };
  for (const FieldFailure &c : cases) {
    KivoStatus status;
    const Field field(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.message) {
      EXPECT_EQ(status.getMessage().str(), c.message) << c.stored;
    }
    EXPECT_FALSE(field.isValid()) << c.stored;
  }
}

TEST(Field, InvalidCommandsRefuseToWork) {
  const Field empty;
  KivoStatus status;
  // Describing still gives a visible placeholder along with status 39, whereas encoding gives
  // nothing at all.
  EXPECT_EQ(empty.describe(status).str(), "<INVALID FIELD>");
  EXPECT_EQ(status, KivoStatus(39, "Field"));
  EXPECT_EQ(empty.encode(status).str(), "");
  EXPECT_EQ(status, KivoStatus(39, "Field"));
  KivoString image;
  EXPECT_EQ(empty.evaluate(status, KivoBindingStack(), nullptr, image).getType(), UNDEFINED);
  EXPECT_EQ(status, KivoStatus(39, "Field"));

  // A path with a step of another kind makes the command invalid.
  FolderDomain &domain = FolderDomain::instance();
  KivoRelationshipPath path;
  // This step leads down to a subclass, a direction that neither S= nor U= expresses.
  path.Append(KivoRelationship(domain.classNamed("DirectoryObject"), domain.classNamed("File"),
                               SUBCLASS_LINK));
  // The constructor takes no status; the one passed here belongs to the attribute lookup. Whether
  // the parts fit together shows only through isValid().
  const Field odd("d", domain.classNamed("DirectoryObject"),
                  domain.classNamed("File").findAttribute("Size", status), path,
                  NumberModifier(NUMBER_INTEGER, CASE_UNCHANGED), std::nullopt);
  EXPECT_FALSE(odd.isValid());
  EXPECT_EQ(odd.describe(status).str(), "<INVALID FIELD>");
}

TEST(Field, PartsCopiesAndSetters) {
  FolderDomain::instance();
  KivoStatus status;
  Field field(status, kExample);
  Field copy(field);
  // SimpleName is a string attribute, but the setter takes a boolean modifier without comparing
  // types, and it is encoded as "BU" below.
  copy.setModifier(BooleanModifier(CASE_UPPER));
  copy.setText(KivoString("tail"));
  copy.setSourceName("other");
  // The changes to the copy must leave the original as it was decoded.
  EXPECT_EQ(field.encode(status).str(), kExample);
  EXPECT_EQ(copy.encode(status).str(),
            "F:other:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName:BU:tail");
  EXPECT_TRUE(isSamePath(copy.getPath(), field.getPath()));
  field = copy;
  EXPECT_EQ(field.encode(status).str(), copy.encode(status).str());

  // Built from its parts instead of a stored form. The empty path leaves two colons side by side
  // in the encoded text, and the missing text leaves the closing one.
  const Field built("doc", FolderDomain::instance().classNamed("File"),
                    FolderDomain::instance().classNamed("File").findAttribute("Size", status),
                    KivoRelationshipPath(), NumberModifier(NUMBER_INTEGER, CASE_UNCHANGED),
                    std::nullopt);
  EXPECT_EQ(built.encode(status).str(), "F:doc:TestFiles:File::Size:NIA:");
}

// The names appear as stored, "SimpleName" and not "Name", because nothing is resolved. On failure
// the result keeps what was read up to then: in "U=Up.Owner" the second step has no '=', so
// "d.Up." remains. Superclass steps are skipped here too, and the modifier is not checked, which
// lets "mod" pass.
TEST(Field, DescribeStoredFormReadsTheTextAlone) {
  const struct {
    const char *stored;
    int code;
    const char *described;
  } cases[] = {
      {kExample, 0, "docFile.ParentDirectory.SimpleName"},
      // No domain is looked up.
      {"X:d:Unloaded:Any:S=Base.U=Up.U=Owner:Title:mod:text", 0, "d.Up.Owner.Title"},
      {"F::D:C::A:", 0, ".A"},
      {"Q:d:D:C::A:SAAA:", 35, ""},
      {"F:d", 35, ""},
      {"F:d:D", 35, "d."},
      {"F:d:D:C", 35, "d."},
      {"F:d:D:C:U=Up", 35, "d."},
      {"F:d:D:C:U=Up.Owner:A:", 35, "d.Up."},
      {"F:d:D:C:U=Up:A", 35, "d.Up."},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    EXPECT_EQ(Field::describeStoredForm(status, c.stored).str(), c.described) << c.stored;
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.code != 0) {
      EXPECT_EQ(status.getMessage().str(), "Field");
    }
  }
}

// Binds a report file with known contents. The text is 16 bytes long: 14 up to the '!' and two for
// the line end, which is the size expected below.
class FieldEvaluation : public kivo_test::BoundReport {
protected:
  FieldEvaluation() : BoundReport("Hello,  world!\r\n") {}

  KivoValue evaluate(const char *stored, KivoStatus &status,
                     const KivoGraphic *specification = nullptr) {
    // Decoding has a status of its own, so the caller's status reflects the evaluation alone.
    KivoStatus decoded;
    const Field field(decoded, stored);
    // Only an expectation, since Google Test's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(decoded.isOk()) << stored << ": " << decoded.getMessage();
    // Cleared first, so that an image left by an earlier call cannot satisfy a check.
    image = KivoString();
    return field.evaluate(status, bindings, specification, image);
  }

  // Filled by the latest evaluate() call and read by the tests afterwards.
  KivoString image;
};

TEST_F(FieldEvaluation, WritesTheValueThroughTheModifier) {
  // "SLNP" combines three steps on the report's text: lower case, blanks for punctuation, then
  // packing, which turns "Hello,  world!\r\n" into "hello world". Capitalising starts a new word
  // after the '.', hence "Report.Txt". The last row names the class DirectoryObject and still
  // accepts the bound file, since File is derived from it.
  const struct {
    const char *stored;
    const char *shown;
  } cases[] = {
      {"F:docFile:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SUAA:", "DOCS"},
      {"F:docFile:TestFiles:File::Size:NIA:", "16"},
      {"F:docFile:TestFiles:File::Size:NFA:", "16.000"},
      {"F:docFile:TestFiles:File::Hidden:BC:", "False"},
      {"F:docFile:TestFiles:File::Text:SLNP:", "hello world"},
      {"F:docFile:TestFiles:File::Text:SAAA:", "Hello,  world!\r"},
      {"F:docFile:TestFiles:DirectoryObject::SimpleName:SCAA:", "Report.Txt"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const KivoValue shown = evaluate(c.stored, status);
    EXPECT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
    EXPECT_EQ(shown.getType(), STRING) << c.stored;
    EXPECT_EQ(shown.getText().str(), c.shown) << c.stored;
    // None of these forms carries option 1 or 2, so no image is written.
    EXPECT_EQ(image.str(), "") << c.stored;
  }
}

TEST_F(FieldEvaluation, LinkOptionsGiveTheImageOfTheObjectReached) {
  // An image consists of domain, class and the Path attribute, with the path escaped so that its
  // separators cannot be confused with those of the image.
  const std::string reportImage =
      "TestFiles:File:Path=" + std::string(escapeNonAlphanumeric(report.c_str()).getText());
  // Three ways to ask for a link: the X form, option 2 with a label, and options stored behind a
  // link modifier. The shown value stays the attribute's own text, not the label.
  for (const char *stored : {"X:docFile:TestFiles:File::SimpleName:SAAA:",
                             "F:docFile:TestFiles:File::SimpleName:SAAA02label:",
                             "F:docFile:TestFiles:File::SimpleName:LISAAA01:"}) {
    KivoStatus status;
    const KivoValue shown = evaluate(stored, status);
    EXPECT_TRUE(status.isOk()) << stored;
    EXPECT_EQ(shown.getText().str(), "report.txt") << stored;
    EXPECT_EQ(image.str(), reportImage) << stored;
  }
  KivoStatus status;
  // With a path the image names the object at its end, here the directory that contains the report
  // and not the report itself.
  evaluate("X:docFile:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAA:", status);
  EXPECT_EQ(image.str(),
            "TestFiles:Directory:Path=" +
                std::string(escapeNonAlphanumeric(report.parent_path().c_str()).getText()));
}

TEST_F(FieldEvaluation, PicturesNeedASpecification) {
  KivoStatus status;
  EXPECT_EQ(evaluate("F:docFile:TestFiles:File::Icon:GSA:", status).getType(), UNDEFINED);
  EXPECT_EQ(status, KivoStatus(43, "Field"));
  const KivoGraphic specification(KivoString("placeholder"), 4, KivoGraphicSize(2, 1, 1));
  const KivoValue picture = evaluate("F:docFile:TestFiles:File::Icon:GSA:", status, &specification);
  // The status still held 43 from the call before, so this also shows that a successful evaluation
  // resets it.
  EXPECT_TRUE(status.isOk());
  ASSERT_EQ(picture.getType(), GRAPHIC);
  // The file name comes from the attribute's value; the specification's "placeholder" does not
  // survive.
  EXPECT_EQ(picture.getGraphic().getFileName().str(), report.string() + ".png");
  EXPECT_EQ(picture.getGraphic().getFormat(), 4);
}

TEST_F(FieldEvaluation, FailuresGiveTheirStatus) {
  bindFailingCommands();
  // Source names are case-sensitive: "docfile" is not the bound "docFile" and counts as not
  // opened, just like an empty name. An object of the wrong class and a path that reaches no
  // object have statuses of their own.
  const struct {
    const char *stored;
    KivoStatus expected;
  } cases[] = {
      {"F:docfile:TestFiles:File::SimpleName:SAAA:", KivoStatus(42, kMsgNameNotOpened, "docfile")},
      {"F::TestFiles:File::SimpleName:SAAA:", KivoStatus(42, kMsgNameNotOpened, "")},
      {"F:someDir:TestFiles:File::SimpleName:SAAA:",
       KivoStatus(40, "Replicator: ", loadString(kMsgBindingWrongClass))},
      {"F:loose:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAA:",
       KivoStatus(63, kMsgPathLeadsNowhere)},
      {"F:unbound:TestFiles:File::SimpleName:SAAA:", KivoStatus(63, kMsgPathLeadsNowhere)},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    EXPECT_EQ(evaluate(c.stored, status).getType(), UNDEFINED) << c.stored;
    EXPECT_EQ(status, c.expected) << c.stored;
  }
  // A modifier that does not fit the value leaves the value as it is.
  KivoStatus status;
  // The mismatch between a number modifier and a string attribute passes decoding and shows up
  // only now, when the value is there.
  const KivoValue unchanged = evaluate("F:docFile:TestFiles:File::SimpleName:NIA:", status);
  EXPECT_EQ(status, KivoStatus(44, "NumberModifier"));
  EXPECT_EQ(unchanged.getText().str(), "report.txt");
  // The domain's own failure passes through.
  std::filesystem::remove(report);
  evaluate("F:docFile:TestFiles:File::Size:NIA:", status);
  EXPECT_EQ(status.getCode(), 62);
}

} // namespace

namespace {

// Under a double-byte code page a separator byte that is the second half of a character does
// not end a field. In Johab (1361) ':' can be such a byte.
TEST(StoredFormDoubleByte, SeparatorsInsideCharactersDoNotCut) {
  FolderDomain::instance();
  // The escape ends at the ':' since that is not a hexadecimal digit, so the name consists of 'a',
  // the byte 0x88, ':' and 'b'.
  const char *stored = "F:a\x88:b:TestFiles:File::SimpleName:SAAA:";
  KivoStatus status;
  {
    // The code page applies only inside this block, which lets the same bytes be decoded both ways
    // in one test.
    kivo_test::LocaleScope korean("KOR", 1361);
    const Field field(status, stored);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    EXPECT_EQ(field.getSourceName().str(), "a\x88:b");
    EXPECT_EQ(field.encode(status).str(), stored);
    EXPECT_EQ(Field::describeStoredForm(status, stored).str(), "a\x88:b.SimpleName");
  }
  const Field field(status, stored);
  // Without the double-byte code page the ':' does cut: the source name ends after 0x88, "b" is
  // taken for the domain, and no such domain exists.
  EXPECT_EQ(status.getCode(), 63);
}

} // namespace
