// Conditions over real files: stored forms, three-valued logic, local selection and the terms
// written into a repository query filter. The TestFiles domain reads the files of a temporary
// folder: a.txt (5 bytes), b.log (10 bytes), .hidden (empty) and the folder sub.
#include "kivo/command/comparisons.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/logical_expressions.h"
#include "support/test_paths.h"

#include "command_fixtures.h"
#include "host/com/com_error.h"
#include "host/talq/query_filter_tree.h"
#include "host/win32/string_resources.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using kivo_test::folderBinding;
using kivo_test::FolderDomain;
using kivo_test::FolderObject;

// One row of the round trip. The ':' that parts a condition from what follows it belongs to
// neither side: "C:TestFiles:File:rest" holds the condition "C:TestFiles:File" and leaves "rest".
struct StoredCase {
  const char *stored;
  const char *rest; // what the decoder leaves
};

TEST(ConditionStoredForm, DecodesAndEncodesTheSameText) {
  // Called for its effect alone: the stored forms below name TestFiles, and decoding looks up the
  // domain and its classes, so the domain has to exist first.
  FolderDomain::instance();
  const StoredCase cases[] = {
      {"A==T:T:!=T:F", ""},
      {"NP==T:F", ""},
      {"O<N1.000:N2.000:>=N3.000:N4.000", ""},
      {">A:TestFiles:File::Size:N3.000", ""},
      {"<=A:TestFiles:File::Size:N3.000:rest", "rest"},
      {"=~A:TestFiles:File::SimpleName:Stxt", ""},
      {"!~A:TestFiles:File::SimpleName:Stxt", ""},
      {"C:TestFiles:File", ""},
      {"C:TestFiles:File:rest", "rest"},
      {"Cdir,TestFiles,Directory:TestFiles:Directory", ""},
      {"IA:TestFiles:File::Size:N5.000,N10.000", ""},
      {"AIA:TestFiles:File::Size:N5.000,N10.000:C:TestFiles:File", ""},
      {"ANC:TestFiles:Directory:P==Adir:TestFiles:Directory::Hidden:F", ""},
  };
  for (const StoredCase &c : cases) {
    KivoStatus status;
    // The decoder takes the text by reference and cuts off what it reads, so after the constructor
    // this variable holds the remainder and cannot serve for a second decode.
    KivoString text(c.stored);
    const GeneralPredicate condition(status, text);
    ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
    EXPECT_EQ(text.str(), c.rest) << c.stored;
    std::string expected = c.stored;
    // Cuts the rest and its ':' off the stored form, since encode() writes just the condition. For
    // a form ending in ":rest" that is 4 + 1 characters; with an empty rest nothing goes, as there
    // is no separator either.
    expected.resize(expected.size() - std::string(c.rest).size() -
                    (std::string(c.rest).empty() ? 0 : 1));
    EXPECT_EQ(condition.encode(status).str(), expected);
    EXPECT_TRUE(status.isOk()) << c.stored;
  }
}

// After the A come the left part "==T:T" and the right part "!=T:F" without brackets around them,
// because a part ends where its own operands end. The getters are asked on the envelope, which
// answers with the type and parts of the condition it holds.
TEST(ConditionStoredForm, PartsAreReadBack) {
  FolderDomain::instance();
  KivoStatus status;
  KivoString text("A==T:T:!=T:F");
  const GeneralPredicate condition(status, text);
  EXPECT_EQ(condition.typeId(), LogicalExpression::classTypeId());
  EXPECT_EQ(condition.getLogicalOperator(), kAndOperator);
  EXPECT_EQ(condition.getLeft().getRelationalOperator(), 0);
  EXPECT_EQ(condition.getRight().getRelationalOperator(), 1);
  EXPECT_EQ(condition.getRight().getRightOperand().getValue(), KivoValue(0));

  // "<" is a prefix of "<=", so the longer operator has to win; otherwise the '=' would stand
  // where an operand must begin. "<=" reads as 3 and "<" as 2.
  KivoString relational("<=N1:N2");
  const GeneralPredicate lessOrEqual(status, relational);
  EXPECT_EQ(lessOrEqual.getRelationalOperator(), 3);
  KivoString less("<N1:N2");
  EXPECT_EQ(GeneralPredicate(status, less).getRelationalOperator(), 2);

  // Before the ':' stands the source as name, domain and class with commas, after it the class
  // tested for. Two different classes are used so that mixing up the getters would show.
  KivoString classTest("Cdir,TestFiles,Directory:TestFiles:File");
  const GeneralPredicate isTest(status, classTest);
  EXPECT_TRUE(isTest.hasSourceName());
  EXPECT_EQ(isTest.getSourceName().str(), "dir");
  EXPECT_EQ(isTest.getSourceClass(), FolderDomain::instance().classNamed("Directory"));
  EXPECT_EQ(isTest.getTargetClass(), FolderDomain::instance().classNamed("File"));

  // Copies of an IN share the list's nodes.
  KivoString in("IA:TestFiles:File::Size:N5,N10,N15");
  const GeneralPredicate member(status, in);
  const GeneralPredicate copy(member);
  EXPECT_EQ(copy.getOperandList().head, member.getOperandList().head);
  // ItemAt() counts from 0, so 2 is the last of the three items.
  EXPECT_EQ(member.getOperandList().ItemAt(2).getValue(), KivoValue(15.0f));

  // Setters replace whole parts; a node lacking the part ignores them.
  GeneralPredicate edited(condition);
  // The edits traced: A turns into O, the left part "==T:T" stays, and the right part "!=T:F"
  // gives way to "==T:T", the value 1 being written as T.
  edited.setLogicalOperator(kOrOperator);
  edited.setRight(
      RelationalExpression(ConstantPrimary(KivoValue(1)), ConstantPrimary(KivoValue(1)), 0));
  // An And has no target class, so this call must leave the encoding below as it is.
  edited.setTargetClass(FolderDomain::instance().classNamed("File"));
  EXPECT_EQ(edited.encode(status).str(), "O==T:T:==T:T");
  // The condition that was copied keeps its old parts, so a setter may not write through to a node
  // both still share.
  EXPECT_EQ(condition.encode(status).str(), "A==T:T:!=T:F");
}

// Code 35 marks a stored form that cannot be read, and the tag tells how far decoding had come.
// "X==T:T" fails at its first letter, so the envelope reports it; "=X" was already taken for a
// comparison, so RelationalExpression does; "==Q:F" has a good operator but a bad operand, so
// GeneralPrimary does.
TEST(ConditionStoredForm, FailuresNameTheDecoder) {
  FolderDomain::instance();
  const struct {
    const char *stored;
    int code;
    const char *tag;
  } cases[] = {
      {"", 35, "GeneralPredicate"},
      {"X==T:T", 35, "GeneralPredicate"},
      {"AX", 35, "GeneralPredicate"},
      {"A==T:T:X", 35, "GeneralPredicate"},
      {"N", 35, "GeneralPredicate"},
      {"=X", 35, "RelationalExpression"},
      {"!T:F", 35, "RelationalExpression"},
      {"==Q:F", 35, "GeneralPrimary"},
      {"C", 35, "IsExpression"},
      {"CTestFiles", 35, "IsExpression"},
      {"Cdir:TestFiles:File", 35, "IsExpression"},
      {"Cdir,TestFiles:TestFiles:File", 35, "IsExpression"},
      {"C:TestFiles", 35, "IsExpression"},
      {"I", 35, "GeneralPrimary"},
      {"IN1:N2,Q", 35, "GeneralPrimary"},
      {"IN1:", 35, "GeneralPrimary"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    KivoString text(c.stored);
    const GeneralPredicate condition(status, text);
    EXPECT_EQ(status, KivoStatus(c.code, c.tag)) << c.stored;
  }
  // A failed left part leaves the And without parts: its getters answer the node itself.
  KivoStatus status;
  KivoString text("AX");
  const GeneralPredicate broken(status, text);
  EXPECT_EQ(broken.typeId(), LogicalExpression::classTypeId());
  EXPECT_EQ(broken.getLeft().typeId(), LogicalExpression::classTypeId());
  // The status still holds 35 from decoding. Encoding writes the operator letter, finds no parts
  // and replaces the status with 39, so text coming back is no sign of success.
  EXPECT_EQ(broken.encode(status).str(), "A");
  EXPECT_EQ(status, KivoStatus(39, "LogicalExpression"));
  // Lookups fail with the domain model's status.
  KivoString unknown("C:Nowhere:File");
  const GeneralPredicate missing(status, unknown);
  EXPECT_EQ(status.getCode(), 63);
}

// The constructors accept an operator or a list that has no stored form, and encode() is what
// reports it. The unknown operators 8 and 2 give an empty text, while an IN without items has
// already written its letter and left operand, "IN1.000". One status serves all three checks, so a
// failure must replace the one before it.
TEST(ConditionStoredForm, EncodingFailures) {
  FolderDomain::instance();
  KivoStatus status;
  const ConstantPrimary one(KivoValue(1.0f));
  EXPECT_EQ(RelationalExpression(one, one, 8).encode(status).str(), "");
  EXPECT_EQ(status, KivoStatus(36, "RelationalExpression"));
  const RelationalExpression comparison(one, one, 0);
  EXPECT_EQ(LogicalExpression(comparison, comparison, 2).encode(status).str(), "");
  EXPECT_EQ(status, KivoStatus(35, "LogicalExpression"));
  EXPECT_EQ(InExpression(one, KivoOperandList()).encode(status).str(), "IN1.000");
  EXPECT_EQ(status, KivoStatus(36, "InExpression"));
}

TEST(TruthValues, KleenesStrongLogicOverAllPairs) {
  // A second statement of the rule, to check the real function against. False settles an And and
  // true settles an Or, whatever the other side is, and undecided counts only after that: false
  // And undecided is false, but true And undecided stays undecided.
  auto kleene = [](int left, int op, int right) {
    const int decider = op == kAndOperator ? kTruthFalse : kTruthTrue;
    if (left == decider || right == decider)
      return decider;
    if (left == kTruthUndecided || right == kTruthUndecided)
      return kTruthUndecided;
    // Neither side is the decider or undecided here, so both hold the one value that is left and
    // either could be returned.
    return left;
  };
  for (int op : {kAndOperator, kOrOperator}) {
    for (int left = 0; left < 3; ++left) {
      for (int right = 0; right < 3; ++right) {
        EXPECT_EQ(combineTruthValues(left, op, right), kleene(left, op, right))
            << left << " " << op << " " << right;
      }
    }
  }
  // Operator 2 and truth value 5 lie outside the valid ranges; such input comes out as undecided.
  EXPECT_EQ(combineTruthValues(0, 2, 0), kTruthUndecided);
  EXPECT_EQ(combineTruthValues(5, 0, 1), kTruthUndecided);
}

// Offers four objects in a fixed order: a.txt, b.log, .hidden, sub. Selections keep that order, so
// a result can be compared as one string, and a change to the order or the contents here has to be
// followed in the expected strings. The folder itself is bound as "dir" for the conditions that
// refer to an enclosing command.
class ConditionSelection : public testing::Test {
protected:
  void SetUp() override {
    FolderDomain &domain = FolderDomain::instance();
    objects.Append(domain.object("File", folder.write("a.txt", "hello")));
    objects.Append(domain.object("File", folder.write("b.log", "0123456789")));
    objects.Append(domain.object("File", folder.write(".hidden", "")));
    std::filesystem::create_directory(folder.path() / "sub");
    objects.Append(domain.object("Directory", folder.path() / "sub"));
    bindings.Push(folderBinding("dir", "Directory", folder.path()));
  }

  // Joins the file names with single spaces in list order; an empty list gives an empty string.
  // The cast takes for granted that the body of each object is a FolderObject, so lists passed in
  // must hold objects of the TestFiles domain.
  static std::string names(const KivoObjectList &list) {
    std::string out;
    for (std::uint32_t index = 0; index < list.Length(); ++index) {
      if (!out.empty())
        out += ' ';
      out += static_cast<FolderObject *>(list[index].getBody())->getPath().filename().string();
    }
    return out;
  }

  // Decoding has to succeed and is checked here; what select() reports afterwards stays in the
  // status for the caller. Some tests pass a status that still holds an earlier failure, so a good
  // decode must also set it back to ok.
  std::string select(const char *stored, KivoStatus &status) {
    KivoString text(stored);
    const GeneralPredicate condition(status, text);
    EXPECT_TRUE(status.isOk()) << stored << ": " << status.getMessage();
    return names(condition.select(status, objects, bindings));
  }

  // Declared before the objects and bindings and therefore destroyed after them, so that the files
  // outlast what refers to them.
  kivo_test::TempDir folder;
  KivoObjectList objects;
  KivoBindingStack bindings;
};

TEST_F(ConditionSelection, SelectsByEveryOperatorAndKind) {
  // The names are expected in input order, not in the order of an IN list: sub before a.txt in the
  // list still gives "a.txt sub". A condition that does not look at the object answers for the
  // whole input: "dir" is a Directory, so testing it for Directory keeps all four objects and
  // testing it for File keeps none.
  const struct {
    const char *stored;
    const char *selected;
  } cases[] = {
      // Numbers (Size); the folder has no size and is left out, not an error.
      {"==A:TestFiles:File::Size:N5", "a.txt"},
      {"!=A:TestFiles:File::Size:N5", "b.log .hidden"},
      {"<A:TestFiles:File::Size:N5", ".hidden"},
      {"<=A:TestFiles:File::Size:N5", "a.txt .hidden"},
      {">A:TestFiles:File::Size:N5", "b.log"},
      {">=A:TestFiles:File::Size:N5", "a.txt b.log"},
      // Texts, and LIKE with the regular expression dialect.
      {"==A:TestFiles:DirectoryObject::SimpleName:Sa\\x2Etxt", "a.txt"},
      {"<A:TestFiles:DirectoryObject::SimpleName:Sb", "a.txt .hidden"},
      {"=~A:TestFiles:DirectoryObject::SimpleName:S\\x5E\\x5Ba\\x2Db\\x5D", "a.txt b.log"},
      {"!~A:TestFiles:DirectoryObject::SimpleName:Slog", "a.txt .hidden sub"},
      // Booleans and file names.
      {"==A:TestFiles:DirectoryObject::Hidden:T", ".hidden"},
      {"==A:TestFiles:File::Text:Shello", "a.txt"},
      // Class tests, with and without a source.
      {"C:TestFiles:File", "a.txt b.log .hidden"},
      {"C:TestFiles:DirectoryObject", "a.txt b.log .hidden sub"},
      {"Cdir,TestFiles,Directory:TestFiles:Directory", "a.txt b.log .hidden sub"},
      {"Cdir,TestFiles,Directory:TestFiles:File", ""},
      // Lists: the third item matches after the first two are compared.
      {"IA:TestFiles:DirectoryObject::SimpleName:Sx,Sy,Sb\\x2Elog", "b.log"},
      {"IA:TestFiles:DirectoryObject::SimpleName:Ssub,Sa\\x2Etxt", "a.txt sub"},
      // And, Or, Not and parentheses.
      {"AC:TestFiles:File:>A:TestFiles:File::Size:N1", "a.txt b.log"},
      {"O==A:TestFiles:File::Size:N0:C:TestFiles:Directory", ".hidden sub"},
      {"NC:TestFiles:File", "sub"},
      {"PNC:TestFiles:Directory", "a.txt b.log .hidden"},
      // An operand bound to an enclosing command.
      {"==Adir:TestFiles:Directory::Hidden:F", "a.txt b.log .hidden sub"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    EXPECT_EQ(select(c.stored, status), c.selected) << c.stored;
    // The folder without a size must not turn up as a failure. Both == and != on Size leave it
    // out, so != does not select the complement of ==, whereas N does.
    EXPECT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
  }
}

// The list returned on failure depends on the kind of condition: a failing comparison or IN gives
// the whole input back, a failing class test or a logical expression without a valid operator
// gives nothing. Neither list can be told from a real result, so callers have to read the status.
TEST_F(ConditionSelection, FailuresReturnWhatTheyDefine) {
  KivoStatus status;
  // A number compared with a text: the whole input, status 41.
  EXPECT_EQ(select("==A:TestFiles:File::Size:Sfive", status), "a.txt b.log .hidden sub");
  EXPECT_EQ(status,
            KivoStatus(41, kMsgValuesNotComparable, KivoString("a number"), KivoString("a text")));
  // No file here has the size 1, so the walk goes on to the second item, a text, and fails there.
  EXPECT_EQ(select("IA:TestFiles:File::Size:N1,Sx", status), "a.txt b.log .hidden sub");
  EXPECT_EQ(status, KivoStatus(41, "InExpression"));
  // The folder's size cannot be read: the list operand fails and the walk stops.
  EXPECT_EQ(select("IA:TestFiles:File::Size:N1,N10", status), "a.txt b.log .hidden sub");
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(select("Cnone,TestFiles,Directory:TestFiles:File", status), "");
  EXPECT_EQ(status, KivoStatus(42, kMsgNameNotOpened, "none"));
  // "dir" is bound, but to a Directory, while this condition declares its source to be a File.
  EXPECT_EQ(select("Cdir,TestFiles,File:TestFiles:File", status), "");
  EXPECT_EQ(status, KivoStatus(40, "Replicator: ", loadString(kMsgBindingWrongClass)));

  // A status of its own keeps the outcome of the registration apart. FileSys must be known for the
  // next stored form to decode; the selection then still fails, because the source and target
  // classes come from different domains.
  KivoStatus registered;
  registerFileSysDomain(registered);
  EXPECT_EQ(select("Cdir,FileSys,Directory:TestFiles:File", status), "");
  EXPECT_EQ(status, KivoStatus(41, kMsgDomainsDiffer, "FileSys", "TestFiles"));

  const ConstantPrimary one(KivoValue(1.0f));
  const RelationalExpression noOperator(one, one, 8);
  EXPECT_EQ(names(noOperator.select(status, objects, bindings)), "a.txt b.log .hidden sub");
  EXPECT_EQ(status, KivoStatus(39, "RelationalExpression: ", loadString(kMsgNoOperator)));
  EXPECT_EQ(names(LogicalExpression(noOperator, noOperator, 5).select(status, objects, bindings)),
            "");
  EXPECT_EQ(status, KivoStatus(39, "LogicalExpression: ", loadString(kMsgNoOperator)));

  // An empty envelope, and copies of it, return their input.
  KivoString text("X");
  // Nothing can be decoded from "X", so the envelope holds no condition, and copying it has to
  // cope with that null and carry it over.
  const GeneralPredicate empty(status, text);
  const GeneralPredicate copy(empty);
  EXPECT_EQ(copy.getCondition(), nullptr);
  EXPECT_EQ(names(copy.select(status, objects, bindings)), "a.txt b.log .hidden sub");
  EXPECT_EQ(status, KivoStatus(39, "GeneralPredicate"));
}

// The stored form of a text constant: each byte but letters and digits as \xHH.
std::string storedText(const std::string &text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out = "S";
  for (const char c : text) {
    // std::isalnum is undefined for negative values, which a plain char may have for the bytes of
    // a non-ASCII letter.
    const unsigned char byte = static_cast<unsigned char>(c);
    // The bound of 0x80 keeps high bytes escaped even in a locale that counts them as letters.
    if (std::isalnum(byte) != 0 && byte < 0x80) {
      out += c;
    } else {
      out += "\\x";
      // The high half comes first: '[' is 0x5B, which takes digits[5] and digits[11] and gives
      // "\x5B".
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  return out;
}

// Selection whose failures are told in the shipped messages.
class PatternSelection : public ConditionSelection {
protected:
  // The base set-up makes the files and objects, then the message library is installed, since the
  // tests compare whole sentences. If loading fails, the ASSERT leaves before the handle is set,
  // and the test body is skipped.
  void SetUp() override {
    ConditionSelection::SetUp();
    std::string error;
    library_ = host::win32::LoadResourceLibrary(
        std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
    ASSERT_NE(library_, nullptr) << error;
    host::win32::SetResourceHandle(library_);
  }
  void TearDown() override {
    host::win32::FreeResourceLibrary(library_);
    // The handle is shared beyond this fixture, so it is cleared; later tests would otherwise look
    // up messages in a library already freed.
    host::win32::SetResourceHandle(nullptr);
  }

private:
  host::win32::HINSTANCE library_ = nullptr;
};

// A LIKE or NOT LIKE pattern that does not compile fails its comparison before any object is
// compared (the whole input back, as other failures give it), telling what is wrong at which
// character; the condition still decodes, so that an editor can show it for mending.
TEST_F(PatternSelection, APatternThatDoesNotCompileFailsWithWhatIsWrongWhere) {
  // Positions count from 1 and name the start of the faulty piece, a backslash being a character
  // of its own. In \(a\2\) the group opening takes 1 and 2 and the a is 3, so \2 stands at 4. In
  // the last row nine openings fill 18 characters, which puts the tenth at 19.
  const struct {
    std::string pattern;
    std::string why;
  } cases[] = {
      {"[Le", "the [ at character 1 opens a bracket class that no ] closes (write \\[ for the "
              "bracket itself)"},
      {"^Le[e", "the [ at character 4 opens a bracket class that no ] closes (write \\[ for the "
                "bracket itself)"},
      {"\\(ab", "the group \\( at character 1 is never closed with \\)"},
      {"ab\\)", "the \\) at character 3 closes no group opened with \\("},
      {"\\(a\\2\\)",
       "the back-reference at character 4 names a group that is not closed before it"},
      {"ab\\", "the backslash at character 3 ends the pattern with nothing to escape (write \\\\ "
               "for the backslash itself)"},
      {"a\\{3,2\\}",
       "the count \\{ at character 2 is not \\{m\\}, \\{m,\\} or \\{m,n\\} with whole "
       "numbers up to 255 and m not above n"},
      {"\\(a\\)\\{2\\}", "the count \\{ at character 6 follows nothing it can repeat: a "
                         "character, . or a bracket class"},
      {"*.txt", "the * at character 1 follows nothing it can repeat (write .* for any text, or "
                "\\* for the star itself)"},
      // Characters are counted as a person counts them, not in bytes.
      {"\xc3\xa9t\xc3\xa9\\(", "the group \\( at character 4 is never closed with \\)"},
      {"\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(a",
       "the group \\( at character 19 is the tenth, and a pattern holds at most nine"},
  };
  for (const auto &c : cases) {
    for (const char *op : {"=~", "!~"}) {
      const std::string stored =
          op + std::string("A:TestFiles:DirectoryObject::SimpleName:") + storedText(c.pattern);
      SCOPED_TRACE(stored);
      KivoStatus status;
      // The negated operator gives the same answer, and the full list could pass for a true NOT
      // LIKE result; the status and its message are what tell them apart.
      EXPECT_EQ(select(stored.c_str(), status), "a.txt b.log .hidden sub");
      EXPECT_EQ(status.getCode(), 41);
      EXPECT_EQ(status.getMessage().str(),
                "The pattern \"" + c.pattern + "\" cannot be used: " + c.why + ".");
    }
  }
}

// An empty pattern matches every text, whatever pattern a comparison before it used; a pattern
// typed at the prompt is checked as one written in the template.
TEST_F(PatternSelection, AnEmptyPatternMatchesEveryTextAndAPromptedOneIsChecked) {
  KivoStatus status;
  // Runs a real pattern before the empty one: a matcher that fell back on its last pattern would
  // select b.log and sub again below instead of all four.
  EXPECT_EQ(select("=~A:TestFiles:DirectoryObject::SimpleName:Sb", status), "b.log sub");
  EXPECT_EQ(select("=~A:TestFiles:DirectoryObject::SimpleName:S", status),
            "a.txt b.log .hidden sub");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(select("!~A:TestFiles:DirectoryObject::SimpleName:S", status), "");
  EXPECT_TRUE(status.isOk()) << status.getMessage();

  KivoString text("=~A:TestFiles:DirectoryObject::SimpleName:S\\x06");
  GeneralPredicate prompted(status, text);
  ASSERT_TRUE(status.isOk());
  // Puts the typed text in as a value, past the decoder. It therefore needs no \x escapes, and its
  // pattern is checked when select() runs.
  prompted.setRightOperand(ConstantPrimary(KivoValue(KivoString("log["), false)));
  EXPECT_EQ(names(prompted.select(status, objects, bindings)), "a.txt b.log .hidden sub");
  EXPECT_EQ(status.getMessage().str(),
            "The pattern \"log[\" cannot be used: the [ at character 4 opens a bracket class that "
            "no ] closes (write \\[ for the bracket itself).");
  prompted.setRightOperand(ConstantPrimary(KivoValue(KivoString(""), false)));
  // Drops the failure of the previous pattern, so that the check below judges this selection
  // alone.
  status = KivoStatus();
  EXPECT_EQ(names(prompted.select(status, objects, bindings)), "a.txt b.log .hidden sub");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  prompted.setRightOperand(ConstantPrimary(KivoValue(KivoString("^\\."), false)));
  // The ^ ties the match to the start and \. is a plain dot, so a.txt and b.log, whose dots come
  // later, are left out.
  EXPECT_EQ(names(prompted.select(status, objects, bindings)), ".hidden");
}

TEST_F(ConditionSelection, NotRemovesEachSelectedObjectOnce) {
  // The list has a.txt at positions 0 and 4. The folder has no size and so is not selected by the
  // comparison, which is why NOT keeps it.
  KivoObjectList twice = objects;
  twice.Append(objects[0]);
  KivoStatus status;
  KivoString text("N==A:TestFiles:File::Size:N5");
  const GeneralPredicate condition(status, text);
  // Both entries of a.txt are selected, so both go.
  EXPECT_EQ(names(condition.select(status, twice, bindings)), "b.log .hidden sub");
  // The input must still have its five entries: NOT may not remove them from the list it was
  // given.
  EXPECT_EQ(twice.Length(), 5u);
}

// Written into a filter: the texts a repository would receive.
struct FilterCase {
  const char *stored;
  // 0 is true, 1 is false and 2 is undecided, which stands both for a decision left to the
  // repository and for a failure; the code tells which.
  int truth;
  int code;
  // The outermost and(...) is the root of the tree, so "and()" means that nothing was written.
  const char *filter;
};

// What can be settled without the repository writes no term: a false left part ends an And with
// "and()". In the Or of T==F and Size > 1 the false part drops out, and the or group holds the
// Size term alone. A class test, or an attribute on the right side, has no term here and fails
// with 39.
TEST(ConditionFilter, WritesTermsForWhatOnlyTheRepositoryDecides) {
  FolderDomain::instance();
  const FilterCase cases[] = {
      {"==A:TestFiles:DirectoryObject::Hidden:T", 2, 0, "and(and(term(Hidden,0,\"T\")))"},
      {"==T:A:TestFiles:DirectoryObject::Hidden", 2, 39, "and()"},
      {"A==T:T:==N1:N1", 0, 0, "and()"},
      {"A==T:F:==A:TestFiles:File::Size:N1", 1, 0, "and()"},
      {"O==T:T:==A:TestFiles:File::Size:N1", 0, 0, "and()"},
      {"O==T:F:>A:TestFiles:File::Size:N1", 2, 0, "and(or(and(term(Size,4,\"1.000\"))))"},
      {"A==A:TestFiles:DirectoryObject::Hidden:T:=~A:TestFiles:File::Text:Sabc", 2, 0,
       "and(and(and(term(Hidden,0,\"T\")),and(term(Text,6,\"^.*abc.*$\"))))"},
      {"IA:TestFiles:DirectoryObject::SimpleName:Sa,Sb", 2, 0,
       "and(and(term(SimpleName,10,\"a, b\")))"},
      {"IN2:N1,N2", 0, 0, "and()"},
      {"IN3:N1,N2", 1, 0, "and()"},
      {"NC:TestFiles:File", 2, 39, "and()"},
      {"C:TestFiles:File", 2, 39, "and()"},
      {"==N1:Sa", 2, 41, "and()"},
      // A failing right part leaves the group as far as it was built.
      {"A==A:TestFiles:DirectoryObject::Hidden:T:C:TestFiles:File", 2, 39,
       "and(and(and(term(Hidden,0,\"T\"))))"},
  };
  for (const FilterCase &c : cases) {
    KivoStatus status;
    KivoString text(c.stored);
    const GeneralPredicate condition(status, text);
    ASSERT_TRUE(status.isOk()) << c.stored;
    host::talq::QueryFilterTree filter;
    // Goes in as well as out: it has to be undecided on entry, or evaluate() would write nothing.
    int truth = kTruthUndecided;
    condition.evaluate(status, KivoBindingStack(), truth, &filter);
    EXPECT_EQ(truth, c.truth) << c.stored;
    EXPECT_EQ(status.getCode(), c.code) << c.stored << ": " << status.getMessage();
    EXPECT_EQ(filter.getText(), c.filter) << c.stored;
  }
}

TEST(ConditionFilter, EntryStateAndMissingFilter) {
  FolderDomain::instance();
  KivoStatus status;
  KivoString text("A==A:TestFiles:DirectoryObject::Hidden:T:==T:T");
  const GeneralPredicate condition(status, text);
  host::talq::QueryFilterTree filter;
  // A truth value already settled on entry stays as it is, and no term is written although the
  // condition has one to write.
  int truth = kTruthFalse;
  condition.evaluate(status, KivoBindingStack(), truth, &filter);
  EXPECT_EQ(truth, kTruthFalse);
  EXPECT_EQ(filter.getText(), "and()");
  // Undecided again, so evaluation now reaches the Hidden term and needs the filter that is
  // missing.
  truth = kTruthUndecided;
  EXPECT_THROW(condition.evaluate(status, KivoBindingStack(), truth, nullptr), host::com::ComError);
}

// LIKE finds its pattern anywhere in a text, so the form sent is opened up with .* on each side
// that the pattern does not anchor itself: "^abc" becomes "^abc.*$". An escaped \^ or \$ is plain
// text and a ^ inside brackets negates the class, so none of these count as anchors.
TEST(ConditionFilter, LikePatternsAreUnanchored) {
  const struct {
    const char *pattern;
    const char *sent;
  } cases[] = {
      {"abc", "^.*abc.*$"},       {"^abc", "^abc.*$"},        {"[^a]b$", "^.*[^a]b$"},
      {"\\^abc", "^.*\\^abc.*$"}, {"abc\\$", "^.*abc\\$.*$"}, {"", "^.*.*$"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(unanchoredPattern(c.pattern).str(), c.sent) << c.pattern;
}

} // namespace
