// Objects: the undefined object's answers, equality and copies, the cached constructor
// arguments, and how objects are made.
#include "record_domain.h"
#include "test_domain.h"

#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/object_constructor.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/graphic.h"

#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The counters and the failure are statics of RecordObject, shared by its objects, so SetUp resets
// them for each test. TearDown clears the failure once more because the fixtures of other suites
// do not, and their records would go on reporting it.
class Objects : public ShippedResources {
protected:
  void SetUp() override {
    ShippedResources::SetUp();
    RecordObject::argumentQuestions = 0;
    RecordObject::argumentFailure = okStatus();
    RecordObject::displays = 0;
  }
  void TearDown() override {
    RecordObject::argumentFailure = okStatus();
    ShippedResources::TearDown();
  }

  RecordDomain domain;
  KivoDomain handle{&domain};
};

TEST_F(Objects, TheUndefinedObjectAnswersNothingAndSaysSo) {
  const KivoObject undefined;
  const KivoStatus expected(63, loadString(kMsgUndefinedObject));
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  // Both sequences start with one entry, so an empty result shows that the call cleared what the
  // caller passed in and did not just leave it alone.
  arguments.Append(KivoAttributeValue());
  QX_TUnboundedSequence<KivoObject> related;
  related.Append(KivoObject());
  KivoString extra;
  const KivoAttribute attribute;
  const KivoRelationship relationship;
  // Each row makes one call and names the exact line it must print. The status is the same for the
  // whole table, so the line is what tells the calls apart.
  const struct {
    std::function<bool(KivoStatus &)> ask; // true when the answer is empty
    const char *line;
  } cases[] = {
      {[&](KivoStatus &s) { return undefined.getClass(s) == KivoClass::undefinedClass(); },
       "***ERROR, getClass() called on undefined object***"},
      {[&](KivoStatus &s) { return undefined.getConstructorArguments(arguments, s).IsEmpty(); },
       "***ERROR, getConstructorArguments() called on undefined object***"},
      {[&](KivoStatus &s) { return !undefined.getAttributeValue(attribute, s).hasAttribute(); },
       "***ERROR, getAttributeValue() called on undefined object***"},
      {[&](KivoStatus &s) {
         return !undefined.getGraphicAttributeValue(s, attribute, KivoGraphic()).hasAttribute();
       },
       "***ERROR graphic getAttributeValue called with undefined object***"},
      {[&](KivoStatus &s) {
         return undefined.getUnaryRelatedObject(relationship, s).isUndefined();
       },
       "***ERROR - getUnaryRelatedObject called with undefined object"},
      {[&](KivoStatus &s) {
         return undefined.getNaryRelatedObjects(related, relationship, s, extra, extra).IsEmpty();
       },
       "***ERROR - getNaryRelatedObjects called with undefined object"},
      {[&](KivoStatus &s) { return undefined.getDisplayText(s) == "Undefined"; },
       "***ERROR display called with undefined object"},
      {[&](KivoStatus &s) {
         // display returns its status and does not fill one in, so it is copied into s for the
         // common check. There is no answer to test, hence the plain true.
         s = undefined.display();
         return true;
       },
       "***ERROR display called with undefined object"},
      {[&](KivoStatus &s) { return undefined.writeImage(s) == "Undefined"; },
       "***ERROR - writeImage called with undefined object"},
  };
  for (const auto &row : cases) {
    KivoStatus status;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(row.ask(status)) << row.line;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(row.line) + "\n");
    EXPECT_EQ(status, expected) << row.line;
  }
  // These two calls have no status parameter and must answer without printing anything.
  testing::internal::CaptureStderr();
  EXPECT_EQ(undefined.getObjectId(), "");
  EXPECT_EQ(undefined.getInterface(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Objects, EqualityCopiesAndAssignment) {
  const KivoObject report = makeRecord(handle, "File", {{"Filename", "/d/report.txt"}});
  const KivoObject same = makeRecord(handle, "File", {{"Filename", "/d/report.txt"}});
  const KivoObject other = makeRecord(handle, "File", {{"Filename", "/d/other.txt"}});
  EXPECT_EQ(KivoObject(), KivoObject::undefinedObject());
  EXPECT_NE(report, KivoObject());
  EXPECT_NE(KivoObject(), report);
  EXPECT_EQ(report, same);
  EXPECT_NE(report, other);
  // Objects made separately have separate bodies and still compare equal, so equality goes by
  // content and not by the address of the body.
  EXPECT_NE(report.getBody(), same.getBody());

  KivoObject copy = report;
  // Copying clones the body, so the copy does not share its state with the original.
  EXPECT_NE(copy.getBody(), report.getBody());
  KivoAbstractObject *held = copy.getBody();
  // Self-assignment must leave the body in place. Releasing the old body before cloning the source
  // would destroy the very object that is being copied.
  copy = copy;
  EXPECT_EQ(copy.getBody(), held);
  copy = KivoObject();
  EXPECT_TRUE(copy.isUndefined());
  KivoObject undefined;
  // Assigning undefined to undefined covers the case where neither side has a record behind it.
  undefined = KivoObject::undefinedObject();
  EXPECT_TRUE(undefined.isUndefined());
}

TEST_F(Objects, ConstructorArgumentsAreAskedOnceEvenWhenTheFirstQuestionFails) {
  KivoObject report = makeRecord(handle, "File", {{"Filename", "/d/report.txt"}});
  // The failure affects the question for the arguments, not the making of the record, so it can be
  // set once report exists.
  RecordObject::argumentFailure = KivoStatus(62, "unreadable");
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  KivoStatus status;
  report.getConstructorArguments(arguments, status);
  EXPECT_EQ(status, KivoStatus(62, "unreadable"));
  RecordObject::argumentFailure = okStatus();
  report.getConstructorArguments(arguments, status);
  // RecordObject fills the list before it reports the failure, so the cache holds the full
  // arguments after the failed first call, and the display text is complete. The count stays at 1
  // because this call and the one before it used the cache.
  EXPECT_EQ(report.getDisplayText(status), "Filename=/d/report.txt");
  EXPECT_EQ(RecordObject::argumentQuestions, 1);
  // A copy carries the cache along.
  const KivoObject copy = report;
  copy.getConstructorArguments(arguments, status);
  EXPECT_EQ(RecordObject::argumentQuestions, 1);
  // The same sequence went through three calls and still has one entry, so its contents are
  // replaced and not appended to.
  EXPECT_EQ(arguments.Length(), 1u);
}

TEST_F(Objects, DisplayTextsHideThePassword) {
  const KivoObject account =
      makeRecord(handle, "Account", {{"User", "ann"}, {"Password", "s3cr et"}});
  KivoStatus status;
  // The mask is eight stars for a password of seven characters, so its length does not show. The
  // image below is masked in the same way and therefore cannot bring back the same account.
  EXPECT_EQ(account.getDisplayText(status), "User=ann,Password=********");
  EXPECT_EQ(account.writeImage(status), "FileSys:Account:User=ann,Password=********");
  // The masking happens when text is produced; the body keeps the real value for code that needs
  // it.
  EXPECT_EQ(static_cast<RecordObject *>(account.getBody())->argument("Password"), "s3cr et");
  // Neither the display text nor the image went through the body's display, which is called by
  // KivoObject::display alone here.
  EXPECT_EQ(RecordObject::displays, 0);
  EXPECT_TRUE(account.display().isOk());
  EXPECT_EQ(RecordObject::displays, 1);
}

TEST_F(Objects, MakingFailsOnAnEmptyValueAndOnABodyThatFailed) {
  KivoStatus status;
  const KivoClass file = handle.getClass("File", status);
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(KivoAttributeValue(KivoString(""), file.getConstructAttributes()[0]));
  EXPECT_TRUE(KivoObject(file, arguments, status, 2).isUndefined());
  EXPECT_EQ(status, KivoStatus(62, loadString(kMsgEmptyArgumentValue)));

  // For the text "broken", makeFromArguments puts a failed status into the body. makeObject then
  // drops the record, returns the undefined object and prints a line.
  arguments.Replace(0, KivoAttributeValue(KivoString("broken"), file.getConstructAttributes()[0]));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(KivoObject(file, arguments, status, 2).isUndefined());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "***makeObject returning undefined object***\n");
}

// Counts through a pointer because the class is given a temporary Recording and works with a clone
// of it. A counter held by value would be raised in the clone, where the test could not see it.
class Recording : public KivoObjectConstructor {
public:
  explicit Recording(int *calls) : calls(calls) {}
  KivoObjectConstructor *clone() const override { return new Recording(*this); }
  KivoObject construct(KivoStatus &status, const KivoClass &objectClass,
                       const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                       int mode) override {
    ++*calls;
    // Goes to the domain directly. Making a KivoObject of objectClass here would lead back into
    // this constructor object and never end.
    return objectClass.getDomain().makeObject(objectClass, arguments, status, mode);
  }

private:
  int *calls;
};

TEST_F(Objects, AClassWithAConstructorObjectMakesItsObjectsThroughIt) {
  KivoStatus status;
  const KivoClass file = handle.getClass("File", status);
  int calls = 0;
  KivoClass derived;
  // derived is filled in by addClass and can be used only afterwards. It borrows the construct
  // attributes and the constructor function of File.
  domain.addClass(derived, "Derived", file.getConstructAttributes(), classList(file),
                  file.getConstructorFunction(), Recording(&calls));
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  // The value is tied to File's own Filename attribute, and makeFromArguments takes the class from
  // there, so the record inside reports File and not Derived. The test therefore checks the count
  // and that an object was made.
  arguments.Append(KivoAttributeValue(KivoString("/d/a"), file.getConstructAttributes()[0]));
  const KivoObject made(derived, arguments, status, 2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(made.isUndefined());
}

} // namespace
