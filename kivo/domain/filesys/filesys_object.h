// KivoFileSysObject: the object body of the file-system classes DirectoryObject, Directory and
// File: a path with its name parts, its class (found from the file's status) and, on demand,
// its parent folder, text, folder entries and records. What it computes it keeps.
#pragma once

#include "kivo/domain/filesys/file_name_parts.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/platform/graphic.h"

#include <memory>
#include <optional>

class KivoFileSysObject : public virtual KivoAbstractObject {
public:
  // With classKnown false the class is determined at once and a failure becomes the object's
  // status; otherwise it is left for the first question, and an empty name is an error.
  KivoFileSysObject(KivoStatus &status, const KivoString &fullName, bool classKnown);
  // An entry of a listed folder; its class is left for later.
  KivoFileSysObject(KivoStatus &status, const KivoString &folder, const KivoString &entryName);
  KivoFileSysObject(const KivoFileSysObject &other);
  KivoFileSysObject &operator=(const KivoFileSysObject &) = delete;
  ~KivoFileSysObject() override;

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override;
  // This object, when its class is the class asked or a subclass of it, and the class asked is a
  // file-system object class.
  KivoAbstractObject *asObjectOf(const KivoClass &objectClass) override;
  // Opens the file or folder with its associated program.
  void display(KivoStatus &status) override;
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  // Rewrites the first argument, the file name.
  void adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                           int relative) override;

  const KivoString &getFullName() const { return fullName; }
  KivoString getDirectoryName();
  KivoString getSimpleName();
  KivoString getNamePrefix();
  KivoString getNameMinusExtension();
  KivoString getExtension();
  // Empty when nothing exists at the full name.
  KivoString getRealFullName();
  // The file's lines joined by line feeds, or ">>ERROR: COULDN'T OPEN FILE<<"; a file too
  // large to read fails with status 62 naming it.
  KivoString getText(KivoStatus &status);
  // The folder that holds this object; status 62 when it is not a folder.
  const KivoFileSysObject &getParentDirectory(KivoStatus &status);
  // Appends one object per folder entry.
  void getContents(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result);
  // Appends one FileRecord object per record of the file read as a delimited text file.
  void getRecords(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result);
  // The requested picture with this file, named relative to the current document's folder.
  KivoGraphic getGraphic(KivoStatus &status, const KivoGraphic &requested);

  // Names are compared as the file system compares them: exactly.
  bool operator==(const KivoFileSysObject &other) const { return fullName == other.fullName; }
  bool operator!=(const KivoFileSysObject &other) const { return !(*this == other); }

private:
  KivoStatus determineClass();
  const KivoFileNameParts &nameParts();

  KivoString fullName;
  std::optional<KivoString> realFullName;
  // A folder entry knows its folder and simple name before the rest is split.
  std::optional<KivoString> entryFolder;
  std::optional<KivoString> entrySimpleName;
  std::optional<KivoFileNameParts> parts;
  std::unique_ptr<KivoFileSysObject> parent;
  std::optional<KivoClass> objectClass;
  std::optional<KivoString> text;
  KivoStatus textStatus;
};

// What getText answers for a file that cannot be read.
inline constexpr const char *kCouldNotOpenFile = ">>ERROR: COULDN'T OPEN FILE<<";
