/*
 * Makes records that do nothing but carry the arguments they were built from, so that tests can
 * predict each answer. loadSchema describes the classes File and Account and ties them to
 * makeFromArguments, which wraps the arguments in a RecordObject. Attribute functions such as
 * filenameOf later read an argument back from that body by name, while textOf and sizeOf read the
 * shared static text. The statics are common to the records of all domains, so a test that changes
 * them has to reset them. makeRecord is the way in for tests: it pairs plain texts with the
 * attributes of the chosen list and makes the object.
 */
#include "record_domain.h"

#include "kivo/domain/class_body.h"

#include <gtest/gtest.h>

int RecordObject::argumentQuestions = 0;
KivoStatus RecordObject::argumentFailure;
KivoString RecordObject::text;
int RecordObject::displays = 0;

namespace {

// The base constructor wants a status by reference. A static inside the function exists before its
// first use and outlives the domains built with it, which a temporary would not.
KivoStatus &ignoredStatus() {
  static KivoStatus status;
  return status;
}

// The class the arguments were made for: the class of the first argument's attribute.
KivoObject makeFromArguments(KivoStatus &status,
                             const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  status = okStatus();
  // Needs at least one argument, because the class is read from the first one.
  RecordObject body(arguments.First().getAttribute().getClass(), arguments);
  if (arguments.First().getText() == "broken")
    body.fail(KivoStatus(62, "broken record"));
  return makeObject(body);
}

// The cast holds because these functions are attached to classes whose objects makeFromArguments
// builds. The second value passed on is true for file names and false for other text.
KivoValue argumentValue(KivoAbstractObject *object, const char *name, int type) {
  return KivoValue(static_cast<RecordObject *>(object)->argument(name), type == FILENAME);
}

// Looks for the argument called Filename whichever list the record was made from. A File made from
// Name and Folder has none and gives empty text with an ok status.
KivoValue filenameOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return argumentValue(object, "Filename", FILENAME);
}
KivoValue nameOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return argumentValue(object, "Name", STRING);
}
KivoValue userOf(KivoStatus &status, KivoAbstractObject *object) {
  status = okStatus();
  return argumentValue(object, "User", STRING);
}
KivoValue textOf(KivoStatus &status, KivoAbstractObject *) {
  status = okStatus();
  return KivoValue(RecordObject::text, false);
}
// Measures the shared text and not the object, so the size changes for existing records as soon as
// a test sets another text.
KivoValue sizeOf(KivoStatus &status, KivoAbstractObject *) {
  status = okStatus();
  return KivoValue(static_cast<float>(RecordObject::text.length()));
}

} // namespace

RecordObject::RecordObject(const KivoClass &objectClass,
                           const QX_TUnboundedSequence<KivoAttributeValue> &arguments)
    : objectClass(objectClass), arguments(arguments) {}

KivoClass RecordObject::getClass(KivoStatus &result) {
  result = okStatus();
  return objectClass;
}

void RecordObject::display(KivoStatus &result) {
  ++displays;
  result = okStatus();
}

QX_TUnboundedSequence<KivoAttributeValue> &
RecordObject::getConstructorArguments(KivoStatus &result,
                                      QX_TUnboundedSequence<KivoAttributeValue> &list) {
  // Counts before anything else, so failed questions are counted too. The list is filled even when
  // argumentFailure is set, which lets a caller keep the arguments despite the error.
  ++argumentQuestions;
  list = arguments;
  result = argumentFailure;
  return list;
}

KivoString RecordObject::argument(const char *name) const {
  for (std::uint32_t index = 0; index < arguments.Length(); ++index)
    if (arguments[index].getAttribute().getName() == name)
      return arguments[index].getText();
  // A missing argument and one with empty text look the same to the caller.
  return KivoString();
}

RecordDomain::RecordDomain(const KivoString &name) : KivoStandardDomain(ignoredStatus(), name) {}

void RecordDomain::loadSchema() {
  // The class has to exist before its attributes, since each of them is built with it. It is
  // therefore added with empty lists, and the construct lists are put into its body afterwards.
  KivoClass file;
  addClass(file, "File", {}, {}, {}, makeFromArguments);
  QX_TUnboundedSequence<KivoAttribute> construct;
  construct.Append(KivoAttribute("Filename", FILENAME, file, filenameOf));
  file.getBody()->constructAttributes = construct;
  QX_TUnboundedSequence<KivoAttribute> second;
  second.Append(KivoAttribute("Name", STRING, file, nameOf));
  second.Append(KivoAttribute("Folder", FILENAME, file, filenameOf));
  file.getBody()->secondConstructAttributes = second;
  // Filename and Name are registered here as ordinary attributes as well, next to their place in
  // the construct lists. Folder stays a construct argument.
  addAttribute("Filename", file, FILENAME, filenameOf);
  addAttribute("Name", file, STRING, nameOf);
  addAttribute("Text", file, STRING, textOf);
  addAttribute("Size", file, NUMBER, sizeOf);

  KivoClass account;
  addClass(account, "Account", {}, {}, {}, makeFromArguments);
  QX_TUnboundedSequence<KivoAttribute> login;
  login.Append(KivoAttribute("User", STRING, account, userOf));
  login.Append(KivoAttribute("Password", STRING, account, userOf));
  account.getBody()->constructAttributes = login;
  addAttribute("User", account, STRING, userOf);
}

KivoObject makeRecord(const KivoDomain &domain, const char *className,
                      std::initializer_list<std::pair<const char *, const char *>> values,
                      int mode) {
  KivoStatus status;
  const KivoClass objectClass = domain.getClass(className, status);
  const QX_TUnboundedSequence<KivoAttribute> &attributes =
      mode == 3 ? objectClass.getSecondConstructAttributes() : objectClass.getConstructAttributes();
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  std::uint32_t index = 0;
  for (const auto &[name, text] : values) {
    // Values are matched by position, so they must come in the order of the list and must not
    // outnumber it. With mode 3, "Name" meets attribute 0 and "Folder" attribute 1. A wrong name
    // is reported, but the value is still tied to the attribute at that position.
    EXPECT_EQ(attributes[index].getName(), name);
    arguments.Append(KivoAttributeValue(KivoString(text), attributes[index++]));
  }
  KivoObject object(objectClass, arguments, status, mode);
  // A failure marks the test as failed but does not stop it, so the caller may go on with an
  // undefined object.
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return object;
}
