/*
 * Parses a schema file by recursive descent and defines its contents in a new domain body as it
 * goes. read takes the header, creates the body and hands each class to parseClass, which gathers
 * a ClassDefinition, has defineClass add it and then parses its members. Tokens pass through a
 * two-place window, previous and current: each parse method starts with current on the token that
 * led to it and stops on the first token it does not consume. Class-valued members wait in
 * deferred until the end of the file. Each read starts by resetting this shared state, so one
 * reader can serve many files in turn.
 */
#include "kivo/domains/remote_schema_reader.h"

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/domains/remote_domain.h"
#include "kivo/foundation/text_utilities.h"

#include <cctype>
#include <iostream>

namespace {

// Every failure raised in this reader itself carries this code; the message tells them apart.
constexpr int kSchemaErrorCode = 62;

// The names that messages print, indexed by token kind.
const char *const kKindNames[] = {
    "<EOF>",       "<ERROR>",     "domain",       "class",    "end_class", "persistent_id",
    "connector",   "constructor", "constructor2", "selector", "<NAME>",    "<CLASS>",
    "<CLASS SET>", "boolean",     "number",       "string",   "filename",  "graphic",
};
// Entries must stay in step with SchemaTokenKind: scanToken uses the position of a matching word
// as its token kind, so a name out of place would change the grammar, not just the messages.
constexpr int kKindCount = sizeof(kKindNames) / sizeof(kKindNames[0]);

// The cast matters for bytes above 127: where char is signed they would be negative, which
// std::isspace does not accept.
bool isSpace(char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; }

bool isSectionKeyword(int kind) {
  return kind == kTokenConnector || kind == kTokenConstructor || kind == kTokenConstructor2;
}

// Type words count as names too, so an argument or attribute may itself be called "filename" or
// "number". Relies on the type words being the last kinds of the enum.
bool isName(int kind) { return kind == kTokenName || kind >= kTokenBoolean; }

// How a token reads in a parse error.
KivoString tokenImage(const SchemaToken &token) {
  // scanToken splits references at the dot and strips the star, so these two kinds have to be put
  // together again; other tokens hold their whole word in text.
  if (token.kind != kTokenClassReference && token.kind != kTokenClassSetReference)
    return token.text;
  KivoString image = token.domain;
  image += ".";
  image += token.text;
  if (token.kind == kTokenClassSetReference)
    image += "*";
  return image;
}

} // namespace

// The number is that of the line scanned last. When a check concerns previous, current has already
// been read and may lie on a later line.
KivoString RemoteSchemaReader::linePrefix() const {
  KivoString prefix("line ");
  prefix += intToString(lineNumber);
  prefix += ": ";
  return prefix;
}

// Drops the domain pointer without deleting the body, so whoever needs the body must take the
// pointer first. headerName is left alone here, which lets getHeaderName answer after a finished
// read.
void RemoteSchemaReader::reset() {
  if (file.is_open())
    file.close();
  // A read that reached the end leaves the end and fail flags set; they are cleared before the
  // stream is used for another file.
  file.clear();
  line.clear();
  cursor = 0;
  lineNumber = 0;
  parseFailed = false;
  domain = nullptr;
  previous = SchemaToken();
  current = SchemaToken();
  deferred.clear();
}

bool RemoteSchemaReader::readLine() {
  // Lines of any length are read whole; comment and empty lines are counted and skipped.
  while (std::getline(file, line)) {
    ++lineNumber;
    cursor = 0;
    // A '#' starts a comment in the first column only; after leading blanks it is part of a word.
    if (!line.empty() && line[0] != '#')
      return true;
  }
  line.clear();
  cursor = 0;
  return false;
}

// Words are separated by white space alone, and line ends mean nothing to the grammar, so a
// declaration may run over several lines. Once the file is exhausted, each further call gives
// kTokenEnd again.
void RemoteSchemaReader::scanToken(SchemaToken &token) {
  for (;;) {
    while (cursor < line.size() && isSpace(line[cursor]))
      ++cursor;
    if (cursor < line.size())
      break;
    if (!readLine()) {
      token.kind = kTokenEnd;
      token.valueType = 12;
      return;
    }
  }
  const std::size_t start = cursor;
  while (cursor < line.size() && !isSpace(line[cursor]))
    ++cursor;
  std::string word = line.substr(start, cursor - start);
  bool set = false;
  // The star is cut off before the keyword search and the split, so "lib.Part*" is handled as
  // "lib.Part" with set remembered.
  if (word.back() == '*') {
    word.pop_back();
    set = true;
  }
  token.domain.clear();
  token.valueType = 12;
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (word != kKindNames[kind])
      continue;
    token.text = KivoString(word);
    // These entries are display names for messages, not words of the language; written literally
    // in a file they become an error token, which no grammar check accepts.
    if (kind == kTokenEnd || kind == kTokenError || kind == kTokenName ||
        kind == kTokenClassReference) {
      std::cerr << linePrefix() << "unknown token " << word
                << "; use domain_name.class_name to denote a class" << std::endl;
      token.kind = kTokenError;
      return;
    }
    token.kind = kind;
    // The type words follow the order of the value types, counted from 0: "string" is kind 15 and
    // gets 15 - 13 = 2, "graphic" gets 17 - 13 = 4. Reordering either side breaks the mapping.
    if (kind >= kTokenBoolean)
      token.valueType = kind - kTokenBoolean;
    return;
  }
  // Splits at the last dot, so the domain part may contain dots itself: "a.b.Part" gives domain
  // "a.b" and class "Part".
  const std::size_t dot = word.rfind('.');
  if (dot == std::string::npos) {
    token.kind = kTokenName;
    token.text = KivoString(word);
    return;
  }
  token.kind = set ? kTokenClassSetReference : kTokenClassReference;
  token.domain = KivoString(word.substr(0, dot));
  token.text = KivoString(word.substr(dot + 1));
}

// With 1 the window slides by one token; with 2 both places are filled afresh and the old current
// is lost, so it must have been dealt with before.
void RemoteSchemaReader::getToken(int amount) {
  if (amount == 1) {
    previous = current;
    scanToken(current);
    return;
  }
  if (amount == 2) {
    scanToken(previous);
    scanToken(current);
    return;
  }
  std::cerr << linePrefix() << "internal error: Get_Token called with Amount = " << amount
            << std::endl;
  scanToken(current);
}

void RemoteSchemaReader::parseError(KivoStatus &status, const SchemaToken &token,
                                    const char *expected) {
  parseFailed = true;
  std::cerr << linePrefix() << "Parse Error: expected " << expected << ", saw " << tokenImage(token)
            << "\nToken kind was " << token.kind << std::endl;
  status = KivoStatus(kSchemaErrorCode, kMsgSchemaParseError);
}

// Because the status is overwritten with OK, an earlier error must be acted on before the next
// check is called.
bool RemoteSchemaReader::expect(KivoStatus &status, const SchemaToken &token, int kind) {
  status = okStatus();
  if (token.kind == kind)
    return true;
  parseError(status, token, kKindNames[kind]);
  return false;
}

bool RemoteSchemaReader::expectName(KivoStatus &status, const SchemaToken &token) {
  status = okStatus();
  if (isName(token.kind))
    return true;
  parseError(status, token, kKindNames[kTokenName]);
  return false;
}

// Accepts class references, class sets and the primitive words, which are the kinds from 11
// upwards; a plain name, kind 10, is refused.
bool RemoteSchemaReader::expectType(KivoStatus &status, const SchemaToken &token) {
  status = okStatus();
  if (token.kind >= kTokenClassReference)
    return true;
  parseError(status, token, "a type");
  return false;
}

bool RemoteSchemaReader::expectPrimitiveType(KivoStatus &status, const SchemaToken &token) {
  status = okStatus();
  if (token.kind >= kTokenBoolean)
    return true;
  parseError(status, token, "a primitive type");
  return false;
}

KivoDomain RemoteSchemaReader::findDomain(const KivoString &name, KivoStatus &status) const {
  // The body being built is compared first: during a replacement, the registered domain of the
  // same name would otherwise answer with its old classes.
  if (domain && name == domain->getName()) {
    status = okStatus();
    return KivoDomain(domain);
  }
  return KivoDomain(name, status, replacing ? 0 : secondList);
}

KivoClass RemoteSchemaReader::findClass(const KivoString &domainName, const KivoString &className,
                                        KivoStatus &status) const {
  const KivoDomain found = findDomain(domainName, status);
  if (status.isError())
    return KivoClass();
  return found.getClass(className, status);
}

void RemoteSchemaReader::readSchemaFile(KivoStatus &status, const KivoString &path,
                                        int secondListFlag) {
  replacing = false;
  secondList = secondListFlag;
  read(status, path);
}

KivoRemoteDomain *RemoteSchemaReader::readReplacement(KivoStatus &status, const KivoString &path) {
  replacing = true;
  secondList = 1;
  read(status, path);
  // Taken before reset clears the member. It is null when the read failed before the body was
  // created, and deleting null does nothing.
  KivoRemoteDomain *built = domain;
  replacing = false;
  secondList = 0;
  if (status.isError()) {
    delete built;
    built = nullptr;
  }
  reset();
  return built;
}

void RemoteSchemaReader::read(KivoStatus &status, const KivoString &path) {
  status = okStatus();
  reset();
  headerName.clear();
  // Binary mode leaves carriage returns in the lines; scanToken skips them as white space, so
  // files with either kind of line end read alike.
  file.open(path.str(), std::ios::in | std::ios::binary);
  if (!file.is_open()) {
    std::cerr << linePrefix() << "unable to open " << path << std::endl;
    status = KivoStatus(kSchemaErrorCode, kMsgFileNotOpened, path);
    return;
  }
  getToken(1);
  if (!expect(status, current, kTokenDomain))
    return;
  getToken(2);
  if (!expectName(status, previous))
    return;
  headerName = previous.text;
  // A second word with a dot in it was scanned as a class reference; joining the parts restores
  // it, so "lib.ext" is passed on as "lib.ext" and not as "ext".
  const KivoString secondWord =
      current.kind == kTokenClassReference ? tokenImage(current) : current.text;
  domain = createRemoteDomain(status, previous.text, secondWord, secondList);
  if (!domain) {
    std::cerr << "Error creating new domain: " << status.getMessage() << std::endl;
    return;
  }
  // On each round current is the end_class of the class before, or the header's second word. The
  // end of the file is accepted only here; inside a class it fails the check for whatever was
  // expected.
  while (status.isOk()) {
    getToken(1);
    if (current.kind == kTokenEnd) {
      resolveRelationships(status);
      // A replacement is handed to the caller, which resets after taking it.
      if (!replacing)
        reset();
      return;
    }
    if (!expect(status, current, kTokenClass))
      return;
    parseClass(status);
  }
}

void RemoteSchemaReader::parseClass(KivoStatus &status) {
  getToken(1);
  if (!expectName(status, current))
    return;
  definition = ClassDefinition();
  definition.name = current.text;
  getToken(1);
  while (!isSectionKeyword(current.kind) && !isName(current.kind)) {
    if (!expect(status, current, kTokenClassReference))
      return;
    // An unknown superclass is left out; the class is made all the same.
    KivoStatus lookup;
    // Looked up at once, unlike relationship targets, so a superclass from this file must be
    // defined above the class. The separate lookup status keeps a miss from ending the read.
    const KivoClass superclass = findClass(current.domain, current.text, lookup);
    if (lookup.isOk() && !superclass.isNull())
      definition.superclasses.Append(superclass);
    else
      std::cerr << "******* Undefined Class -> [" << current.domain << "::" << current.text
                << "] used as superclass *********" << std::endl;
    getToken(1);
  }
  if (isName(current.kind)) {
    definition.alias = current.text;
    getToken(1);
  }
  // The argument lists may come in any order, each once: with connector, constructor, constructor
  // the third round finds used[1] set and fails. After three lists another section keyword is left
  // to parseMembers, which rejects it.
  bool used[3] = {false, false, false};
  for (int section = 0; section < 3; ++section) {
    if (section > 0 && !isSectionKeyword(current.kind))
      break;
    const int slot = current.kind == kTokenConstructor    ? 1
                     : current.kind == kTokenConstructor2 ? 2
                                                          : 0;
    if (used[slot]) {
      status = KivoStatus(kSchemaErrorCode, kMsgSchemaSectionRepeated);
      return;
    }
    used[slot] = true;
    parseSection(status, slot == 1   ? definition.constructorArguments
                         : slot == 2 ? definition.constructor2Arguments
                                     : definition.connectorArguments);
    if (status.isError())
      return;
  }
  if (current.kind == kTokenPersistentId) {
    getToken(1);
    if (!expectPrimitiveType(status, current))
      return;
    if (current.valueType != STRING && current.valueType != FILENAME) {
      status = KivoStatus(kSchemaErrorCode, kMsgPersistentIdType);
      return;
    }
    definition.persistentId = 1;
    definition.persistentIdType = current.valueType;
    getToken(1);
  }
  // Must precede parseMembers, which attaches each member to definition.definedClass.
  defineClass(status);
  if (status.isError())
    return;
  parseMembers(status);
}

void RemoteSchemaReader::parseSection(KivoStatus &status,
                                      QX_TUnboundedSequence<KivoAttribute> &arguments) {
  getToken(1);
  while (current.kind != kTokenSelector && current.kind != kTokenEndClass &&
         !isSectionKeyword(current.kind) && current.kind != kTokenPersistentId) {
    getToken(1);
    // Arguments are pairs of type and name, as in "string Code". The short circuit is needed:
    // expectName would reset the status and wipe out the error of a bad type.
    if (!expectPrimitiveType(status, previous) || !expectName(status, current))
      return;
    arguments.Append(KivoAttribute(current.text, previous.valueType, KivoClass()));
    getToken(1);
  }
}

void RemoteSchemaReader::defineClass(KivoStatus &status) {
  KivoClassRecord record;
  record.name = definition.name;
  record.alias = definition.alias;
  record.connectAttributes = definition.connectorArguments;
  record.constructAttributes = definition.constructorArguments;
  record.secondConstructAttributes = definition.constructor2Arguments;
  record.imageFlag = definition.persistentId;
  record.superclasses = definition.superclasses;
  domain->addClass(definition.definedClass, record);
  status = okStatus();
}

void RemoteSchemaReader::parseMembers(KivoStatus &status) {
  while (current.kind != kTokenEndClass) {
    if (!expect(status, current, kTokenSelector))
      return;
    getToken(2);
    if (!expectName(status, previous) || !expectType(status, current))
      return;
    // Name and type are copied because looking ahead for the optional alias moves the window on
    // and overwrites previous and current.
    const KivoString memberName = previous.text;
    const SchemaToken type = current;
    getToken(1);
    KivoString alias;
    if (isName(current.kind)) {
      alias = current.text;
      getToken(1);
    }
    if (type.kind == kTokenClassReference || type.kind == kTokenClassSetReference)
      deferred.push_back({memberName, alias, definition.definedClass, type.domain, type.text,
                          type.kind == kTokenClassSetReference ? 1 : 0, lineNumber});
    else if (type.kind == kTokenGraphic)
      domain->addGraphicAttribute(memberName, definition.definedClass, nullptr, alias);
    else
      domain->addAttribute(memberName, definition.definedClass, type.valueType, nullptr, alias);
  }
}

// Stops at the first target that cannot be resolved; relationships added before it stay in the
// domain, which readReplacement then deletes and readSchemaFile leaves in place.
void RemoteSchemaReader::resolveRelationships(KivoStatus &status) {
  for (const DeferredRelationship &relationship : deferred) {
    status = okStatus();
    const KivoClass target = findClass(relationship.targetDomain, relationship.targetClass, status);
    if (status.isError())
      return;
    // A lookup can succeed and still yield no usable class, so this is tested apart from the
    // status. The message gives the line stored with the relationship, since lineNumber is at the
    // end of the file by now.
    if (target.isNull() || target == KivoClass::undefinedClass()) {
      KivoString reference = relationship.targetDomain;
      reference += ".";
      reference += relationship.targetClass;
      std::cerr << "line " << relationship.line << ": unknown result type: " << reference
                << std::endl;
      status = KivoStatus(kSchemaErrorCode, kMsgUnknownResultType, intToString(relationship.line),
                          reference);
      return;
    }
    if (relationship.nary)
      domain->addNaryRelationship(relationship.name, relationship.source, target, nullptr,
                                  relationship.alias);
    else
      domain->addUnaryRelationship(relationship.name, relationship.source, target, nullptr,
                                   relationship.alias);
  }
}
