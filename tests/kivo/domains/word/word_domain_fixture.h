// Tests of the Word domain against the word engine hosted in the program as the running Word:
// the file-system and Word domains registered, documents saved as real .docx files in a
// temporary folder, and the objects reached through their classes as a template reaches them.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/generation_support/generation_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace kivo_test {

// One piece of a document: text, or a marker comment with its keyword and command text.
struct Piece {
  const char *keyword;
  std::string text;
};

using Lines = std::vector<std::string>;
using Arguments = std::vector<std::pair<std::string, std::string>>;

class WordDomainTest : public GenerationTest {
protected:
  void SetUp() override;
  // Cleans the Word domain, so that no document of this test's Word stays in its list.
  void TearDown() override;

  // Types the pieces into a new document and saves it under the name; it stays open and active
  // and is registered as the document being worked on. Answers its full name.
  std::string makeMarkedDocument(const std::string &fileName, const std::vector<Piece> &pieces);
  // Copies a stored fixture into the temporary folder; answers the copy's full name.
  std::string copyFixture(const std::string &name) const;

  static KivoClass wordClass(const char *name);
  // An object of the class from named text arguments, made by its domain.
  static KivoObject newObject(const char *className, const Arguments &arguments,
                              KivoStatus &status);
  static KivoObject wordFile(const std::string &fileName, KivoStatus &status);
  static KivoObject elementByName(const std::string &fileName, const std::string &name,
                                  const std::string &paragraphNumber, KivoStatus &status);

  static KivoValue attribute(const KivoObject &object, const char *name, KivoStatus &status);
  static std::string text(const KivoObject &object, const char *name);
  static int number(const KivoObject &object, const char *name);
  static KivoObject related(const KivoObject &object, const char *name, KivoStatus &status);
  static std::vector<KivoObject> relatedAll(const KivoObject &object, const char *name,
                                            KivoStatus &status);
  // The "Heading" of each object.
  static Lines headings(const std::vector<KivoObject> &objects);

  bool isOpen(const std::string &fullName) const;
  // The element spanning the outline fixture (written by LibreOffice), found as a WordFile's
  // root element, which opens the document for the domain.
  KivoObject outlineRoot(std::string &fullName);
};

} // namespace kivo_test
