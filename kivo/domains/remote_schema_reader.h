// RemoteSchemaReader: reads a schema file (".dom"), which describes one remote domain: its name,
// its classes with their superclasses, the argument lists with which the domain library makes,
// connects or rebuilds objects, an optional persistent identifier, and the attributes and
// relationships that templates can ask for. The reader creates the domain and defines its
// schema; relationships are defined at the end of the file, so that they may name classes
// defined later in it.
#pragma once

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include <fstream>
#include <string>
#include <vector>

class KivoRemoteDomain;

enum SchemaTokenKind : int {
  kTokenEnd = 0,
  kTokenError = 1,
  kTokenDomain = 2,
  kTokenClass = 3,
  kTokenEndClass = 4,
  kTokenPersistentId = 5,
  kTokenConnector = 6,
  kTokenConstructor = 7,
  kTokenConstructor2 = 8,
  kTokenSelector = 9,
  kTokenName = 10,
  kTokenClassReference = 11,
  kTokenClassSetReference = 12,
  kTokenBoolean = 13,
  kTokenNumber = 14,
  kTokenString = 15,
  kTokenFilename = 16,
  kTokenGraphic = 17,
};

struct SchemaToken {
  int kind = kTokenError;
  // The value type of a type word; undefined for every other token.
  int valueType = 12;
  // The word, or the class part of a class reference.
  KivoString text;
  // The domain part of a class reference.
  KivoString domain;
};

struct ClassDefinition {
  KivoClass definedClass;
  KivoString name;
  KivoString alias;
  QX_TUnboundedSequence<KivoClass> superclasses;
  QX_TUnboundedSequence<KivoAttribute> connectorArguments;
  QX_TUnboundedSequence<KivoAttribute> constructorArguments;
  QX_TUnboundedSequence<KivoAttribute> constructor2Arguments;
  int persistentId = 0;
  int persistentIdType = 12;
};

struct DeferredRelationship {
  KivoString name;
  KivoString alias;
  KivoClass source;
  KivoString targetDomain;
  KivoString targetClass;
  int nary = 0;
  int line = 0;
};

class RemoteSchemaReader {
public:
  RemoteSchemaReader() = default;
  RemoteSchemaReader(const RemoteSchemaReader &) = delete;
  RemoteSchemaReader &operator=(const RemoteSchemaReader &) = delete;

  // Reads the file whole and registers its domain (in the second list with the flag). Status OK
  // when everything it declares was defined; after a failure what was defined before it stays.
  void readSchemaFile(KivoStatus &status, const KivoString &path, int secondList);
  // Reads the file into a new domain body that stays out of the registry's first list, so that a
  // domain of the same name can be replaced by it. Null and the failure in the status when the
  // read failed; the half-built body is gone then.
  KivoRemoteDomain *readReplacement(KivoStatus &status, const KivoString &path);
  // The domain name of the last file's header; empty when the read did not get that far.
  const KivoString &getHeaderName() const { return headerName; }

private:
  void read(KivoStatus &status, const KivoString &path);
  void reset();
  bool readLine();
  void scanToken(SchemaToken &token);
  void getToken(int amount);
  void parseClass(KivoStatus &status);
  void parseSection(KivoStatus &status, QX_TUnboundedSequence<KivoAttribute> &arguments);
  void parseMembers(KivoStatus &status);
  void defineClass(KivoStatus &status);
  void resolveRelationships(KivoStatus &status);

  // The checks of the grammar; each sets the status to OK first, and a failure is a parse error.
  bool expect(KivoStatus &status, const SchemaToken &token, int kind);
  bool expectName(KivoStatus &status, const SchemaToken &token);
  bool expectType(KivoStatus &status, const SchemaToken &token);
  bool expectPrimitiveType(KivoStatus &status, const SchemaToken &token);
  void parseError(KivoStatus &status, const SchemaToken &token, const char *expected);

  // Lookups by name; the domain being built answers for its own name.
  KivoDomain findDomain(const KivoString &name, KivoStatus &status) const;
  KivoClass findClass(const KivoString &domainName, const KivoString &className,
                      KivoStatus &status) const;
  KivoString linePrefix() const;

  std::ifstream file;
  std::string line;
  std::size_t cursor = 0;
  int lineNumber = 0;
  bool parseFailed = false;
  KivoRemoteDomain *domain = nullptr;
  int secondList = 0;
  // Set while a replacement is read: the new body is made in the second list, lookups go to the
  // first.
  bool replacing = false;
  ClassDefinition definition;
  KivoString headerName;
  SchemaToken previous;
  SchemaToken current;
  std::vector<DeferredRelationship> deferred;
};
