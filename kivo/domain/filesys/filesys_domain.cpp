/*
 * Builds the schema of the file-system domain and answers lookups of that domain and its classes.
 * loadSchema adds the classes first and then hangs relationships and attributes on them, each tied
 * to the function that computes it. The class lookups go through getFileSysClass, which in turn
 * asks getFileSysDomainHandle. Both keep their successful answers in each thread, together with
 * the registry's change count, and search again once that count has moved.
 */
#include "kivo/domain/filesys/filesys_domain.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/filesys/file_record_schema.h"
#include "kivo/domain/filesys/filesys_schema_functions.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char *const kFileSysDomainName = "FileSys";

// Turns a braced list into the sequence that addClass takes. DirectoryObject and FileRecord pass
// an empty one and so name no superclass.
QX_TUnboundedSequence<KivoClass> superclasses(std::initializer_list<KivoClass> items) {
  QX_TUnboundedSequence<KivoClass> list;
  for (const KivoClass &item : items)
    list.Append(item);
  return list;
}

// Argument kinds the editors read: what a person browses for to give the "Filename" argument.
constexpr int kFileArgument = 7;
constexpr int kFolderArgument = 8;
constexpr int kFileOrFolderArgument = 9;

// The shared "Filename" argument, of the kind that says whether a file, a folder or either is
// named, so that the OPEN editor offers the matching chooser.
QX_TUnboundedSequence<KivoAttribute> pathArguments(int kind) {
  KivoAttribute filename = fileSysConstructorArguments()[0];
  filename.setKind(kind);
  QX_TUnboundedSequence<KivoAttribute> made;
  made.Append(filename);
  return made;
}

} // namespace

KivoFileSysDomain::KivoFileSysDomain(KivoStatus &status)
    : KivoStandardDomain(status, KivoString(kFileSysDomainName)) {}

KivoFileSysDomain::~KivoFileSysDomain() = default;

void KivoFileSysDomain::loadSchema() {
  // DirectoryObject has to be added before Directory and File, which name its handle as their
  // superclass, and all four classes before the relationships and attributes that refer to them.
  KivoClass directoryObject, directory, file, fileRecord;
  addClass(directoryObject, KivoString("DirectoryObject"), pathArguments(kFileOrFolderArgument),
           superclasses({}), constructDirectoryObject);
  addClass(directory, KivoString("Directory"), pathArguments(kFolderArgument),
           superclasses({directoryObject}), constructDirectory);
  addClass(file, KivoString("File"), pathArguments(kFileArgument), superclasses({directoryObject}),
           constructFile);
  addClass(fileRecord, KivoString("FileRecord"), fileRecordConstructorArguments(), superclasses({}),
           constructFileRecord);

  addUnaryRelationship(KivoString("ParentDirectory"), directoryObject, directory,
                       parentDirectoryOf);
  addAttribute(KivoString("SimpleName"), directoryObject, STRING, getSimpleNameValue);
  addAttribute(KivoString("FullName"), directoryObject, STRING, getFullNameValue);
  addAttribute(KivoString("NamePrefix"), directoryObject, STRING, getNamePrefixValue);
  addAttribute(KivoString("NameMinusExtension"), directoryObject, STRING,
               getNameMinusExtensionValue);
  addAttribute(KivoString("Extension"), directoryObject, STRING, getExtensionValue);
  addNaryRelationship(KivoString("Contents"), directory, directoryObject, contentsOf);
  addAttribute(KivoString("Text"), file, STRING, getTextValue);
  addNaryRelationship(KivoString("Records"), file, fileRecord, recordsOf);
  addGraphicAttribute(KivoString("Graphic"), file, getGraphicValue);

  addAttribute(KivoString("Text"), fileRecord, STRING, getFileRecordText);
  for (int field = 0; field < kRecordFieldAttributes; ++field) {
    // Fields count from 0 but their names from 1, padded to two digits: field 0 becomes "Field01"
    // and field 9 "Field10". The padding is an unsigned subtraction, so the number may not grow
    // past two digits.
    const std::string number = std::to_string(field + 1);
    addAttribute(KivoString("Field" + std::string(2 - number.size(), '0') + number), fileRecord,
                 STRING, fileRecordFieldGetters()[field]);
  }
  addAttribute(KivoString("UniqueKey"), fileRecord, STRING, getFileRecordUniqueKey);
  addAttribute(KivoString("Filename"), fileRecord, STRING, getFileRecordFilename);
}

void registerFileSysDomain(KivoStatus &status) {
  KivoStatus lookup;
  // Finding nothing is the normal case at start-up, so the failure goes to a separate status and
  // the caller sees only that of the construction.
  getFileSysDomainHandle(lookup);
  status = okStatus();
  if (lookup.isOk())
    return;
  // The registry owns every domain from its construction on.
  new KivoFileSysDomain(status);
}

KivoDomain getFileSysDomainHandle(KivoStatus &status) {
  // Kept while the registry reports no change, so that a lookup is never stale.
  thread_local std::uint64_t keptAt = 0;
  thread_local KivoAbstractDomain *kept = nullptr;
  // The kept pointer is a plain one that keeps no domain alive. The count is compared before the
  // pointer is used, so that a domain removed since then is not reached through it.
  if (kept != nullptr && keptAt == KivoDomainRegistry::changeCount()) {
    status = okStatus();
    return KivoDomain(kept);
  }
  static const KivoString name(kFileSysDomainName);
  KivoDomain domain(name, status);
  // Read after the lookup, so that a change made by the lookup itself does not make the answer
  // look stale at the next call.
  const std::uint64_t now = KivoDomainRegistry::changeCount();
  // A failed lookup is kept as null, which makes the next call search again even when the count
  // has not moved.
  kept = status.isOk() ? domain.getBody() : nullptr;
  keptAt = now;
  return domain;
}

KivoClass getFileSysClass(const char *name, KivoStatus &status) {
  struct KeptClass {
    std::string name;
    std::uint64_t keptAt;
    KivoClass found;
  };
  // The few classes asked for, each kept while the registry reports no change.
  thread_local std::vector<KeptClass> kept;
  const std::uint64_t now = KivoDomainRegistry::changeCount();
  // Comparing through a view lets a hit return without building a string from the name.
  const std::string_view asked(name);
  for (const KeptClass &entry : kept) {
    if (entry.keptAt == now && entry.name == asked) {
      status = okStatus();
      return entry.found;
    }
  }
  status = okStatus();
  const KivoDomain domain = getFileSysDomainHandle(status);
  // Failures return before anything is stored, here and after the class lookup, so a class missing
  // now is searched for again next time.
  if (!status.isOk())
    return KivoClass::undefinedClass();
  const KivoClass found = domain.getClass(KivoString(name), status);
  if (!status.isOk())
    return found;
  // A lookup that loaded the schema changed the count: the entry holds the count after it.
  const std::uint64_t after = KivoDomainRegistry::changeCount();
  // An entry with an old count is renewed in place. The list therefore holds one entry for a name
  // and does not grow with the registry's changes.
  for (KeptClass &entry : kept) {
    if (entry.name == asked) {
      entry.keptAt = after;
      entry.found = found;
      return found;
    }
  }
  // The entry copies the name's characters, so the caller's pointer need not outlive the call.
  kept.push_back(KeptClass{name, after, found});
  return found;
}

KivoClass getDirectoryObjectClass(KivoStatus &status) {
  return getFileSysClass("DirectoryObject", status);
}

KivoClass getDirectoryClass(KivoStatus &status) { return getFileSysClass("Directory", status); }

KivoClass getFileClass(KivoStatus &status) { return getFileSysClass("File", status); }

const QX_TUnboundedSequence<KivoAttribute> &fileSysConstructorArguments() {
  // Built at the first call and shared from then on. Element 0 serves both to write a file-system
  // object's argument and to find it again in a command's arguments.
  static const QX_TUnboundedSequence<KivoAttribute> arguments = [] {
    QX_TUnboundedSequence<KivoAttribute> list;
    list.Append(KivoAttribute(KivoString("Filename"), FILENAME, KivoClass()));
    return list;
  }();
  return arguments;
}
