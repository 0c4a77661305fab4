/*
 * Answers questions about one path and keeps the answers that take work to find. An empty optional
 * means that the question has not been asked yet. determineClass does the central step: it reads
 * the file's status, picks the class, records the real path and splits the name, and getClass and
 * getRealFullName start it when needed. Folder entries and records are built anew at each call and
 * handed to the caller's list.
 */
#include "kivo/domain/filesys/filesys_object.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/delimited_file.h"
#include "kivo/domain/filesys/file_record.h"
#include "kivo/domain/filesys/file_text.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/filesys/filesys_status_codes.h"
#include "kivo/domain/filesys/open_with_shell.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/foundation/platform/file_status.h"
#include "kivo/foundation/platform/folder_stream.h"
#include "kivo/foundation/platform/path_names.h"

#include <iostream>
#include <memory>

KivoFileSysObject::KivoFileSysObject(KivoStatus &status, const KivoString &name, bool classKnown)
    : fullName(normalizePath(name)) {
  status = okStatus();
  if (!classKnown) {
    status = determineClass();
    if (!status.isOk()) {
      std::cerr << "Setting bad status after evaluate object" << std::endl;
      std::cerr << "fullName = " << fullName << std::endl;
    }
  } else if (fullName.isEmpty()) {
    status = KivoStatus(kFileSysErrorCode, kMsgEmptyFileName);
  }
  // The parameter hides the member of the same name, hence the explicit this. getClass repeats the
  // stored status at later calls.
  this->status = status;
}

// The file's status is not read here, so listing a large folder does not examine each entry; the
// first getClass on an entry does.
KivoFileSysObject::KivoFileSysObject(KivoStatus &status, const KivoString &folder,
                                     const KivoString &entryName)
    : fullName(joinPath(folder, entryName)), entryFolder(folder), entrySimpleName(entryName) {
  status = okStatus();
}

KivoFileSysObject::KivoFileSysObject(const KivoFileSysObject &other)
    : KivoAbstractObject(other), fullName(other.fullName), realFullName(other.realFullName),
      entryFolder(other.entryFolder), entrySimpleName(other.entrySimpleName), parts(other.parts),
      parent(other.parent ? std::make_unique<KivoFileSysObject>(*other.parent) : nullptr),
      objectClass(other.objectClass), text(other.text) {}

KivoFileSysObject::~KivoFileSysObject() = default;

KivoAbstractObject *KivoFileSysObject::clone() const { return new KivoFileSysObject(*this); }

KivoClass KivoFileSysObject::getClass(KivoStatus &status) {
  // determineClass fills objectClass even when it fails, so the dereference below has a value.
  // Once filled it stays: a file created or removed later does not change the answer.
  if (!objectClass)
    status = determineClass();
  else
    status = this->status;
  return *objectClass;
}

KivoStatus KivoFileSysObject::determineClass() {
  KivoStatus result;
  // DirectoryObject is the starting answer. A path where nothing exists keeps it, with a failed
  // status, and so does something that is neither folder nor regular file, such as a pipe, with an
  // OK one.
  KivoClass found = getDirectoryObjectClass(result);
  KivoStatHolder holder;
  if (statPath(fullName, holder) != 0) {
    result =
        KivoStatus(kNonexistentCode, KivoString("Nonexistent directory object, name = "), fullName);
  } else if (result.isOk()) {
    // Set only when something exists at the path, which is why getRealFullName falls back to an
    // empty string.
    realFullName = fullPathOf(fullName);
    if (isDirectoryMode(holder)) {
      found = getDirectoryClass(result);
    } else if (isRegularFileMode(holder)) {
      found = getFileClass(result);
    } else {
      std::cerr << "it's a default" << std::endl;
      std::cerr << "stat result mode = " << (statMode(holder) & 0xF000) << std::endl;
    }
  }
  objectClass = found;
  nameParts();
  status = result;
  return result;
}

const KivoFileNameParts &KivoFileSysObject::nameParts() {
  if (!parts) {
    parts = splitFullName(fullName);
    // The split may give the full name another form, and that form replaces the one held. The
    // status was read with the earlier form, because determineClass splits last.
    fullName = parts->fullName;
  }
  return *parts;
}

KivoString KivoFileSysObject::getDirectoryName() {
  // Until the name is split, an entry answers with the folder it was listed from; afterwards the
  // split parts take over. getSimpleName follows the same rule.
  return !parts && entryFolder ? *entryFolder : nameParts().folder;
}

KivoString KivoFileSysObject::getSimpleName() {
  return !parts && entrySimpleName ? *entrySimpleName : nameParts().simpleName;
}

KivoString KivoFileSysObject::getNamePrefix() { return nameParts().namePrefix; }

KivoString KivoFileSysObject::getNameMinusExtension() { return nameParts().nameMinusExtension; }

KivoString KivoFileSysObject::getExtension() { return nameParts().extension; }

KivoString KivoFileSysObject::getRealFullName() {
  if (!objectClass)
    determineClass();
  return realFullName.value_or(KivoString());
}

KivoString KivoFileSysObject::getText(KivoStatus &status) {
  // A file that could not be read answers the marker every time, never a text of nothing; one
  // too large fails every time.
  if (!text)
    text = readFileText(textStatus, fullName).value_or(KivoString(kCouldNotOpenFile));
  // The stored status tells the two failures apart. An unreadable file leaves it OK and the marker
  // goes out as the text, while for a file too large it is a failure and the text stays empty.
  status = textStatus;
  return status.isOk() ? *text : KivoString();
}

// The reference points into this object, which owns the parent, so it is valid only as long as
// this object lives.
const KivoFileSysObject &KivoFileSysObject::getParentDirectory(KivoStatus &status) {
  if (parent) {
    status = parent->status;
    return *parent;
  }
  parent = std::make_unique<KivoFileSysObject>(status, getDirectoryName(), true);
  const KivoClass parentClass = parent->getClass(status);
  KivoStatus lookup;
  if (status.isOk() && parentClass != getDirectoryClass(lookup))
    status = KivoStatus(kFileSysErrorCode, kMsgParentNotDirectory);
  // Kept in the parent, so that the early return above reports the same failure at the next call.
  parent->status = status;
  return *parent;
}

KivoAbstractObject *KivoFileSysObject::asObjectOf(const KivoClass &asked) {
  KivoStatus ignored;
  const KivoClass own = getClass(ignored);
  const KivoClass directoryObject = getDirectoryObjectClass(ignored);
  // A File asked for as DirectoryObject answers itself; asked for as Directory it answers null,
  // because File is not a kind of Directory.
  if (own.isKindOf(asked) && asked.isKindOf(directoryObject))
    return this;
  return nullptr;
}

void KivoFileSysObject::display(KivoStatus &status) { openWithShell(status, fullName); }

QX_TUnboundedSequence<KivoAttributeValue> &
KivoFileSysObject::getConstructorArguments(KivoStatus &status,
                                           QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  result.Clear();
  result.Append(KivoAttributeValue(fileSysConstructorArguments()[0], fullName));
  return result;
}

void KivoFileSysObject::adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                            int relative) {
  if (arguments.IsEmpty())
    return;
  // The old value is held aside because its text and its attribute both go into the replacement.
  // Only the text changes.
  const KivoAttributeValue first = arguments[0];
  arguments[0] =
      KivoAttributeValue(documentRelativePath(first.getText(), relative), first.getAttribute());
}

void KivoFileSysObject::getContents(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result) {
  status = okStatus();
  KivoStatus classStatus;
  const KivoClass own = getClass(classStatus);
  if (!own.isKindOf(getDirectoryObjectClass(classStatus))) {
    status = KivoStatus(kFileSysErrorCode, kMsgNotDirectoryObject, own.getName());
    return;
  }
  // The entries are joined to the real full name, not to the name this object was made with.
  const KivoString folder = getRealFullName();
  std::unique_ptr<KivoFolderStream> stream = openDir(folder);
  if (!stream) {
    status = KivoStatus(kFileSysErrorCode, kMsgCannotListFolder, folder);
    return;
  }
  while (const std::unique_ptr<KivoDirEntry> entry = readDir(*stream)) {
    const KivoString name = direntName(*entry);
    // These two stand for the folder itself and its parent; keeping them would send a walk down
    // the tree round in circles.
    if (name == "." || name == "..")
      continue;
    // The constructor for entries sets only an OK status, so there is nothing to test after it.
    KivoStatus entryStatus;
    result.Append(makeObject(KivoFileSysObject(entryStatus, folder, name)));
  }
  closeDir(stream);
}

void KivoFileSysObject::getRecords(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result) {
  status = okStatus();
  KivoDelimitedFile file(fullName);
  // One string serves all the records, each body holding a share in it instead of a copy.
  const auto fileName = std::make_shared<const KivoString>(fullName);
  // The first record is already current when the loop begins. Each turn takes it out and only then
  // reads the next, so readRecord stands in the step.
  for (; !file.atEnd(); file.readRecord()) {
    auto record = std::make_unique<KivoFileRecord>(status, fileName, file.takeRecord());
    if (!status.isOk())
      break;
    result.Append(makeObject(std::move(record)));
  }
  // The records read so far stay; the user learns why the rest are missing.
  if (status.isOk() && !file.problem().isEmpty())
    status = KivoStatus(kFileSysErrorCode, file.problem());
}

KivoGraphic KivoFileSysObject::getGraphic(KivoStatus &status, const KivoGraphic &requested) {
  status = okStatus();
  // Starts from the caller's picture, so that everything but the file name stays as requested.
  KivoGraphic graphic = requested;
  graphic.setFileName(relativePath(getCurrentDocumentFolder(), fullName));
  return graphic;
}
