// Characters XML 1.0 does not allow (U+FFFE, U+FFFF; control characters, NUL) typed or pasted
// into a document, through `kivo menu`'s type and the studio page's type and paste: every part
// of the saved file is well-formed XML to a strict parser of another project, as other programs
// read it, and the text keeps everything else.
#include "host/app/studio_session.h"

#include "host/word/docx/zip_archive.h"

#include <expat.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// What expat says of the part: empty when it is well-formed.
std::string xmlFault(const std::string &bytes) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  std::string fault;
  if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_ERROR)
    fault = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
            std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
            std::to_string(XML_GetCurrentColumnNumber(parser));
  XML_ParserFree(parser);
  return fault;
}

void expectEveryPartWellFormed(const fs::path &saved) {
  const auto entries = host::word::docx::readZipEntries(saved);
  ASSERT_FALSE(entries.empty());
  for (const auto &entry : entries) {
    if (entry.name.ends_with(".xml") || entry.name.ends_with(".rels")) {
      EXPECT_EQ(xmlFault(entry.data), "") << saved << ": " << entry.name;
    }
  }
}

// U+FFFE and U+FFFF among the controls XML cannot hold, DEL, a C1 control, a direction mark and
// a character beyond the first plane, which it can.
constexpr char kTyped[] = "a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\x04\x0f\x1b\x1c" "d\x7f\xC2\x85"
                          "\xE2\x80\xAE" "e\xF0\x9F\x98\x80";
// As the saved document holds it: U+FFFD for U+FFFE and U+FFFF, a blank for each control typed
// (pasted text leaves them out).
constexpr char kKept[] = "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c    d\x7f\xC2\x85\xE2\x80\xAE"
                         "e\xF0\x9F\x98\x80";
constexpr char kPasted[] = "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "cd\x7f\xC2\x85\xE2\x80\xAE"
                           "e\xF0\x9F\x98\x80";

class KivoSavedXmlTest : public KivoStudioTest {};

TEST_F(KivoSavedXmlTest, WhatKivoMenuTypesIsSavedAsWellFormedXml) {
  const fs::path script = folder_.path() / "typing.txt";
  const fs::path saved = folder_.path() / "typed.docx";
  std::ofstream(script) << "type \"" << kTyped << "\"\nsave-as \"" << saved.string() << "\"\n";
  const KivoRun typed = run({"menu", "11", "--script", script.string()});
  ASSERT_EQ(typed.status, 0) << typed.err;
  expectEveryPartWellFormed(saved);
  EXPECT_EQ(run({"open", saved.string(), "--text"}).out, std::string(kKept) + "\n");
}

TEST_F(KivoSavedXmlTest, WhatTheStudioPageTypesAndPastesIsSavedAsWellFormedXml) {
  startStudio();
  (void)nextView();
  const std::string text = nlohmann::json(std::string(kTyped)).dump();
  act(R"({"kind":"type","text":)" + text + "}");
  act(R"({"kind":"paste","text":)" + text + "}");
  act(R"({"kind":"type","text":"\u0000\uFFFF"})");
  act(R"({"kind":"saveas","path":"typed.docx"})");
  const std::string view = settledView();
  EXPECT_NE(view.find("Saved " + (work_ / "typed.docx").string()), std::string::npos) << view;
  EXPECT_EQ(endStudio().status, 0);
  expectEveryPartWellFormed(work_ / "typed.docx");
  EXPECT_EQ(run({"open", (work_ / "typed.docx").string(), "--text"}).out,
            std::string(kKept) + kPasted + " \xEF\xBF\xBD\n");
}

} // namespace
} // namespace kivo_test
