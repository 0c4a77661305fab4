/*
 * Puts questions about one object of a remote domain into request lines, sends them to the
 * domain's library and turns the text that comes back into values, classes and objects. Attribute
 * values and related objects are not kept, so asking again costs another request. Most methods
 * take the same path: reset the status, build the request, send it with ask, then cut the answer
 * with singleValue or answerLines. An identifier that answers a construction or relationship
 * request leads to a second request, in getDerivedClass, because the library names the object's
 * actual class.
 */
#include "kivo/domains/remote_object.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/information_query.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/graphic.h"
#include "kivo/foundation/text_utilities.h"

#include <iostream>
#include <vector>

namespace {

constexpr int kNotRemoteCode = 51;
constexpr int kArgumentCode = 52;
constexpr int kNoObjectCode = 59;
constexpr int kRemoteErrorCode = 62;

void logLine(const char *operation, const KivoString &text) {
  std::cerr << "*** KivoRemoteObject::" << operation << ": " << text << std::endl;
}

// A single-value answer: the body without the newline that ends it.
KivoString singleValue(const QueryResponse &response) {
  // The last character is removed without a look at it, so the body has to end with its newline,
  // as QueryResponse::hand leaves it. "Anna\n" gives "Anna" and a bare "\n" gives the empty text,
  // which callers read as no answer or as an empty value.
  KivoString value(response.getText());
  if (!value.isEmpty())
    value.deleteAt(value.length() - 1);
  return value;
}

// A list answer: the body cut at each newline; a last piece without one counts when not empty.
std::vector<KivoString> answerLines(const QueryResponse &response) {
  std::vector<KivoString> lines;
  // The view ends at the first zero byte, so the zero bytes with which makeQuery pads a short body
  // yield no line. Empty lines are kept: "a\n\nb" gives "a", "" and "b"; getNaryRelatedObjects
  // stops at the empty one, while getConstructorArguments takes it as a value.
  const std::string_view body(response.getText());
  std::size_t start = 0;
  for (std::size_t end = body.find('\n'); end != std::string_view::npos;
       start = end + 1, end = body.find('\n', start))
    lines.emplace_back(body.substr(start, end - start));
  if (start < body.size())
    lines.emplace_back(body.substr(start));
  return lines;
}

// The argument values as the request carries them: each a blank and its escaped text.
void appendArguments(KivoString &request,
                     const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                     std::uint32_t count) {
  for (std::uint32_t index = 0; index < count; ++index) {
    request += " ";
    request += escapeArgumentString(resolvedValueText(arguments[index]));
  }
}

KivoString domainOf(const KivoClass &objectClass) { return objectClass.getDomain().getName(); }

// Sends the request to the domain's library. A failed query is logged under the operation, after
// the words that lead its message; true when the answer came.
bool ask(const KivoString &domainName, const KivoString &request, QueryResponse &response,
         KivoStatus &status, const char *operation, const char *lead = "Bad status from query: ") {
  // makeQuery sends nothing when the status already holds an error, so callers reset it before
  // they ask.
  KivoInformationQuery::makeQuery(domainName, request, response, status);
  if (status.isOk())
    return true;
  logLine(operation, KivoString(lead) += status.getMessage());
  return false;
}

// The request of an object's member: its name, then the object's identifier.
KivoString memberRequest(const KivoString &member, const KivoString &identifier) {
  // No newline is added here; makeQuery ends a request that has none, so "Name" and "42" leave as
  // "Name 42\n".
  KivoString request = member;
  request += " ";
  request += identifier;
  return request;
}

// A request about one object: the operation's word, the identifier and the class name.
KivoString objectRequest(const char *word, const KivoString &identifier,
                         const KivoClass &objectClass) {
  // The word brings its own trailing blank: "#Display# ", "42" and the class "Customer" give
  // "#Display# 42 Customer\n".
  KivoString request(word);
  request += identifier;
  request += " ";
  request += objectClass.getName();
  request += "\n";
  return request;
}

const QX_TUnboundedSequence<KivoAttribute> *argumentList(const KivoClass &objectClass, int mode) {
  switch (mode) {
  case 1:
    return &objectClass.getConstructorAttributes();
  case 2:
    return &objectClass.getConstructAttributes();
  case 3:
    return &objectClass.getSecondConstructAttributes();
  default:
    return nullptr;
  }
}

const char *modeWord(int mode) {
  // A mode outside 1 to 3 would read as 3 here; argumentList has to refuse it first.
  return mode == 1 ? "#Connect# " : mode == 2 ? "#Construct# " : "#Construct2# ";
}

} // namespace

// Nothing is asked of the library, so an identifier it does not know goes unnoticed until a later
// request. For a class outside the remote domains the object keeps the identifier but gets the
// undefined class.
KivoRemoteObject::KivoRemoteObject(KivoStatus &status, const KivoClass &objectClass,
                                   const KivoString &identifier)
    : objectClass(objectClass), identifier(identifier) {
  status = okStatus();
  if (!objectClass.getDomain().isRemote()) {
    status = KivoStatus(kRemoteErrorCode, kMsgNameNotFound, domainOf(objectClass));
    this->status = status;
    this->objectClass = KivoClass::undefinedClass();
  }
}

// Creates the object in the library: the arguments are checked against the attribute list of the
// mode and sent, and the identifier that comes back is used to ask for the object's class. Class
// and identifier are stored at the very end, so no half-made object is left behind; the returns up
// to a failed construction query leave default members, and those after it call becomeFailed. The
// caller has to read the status.
KivoRemoteObject::KivoRemoteObject(KivoStatus &status, const KivoClass &askedClass,
                                   const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                   int mode) {
  status = okStatus();
  const QX_TUnboundedSequence<KivoAttribute> *list = argumentList(askedClass, mode);
  if (!list) {
    status = KivoStatus(kRemoteErrorCode, kMsgBadConstructionMode);
    return;
  }
  // The shorter list decides: with 3 attributes and 2 arguments, 2 are checked and sent; surplus
  // arguments are dropped without an error.
  const std::uint32_t count = std::min(list->Length(), arguments.Length());
  for (std::uint32_t index = 0; index < count; ++index) {
    // Arguments go out by position, without their names, so a wrong order has to be caught here.
    if (arguments[index].getAttribute().getName() != (*list)[index].getName()) {
      status = KivoStatus(kArgumentCode, kMsgArgumentNameMismatch);
      return;
    }
  }
  KivoString request(modeWord(mode));
  request += askedClass.getName();
  appendArguments(request, arguments, count);
  request += "\n";
  QueryResponse response;
  if (!ask(domainOf(askedClass), request, response, status, "KivoRemoteObject",
           "Bad status from query - "))
    return;
  const KivoString answer = singleValue(response);
  if (answer.isEmpty()) {
    logLine("KivoRemoteObject", "No argument returned");
    status = KivoStatus(kQueryAnswerCode, kMsgNoObjectReturned, askedClass.getName(),
                        domainOf(askedClass));
    becomeFailed();
    return;
  }
  KivoClass derived;
  getDerivedClass(derived, answer, askedClass, status);
  if (status.isError()) {
    logLine("KivoRemoteObject", KivoString("Could not get object class - ") += status.getMessage());
    becomeFailed();
    return;
  }
  objectClass = derived;
  identifier = answer;
}

KivoRemoteObject::~KivoRemoteObject() = default;

void KivoRemoteObject::becomeFailed() {
  // The constructor resets the status it is given, so a local one takes that and the caller's
  // error survives.
  KivoStatus fresh;
  *this = KivoRemoteObject(fresh, KivoClass::undefinedClass(), "undefined");
}

// The wording falls back to the identifier when the display text fails or is empty; its status
// stays local so that the caller's own error is not disturbed.
KivoString KivoRemoteObject::attributeInWords(const KivoAttribute &attribute) {
  KivoStatus status;
  const KivoString arguments = getDisplayText(status);
  if (status.isOk() && !arguments.isEmpty())
    return loadString(kMsgAttributeOfNamedObject, attribute.getName(),
                      loadString(kMsgObjectWithArguments, objectClass.getName(), arguments));
  return loadString(kMsgAttributeOfObject, attribute.getName(), identifier);
}

KivoClass KivoRemoteObject::getClass(KivoStatus &status) {
  status = okStatus();
  return objectClass;
}

KivoAbstractObject *KivoRemoteObject::clone() const { return new KivoRemoteObject(*this); }

KivoAbstractObject *KivoRemoteObject::asObjectOf(const KivoClass &asked) {
  return asked.getDomain().isRemote() ? this : nullptr;
}

void KivoRemoteObject::display(KivoStatus &status) {
  QueryResponse response;
  status = okStatus();
  ask(domainOf(objectClass), objectRequest("#Display# ", identifier, objectClass), response, status,
      "display");
}

// Asks the library to take the object apart and pairs the lines by position with the attributes of
// construction mode 2. Values are appended to result. Fewer lines than attributes are accepted;
// with 2 attributes and 3 lines the first two values stay in result and the third line sets status
// 52.
QX_TUnboundedSequence<KivoAttributeValue> &
KivoRemoteObject::getConstructorArguments(KivoStatus &status,
                                          QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  const QX_TUnboundedSequence<KivoAttribute> &list = objectClass.getConstructAttributes();
  QueryResponse response;
  if (!ask(domainOf(objectClass), objectRequest("#Decompose# ", identifier, objectClass), response,
           status, "getConstructorArguments"))
    return result;
  const std::vector<KivoString> lines = answerLines(response);
  for (std::uint32_t index = 0; index < lines.size(); ++index) {
    if (index >= list.Length()) {
      status =
          KivoStatus(kArgumentCode, kMsgTooManyDecomposeLines, lines[index], objectClass.getName());
      logLine("getConstructorArguments", KivoString("Argument mismatch: ") += status.getMessage());
      return result;
    }
    result.Append(KivoAttributeValue(unescape(lines[index]), list[index]));
  }
  return result;
}

void KivoRemoteObject::adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                           int relative) {
  adjustFileArgumentValues(arguments, relative);
}

KivoAttributeValue KivoRemoteObject::getAttributeValue(KivoStatus &status,
                                                       const KivoAttribute &attribute) {
  status = okStatus();
  QueryResponse response;
  if (!ask(domainOf(attribute.getClass()), memberRequest(attribute.getName(), identifier), response,
           status, "getAttributeValue"))
    return KivoAttributeValue();
  const int type = attribute.getType();
  // Checked after the request, so the library is asked even for a type that is then refused.
  if (type != STRING && type != FILENAME && type != ANYTEXT) {
    status = KivoStatus(kRemoteErrorCode, kMsgRemoteAttributeType);
    return KivoAttributeValue();
  }
  // An empty answer is a valid value here, unlike for a graphic or a unary relationship.
  return KivoAttributeValue(attribute, KivoValue(singleValue(response), type == FILENAME));
}

KivoAttributeValue KivoRemoteObject::getGraphicAttributeValue(KivoStatus &status,
                                                              const KivoAttribute &attribute,
                                                              const KivoGraphic &requested) {
  status = okStatus();
  KivoGraphic asked = requested;
  // With a zero flag the size is set to 0 by 0 before the specification is formed; the change is
  // made on asked because requested is const.
  if (asked.getFlag() == 0) {
    KivoGraphicSize size = asked.getSize();
    size.setWidth(0);
    size.setHeight(0);
    asked.setSize(size);
  }
  const KivoString specification = asked.getSpecification(status);
  if (status.isError()) {
    logLine("getGraphicAttributeValue",
            KivoString("Bad status from KivoGraphic::writeImage(): ") += status.getMessage());
    return KivoAttributeValue();
  }
  KivoString request = memberRequest(attribute.getName(), identifier);
  request += " ";
  request += specification;
  QueryResponse response;
  const KivoString domainName = domainOf(attribute.getClass());
  if (!ask(domainName, request, response, status, "getGraphicAttributeValue"))
    return KivoAttributeValue();
  const KivoString answer = singleValue(response);
  if (answer.isEmpty()) {
    // An object without a picture is a value that fails, told once where it is shown.
    status = KivoStatus(kQueryAnswerCode, kMsgNoGraphicReturned, attributeInWords(attribute),
                        domainName);
    return KivoAttributeValue();
  }
  const KivoGraphic graphic(status, answer);
  if (status.isError()) {
    logLine("getGraphicAttributeValue",
            KivoString("could not construct graphic object - ") += status.getMessage());
    return KivoAttributeValue();
  }
  return KivoAttributeValue(attribute, graphic);
}

namespace {

// The related object of an identifier in a relationship's answer, of the class its library
// names; the undefined object, with the failure logged under the operation, when there is none.
KivoObject relatedObject(const KivoString &identifier, const KivoRelationship &relationship,
                         KivoStatus &status, const char *operation) {
  KivoClass derived;
  // The target class is just the declared one, so the library is asked for the object's own class,
  // which is then looked up in the target class's domain.
  KivoRemoteObject::getDerivedClass(derived, identifier, relationship.getTargetClass(), status);
  if (status.isError()) {
    logLine(operation, KivoString("Could not get object class - ") += status.getMessage());
    return KivoObject();
  }
  const KivoRemoteObject related(status, derived, identifier);
  if (status.isError()) {
    logLine(operation, KivoString("Could not construct remote object - ") += status.getMessage());
    return KivoObject();
  }
  return makeObject(related);
}

} // namespace

KivoObject KivoRemoteObject::getUnaryRelatedObject(KivoStatus &status,
                                                   const KivoRelationship &relationship) {
  status = okStatus();
  const KivoClass source = relationship.getSourceClass();
  QueryResponse response;
  if (!ask(domainOf(source), memberRequest(relationship.getName(), identifier), response, status,
           "getUnaryRelatedObject"))
    return KivoObject();
  const KivoString answer = singleValue(response);
  if (answer.isEmpty()) {
    logLine("getUnaryRelatedObject", KivoString("No argument returned") += relationship.getName());
    // An absent object is an error here, while the n-ary form answers an empty list with a good
    // status.
    status = KivoStatus(kNothingRelatedCode, kMsgNoRelatedObject, source.getAlias(),
                        relationship.getName());
    return KivoObject();
  }
  return relatedObject(answer, relationship, status, "getUnaryRelatedObject");
}

QX_TUnboundedSequence<KivoObject> &
KivoRemoteObject::getNaryRelatedObjects(KivoStatus &status,
                                        QX_TUnboundedSequence<KivoObject> &result,
                                        const KivoRelationship &relationship) {
  status = okStatus();
  QueryResponse response;
  if (!ask(domainOf(relationship.getSourceClass()),
           memberRequest(relationship.getName(), identifier), response, status,
           "getNaryRelatedObjects"))
    return result;
  // Each line read costs a #GetClass# request of its own, so 10 identifiers make 11 requests.
  // Reading ends at the first empty line: "a\nb\n\nc\n" yields a and b. A failing line returns
  // with the earlier objects still in result.
  for (const KivoString &line : answerLines(response)) {
    if (line.isEmpty())
      break;
    const KivoObject related = relatedObject(line, relationship, status, "getNaryRelatedObjects");
    if (status.isError())
      return result;
    result.Append(related);
  }
  return result;
}

void KivoRemoteObject::getDerivedClass(KivoClass &result, const KivoString &identifier,
                                       const KivoClass &objectClass, KivoStatus &status) {
  status = okStatus();
  // Set before anything can fail, so an error exit leaves the undefined class. The arguments
  // result and objectClass must be different objects, as the domain is read from objectClass
  // afterwards.
  result = KivoClass::undefinedClass();
  QueryResponse response;
  const KivoDomain domain = objectClass.getDomain();
  if (!ask(domain.getName(), objectRequest("#GetClass# ", identifier, objectClass), response,
           status, "getDerivedClass", "Bad status from query -> "))
    return;
  const KivoString answer = singleValue(response);
  if (answer.isEmpty()) {
    logLine("getDerivedClass", "No argument returned");
    status = KivoStatus(kQueryAnswerCode, kMsgNoObjectReturned, identifier, domain.getName());
    return;
  }
  const KivoClass derived = domain.getClass(answer, status);
  if (status.isError()) {
    logLine("getDerivedClass", KivoString("Could not construct class - ") += status.getMessage());
    return;
  }
  result = derived;
}

KivoRemoteObject *KivoRemoteObject::makeRemote(KivoStatus &status, const KivoClass &objectClass,
                                               KivoAbstractObject *body) {
  status = okStatus();
  // Only a remote body may be read as one: whatever another body answers for itself is never
  // taken for a remote object.
  auto *remote = dynamic_cast<KivoRemoteObject *>(body);
  // The cast above gives null for a null body as well; asObjectOf then adds the test on the asked
  // class's domain.
  if (remote && dynamic_cast<KivoRemoteObject *>(remote->asObjectOf(objectClass)))
    return remote;
  KivoStatus ignored;
  const KivoString ownClass = body ? body->getClass(ignored).getName() : KivoString();
  status = KivoStatus(kNotRemoteCode, kMsgNotRemoteObject, ownClass, objectClass.getName());
  logLine("makeRemote", status.getMessage());
  return nullptr;
}

namespace {

// Refresh and clean tell the library; its answer carries nothing.
void tellDomain(const KivoString &domainName, const char *request, const char *operation,
                const char *purpose) {
  KivoStatus status;
  // The lookup shares its status with the query: if it fails, nothing is sent and the line below
  // reports the lookup's error.
  const KivoDomain domain(domainName, status);
  QueryResponse response;
  KivoInformationQuery::makeQuery(domainName, request, response, status);
  if (status.isError())
    std::cerr << "--- KivoRemoteObject::" << operation << ": Status from domain " << domainName
              << " for " << purpose << ": " << status.getMessage() << std::endl;
}

} // namespace

void KivoRemoteObject::refreshDomain(const KivoString &domainName) {
  tellDomain(domainName, "#Refresh#\n", "refreshDomain", "refresh");
}

void KivoRemoteObject::cleanDomain(const KivoString &domainName) {
  tellDomain(domainName, "#Clean#\n", "cleanDomain", "clean");
}

// Gets the selection with a single request, as the lines carry the class names themselves and no
// #GetClass# follows. A selection that is empty or names an unknown class empties result, earlier
// contents included.
void KivoRemoteObject::getSelected(KivoStatus &status, const KivoString &domainName,
                                   QX_TUnboundedSequence<KivoObject> &result, KivoString &answer) {
  const KivoDomain domain(domainName, status);
  if (domain.isTALQDomain())
    return;
  QueryResponse response;
  KivoInformationQuery::makeQuery(domainName, "#GetSelected#\n", response, status);
  if (status.isError())
    return;
  // Handed over before the lines are cut, so the caller has the raw text even when a line is
  // refused below.
  answer = KivoString(response.getText());
  const std::vector<KivoString> lines = answerLines(response);
  if (lines.empty() || lines.front().isEmpty()) {
    status = KivoStatus(kNoObjectCode, KivoString());
    logLine("getSelected", "empty object Id.");
    result.Clear();
    return;
  }
  for (const KivoString &line : lines) {
    if (line.isEmpty())
      break;
    // The class name is cut at the first backslash from a copy, because the whole line serves as
    // the identifier. A line without a backslash looks up the empty name.
    KivoString rest = line;
    KivoString className;
    if (!cutAtFirst(rest, className, '\\'))
      className.clear();
    const KivoClass objectClass = domain.getClass(className, status);
    if (status.isError()) {
      logLine("getSelected", KivoString("Could not get object class - ") += status.getMessage());
      result.Clear();
      return;
    }
    result.Append(makeObject(KivoRemoteObject(status, objectClass, line)));
  }
}
