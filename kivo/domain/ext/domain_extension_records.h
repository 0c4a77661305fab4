// The records the extension-file builder fills while the parser reads a block; a finished block
// is applied to the domains from them.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/foundation/qx/qx_single_list.h"

#include <memory>

// A list that owns the records it points to, the newest at the head.
template <class Record> class KivoOwnedRecordList {
public:
  KivoOwnedRecordList() = default;
  KivoOwnedRecordList(const KivoOwnedRecordList &) = delete;
  KivoOwnedRecordList &operator=(const KivoOwnedRecordList &) = delete;
  ~KivoOwnedRecordList() { items.ClearAndDelete(); }

  void insert(std::unique_ptr<Record> record) { items.Insert(record.release()); }

  QX_TSingleList<Record *> items;
};

// A class block: a new subclass of a file-system class.
struct KivoSubclassDefinition {
  KivoString subclassName;
  // Domain name, dot, class name.
  KivoString baseClass;
  KivoString criteria;
  KivoString scriptName;
  // The variables with their percent signs, the last written first.
  QX_TUnboundedSequence<KivoString> scriptArguments;
  // The last written first.
  QX_TUnboundedSequence<KivoString> namesToRemove;
};

struct KivoRelationshipDefinition {
  // 1 one-to-one, 0 one-to-many.
  int kind = 0;
  KivoString relationshipName;
  KivoString targetClass;
  KivoString sourceVariable;
  KivoString pathText;
};

struct KivoScriptAttributeDefinition {
  KivoString attributeName;
  KivoString command;
  // In the order written.
  QX_TUnboundedSequence<KivoString> argumentVariables;
};

struct KivoKeywordDefinition {
  KivoString attributeName;
  KivoString keywordText;
  // Empty when the keyword runs to the end of its line.
  KivoString terminatorText;
};

struct KivoKeywordSource {
  KivoString sourceVariable;
  KivoOwnedRecordList<KivoKeywordDefinition> keywords;
};

// An existing-class block: members added to a class of any domain.
struct KivoClassExtension {
  KivoString classText;
  KivoOwnedRecordList<KivoRelationshipDefinition> relationships;
  KivoOwnedRecordList<KivoKeywordSource> keywordSources;
  KivoOwnedRecordList<KivoScriptAttributeDefinition> scriptAttributes;
};
