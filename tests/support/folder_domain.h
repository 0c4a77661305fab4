// A small domain over real files and folders for the command-model tests, shaped like the
// file-system domain:
//   DirectoryObject  Path (FILENAME, the constructor argument), SimpleName (alias Name),
//                    Hidden (BOOLEAN), Icon (GRAPHIC); unary ParentDirectory -> Directory
//                    (alias Parent), undefined above a relative name
//   Directory from DirectoryObject
//   File from DirectoryObject: Size (NUMBER), Text (STRING)
// Registered once per process as "TestFiles" (alias "TF").
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/standard_domain.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kivo_test {

// Pairs a class with a path and touches no file itself. FolderDomain's static callbacks read the
// disk when an attribute is asked for, so an object may name something that does not exist.
class FolderObject : public KivoAbstractObject {
public:
  FolderObject(const KivoClass &objectClass, const std::filesystem::path &path)
      : objectClass(objectClass), path(path) {}

  KivoClass getClass(KivoStatus &status) override {
    status = okStatus();
    return objectClass;
  }
  KivoAbstractObject *clone() const override { return new FolderObject(*this); }
  // Answers itself whatever class is asked for, so a caller learns nothing here about whether the
  // object belongs to that class.
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override {
    result.Clear();
    // Path is declared on DirectoryObject, so for a Directory or a File this lookup has to reach
    // the superclass. The status is whatever the lookup leaves.
    const KivoAttribute &pathAttribute = objectClass.findAttribute("Path", status);
    result.Append(KivoAttributeValue(pathAttribute, KivoValue(path.string(), true)));
    return result;
  }

  const std::filesystem::path &getPath() const { return path; }

private:
  KivoClass objectClass;
  std::filesystem::path path;
};

class FolderDomain : public KivoStandardDomain {
public:
  // The registered one, made again when a test has deleted the domains.
  static FolderDomain &instance() {
    KivoStatus status;
    const KivoDomain registered("TestFiles", status);
    // The cast is unchecked: it relies on the name "TestFiles" being registered by this class
    // alone.
    if (status.isOk())
      return *static_cast<FolderDomain *>(registered.getBody());
    return *new FolderDomain(status);
  }

  KivoClass classNamed(const char *name) {
    KivoStatus status;
    return KivoDomain(this).getClass(name, status);
  }
  // The path is not compared with the class: asking for "Directory" with the path of a plain file
  // still makes an object.
  KivoObject object(const char *className, const std::filesystem::path &path) {
    return KivoObject(FolderObject(classNamed(className), path));
  }

  // Order matters: DirectoryObject comes first because the other two classes name it as
  // superclass, and Directory must exist before the relationship can target it. What is declared
  // on DirectoryObject serves files and folders alike, while Size and Text belong to File.
  void loadSchema() override {
    const QX_TUnboundedSequence<KivoClass> none;
    KivoClass directoryObject;
    addClass(directoryObject, "DirectoryObject", {}, none, nullptr);
    addAttribute("Path", directoryObject, FILENAME, &pathOf);
    addAttribute("SimpleName", directoryObject, STRING, &simpleNameOf, "Name");
    addAttribute("Hidden", directoryObject, BOOLEAN, &hiddenOf);
    addGraphicAttribute("Icon", directoryObject, &iconOf);
    QX_TUnboundedSequence<KivoClass> superclass;
    superclass.Append(directoryObject);
    KivoClass directory;
    addClass(directory, "Directory", {}, superclass, nullptr);
    KivoClass file;
    addClass(file, "File", {}, superclass, nullptr);
    addAttribute("Size", file, NUMBER, &sizeOf);
    addAttribute("Text", file, STRING, &textOf);
    addUnaryRelationship("ParentDirectory", directoryObject, directory, &parentOf, "Parent");
  }

private:
  explicit FolderDomain(KivoStatus &status) : KivoStandardDomain(status, "TestFiles") {
    setAlias("TF");
  }

  // The callbacks get the abstract body and cast it down here, so they may be used only with
  // FolderObject bodies. The reference lives as long as that object.
  static const std::filesystem::path &pathOfBody(KivoAbstractObject *object) {
    return static_cast<FolderObject *>(object)->getPath();
  }
  static KivoValue pathOf(KivoStatus &status, KivoAbstractObject *object) {
    status = okStatus();
    return KivoValue(pathOfBody(object).string(), true);
  }
  static KivoValue simpleNameOf(KivoStatus &status, KivoAbstractObject *object) {
    status = okStatus();
    // Takes the last path component: "/a/b.txt" gives "b.txt", while "/a/b/" with its trailing
    // slash gives an empty name.
    return KivoValue(pathOfBody(object).filename().string(), false);
  }
  static KivoValue hiddenOf(KivoStatus &status, KivoAbstractObject *object) {
    status = okStatus();
    // Only the last component counts: "/home/.cache" gives 1, but "/home/.cache/log" gives 0.
    return KivoValue(pathOfBody(object).filename().string().starts_with(".") ? 1 : 0);
  }
  static KivoValue sizeOf(KivoStatus &status, KivoAbstractObject *object) {
    std::error_code error;
    // The error_code overload does not throw, so a missing file turns into status 62 and an empty
    // value.
    const auto size = std::filesystem::file_size(pathOfBody(object), error);
    if (error) {
      status = KivoStatus(62, "cannot read the size of ", pathOfBody(object).string());
      return KivoValue();
    }
    status = okStatus();
    // A float holds whole numbers exactly up to 16777216; sizes above that may be rounded.
    return KivoValue(static_cast<float>(size));
  }
  static KivoValue textOf(KivoStatus &status, KivoAbstractObject *object) {
    // Unlike Size, a file that cannot be opened is no error here: the text is empty and the status
    // ok. Binary mode keeps line endings as stored.
    std::ifstream in(pathOfBody(object), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    status = okStatus();
    return KivoValue(text.str(), false);
  }
  static KivoValue iconOf(KivoStatus &status, KivoAbstractObject *object,
                          const KivoGraphic &requested) {
    // Starts from the requested graphic so that its other settings carry over, and replaces just
    // the file name: "/a/b" gives "/a/b.png", beside the object and not inside it.
    KivoGraphic icon(requested);
    icon.setFileName(pathOfBody(object).string() + ".png");
    status = okStatus();
    return KivoValue(icon);
  }
  static KivoObject parentOf(KivoStatus &status, KivoAbstractObject *object) {
    status = okStatus();
    // "a/b" gives "a", and "a" gives an empty path and so an undefined object. The root "/" is its
    // own parent, so a climb from an absolute path never ends in an undefined one.
    const std::filesystem::path parent = pathOfBody(object).parent_path();
    if (parent.empty())
      return KivoObject();
    return instance().object("Directory", parent);
  }
};

} // namespace kivo_test
