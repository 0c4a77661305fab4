/*
 * Keeps one process-wide table of document bodies and finds them by name or by id. Binding, lookup
 * by name and closing canonicalize the name first, so different spellings of a path meet at one
 * key; an id has no index and is found by walking the buckets. The lookups that answer a body hand
 * out a copy, so a change to it stays with the caller until rebindDocument stores it. That store
 * overwrites an existing entry and never adds one, so bindDocumentName has to come first.
 */
#include "kivo/word/elements/document_map.h"

#include "host/com/com_error.h"
#include "kivo/foundation/qx/qx_table_map.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/elements/document_ids.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/document_status_codes.h"
#include "kivo/word/elements/word_error_status.h"

#include <iostream>

namespace {

using DocumentTable = QX_TTableMap<KivoString, KivoWordDocument, 127>;

std::uint32_t hashKey(const KivoString &key) { return hashString(key); }

// Built at the first call rather than at program start, so static initializers elsewhere can use
// it too.
DocumentTable &documentTable() {
  static DocumentTable table(hashKey);
  return table;
}

// Visits the entries in bucket order until the visitor answers true; answers the entry's value.
template <class Visit> KivoWordDocument *findEntry(Visit visit) {
  // The answer points into the table itself, so it holds only while the entry stays bound.
  DocumentTable &table = documentTable();
  for (std::uint32_t bucket = 0; bucket < table.NumberOfBuckets(); ++bucket) {
    for (std::uint32_t position = 0; position < table.BucketLength(bucket); ++position) {
      KivoWordDocument *value = table.ValueAt(bucket, position);
      if (visit(*table.ItemAt(bucket, position), *value)) {
        return value;
      }
    }
  }
  return nullptr;
}

const KivoString *nameOfId(int documentId) {
  const KivoString *found = nullptr;
  findEntry([&](const KivoString &name, const KivoWordDocument &body) {
    if (body.getDocumentId() != documentId) {
      return false;
    }
    // findEntry hands back the value alone, so the key leaves through the captured pointer.
    found = &name;
    return true;
  });
  return found;
}

} // namespace

void registerActiveDocument() {
  // Cleared before the name is known, so an unnamed active document leaves the map empty. Old ids
  // stop resolving: after ids 1 and 2 the active document gets 3, even if it was registered as 1.
  documentTable().Clear();
  const KivoString name = activeDocumentFullName();
  if (name.isEmpty()) {
    return;
  }
  KivoStatus ignored;
  bindDocumentName(ignored, name, nextDocumentId());
}

void bindDocumentName(KivoStatus &status, const KivoString &name, int documentId) {
  const KivoString key = canonicalDocumentName(name);
  // The id passed in is dropped here and the status is left alone, so a caller that needs the id
  // in force must look it up afterwards.
  if (documentTable().IsBound(key)) {
    return;
  }
  // Bound first, so that the new body finds its own entry and reads the name of its document,
  // not that of whichever document is active.
  KivoWordDocument placeholder;
  placeholder.init(status, documentId, 0, 0, 0, 1, 1, 0);
  documentTable().Bind(key, placeholder);
  *documentTable().ValueOf(key) = KivoWordDocument(status, documentId);
}

KivoWordDocument documentForName(KivoStatus &status, const KivoString &name) {
  if (name.isEmpty()) {
    status = KivoStatus(kDocumentBadArgument, kMsgDocumentNameEmpty);
    return KivoWordDocument();
  }
  const KivoWordDocument *found = documentTable().ValueOf(canonicalDocumentName(name));
  return found != nullptr ? *found : KivoWordDocument();
}

KivoWordDocument findActiveGenDocument(KivoStatus &status) {
  const KivoString name = activeDocumentFullName();
  if (name.isEmpty()) {
    status = KivoStatus(kDocumentMissing, kMsgActiveDocumentUnnamed);
    return KivoWordDocument();
  }
  return documentForName(status, name);
}

KivoString documentNameForId(KivoStatus &status, int documentId) {
  if (documentId == 0) {
    status = KivoStatus(kDocumentBadArgument, kMsgNoDocumentId);
    return KivoString();
  }
  if (const KivoString *name = nameOfId(documentId)) {
    return *name;
  }
  status = KivoStatus(kDocumentBadArgument, kMsgDocumentIdNotRegistered, intToString(documentId));
  return KivoString();
}

KivoWordDocument documentForId(KivoStatus &status, int documentId) {
  if (documentId == 0) {
    status = KivoStatus(kDocumentBadArgument, kMsgNoDocumentId);
    return KivoWordDocument();
  }
  const KivoWordDocument *found = findEntry([&](const KivoString &, const KivoWordDocument &body) {
    return body.getDocumentId() == documentId;
  });
  if (found == nullptr) {
    status = KivoStatus(kDocumentBadArgument, kMsgDocumentIdUnknown);
    return KivoWordDocument();
  }
  return *found;
}

void rebindDocument(KivoStatus &status, const KivoWordDocument &body) {
  // The body's name is not canonicalized here; when it matches no key, the search by id below
  // finds the entry. Id 0 is kept out of that search because it stands for no document.
  KivoWordDocument *entry = documentTable().ValueOf(body.getFullFileName());
  if (entry == nullptr && body.getDocumentId() != 0) {
    if (const KivoString *name = nameOfId(body.getDocumentId())) {
      entry = documentTable().ValueOf(*name);
    }
  }
  if (entry == nullptr) {
    status = KivoStatus(kDocumentWordFailed, kMsgDocumentNotRegistered);
    return;
  }
  *entry = body;
}

void closeRegisteredDocument(KivoStatus &status, const KivoString &name) {
  KivoString key;
  if (!name.isEmpty()) {
    key = canonicalDocumentName(name);
  } else {
    KivoString active;
    try {
      active = currentDocumentFullName();
    } catch (const host::com::ComError &error) {
      // active is still empty after the error, so the key is empty too, and the check below
      // returns with the map unchanged and this status kept.
      status = wordErrorStatus(kDocumentWordFailed, error);
      std::cout << " filename = " << active << std::endl;
      dumpDocumentMap();
    }
    key = canonicalDocumentName(active);
  }
  if (key.isEmpty() || !documentTable().IsBound(key)) {
    return;
  }
  std::cerr << "Close document registered: " << key << std::endl;
  documentTable().Unbind(key);
}

void dumpDocumentMap() {
  std::cout << "Document map contents: " << std::endl;
  if (documentTable().Cardinality() == 0) {
    std::cout << " No open documents." << std::endl;
    return;
  }
  // Answering false keeps the walk going through to the last bucket.
  findEntry([](const KivoString &name, const KivoWordDocument &body) {
    std::cout << " " << name << "; docId = " << body.getDocumentId() << std::endl;
    return false;
  });
}
