// Paragraph marks of reports generated in place: a REPEAT whose MASTER END stands before a
// paragraph mark, generated in place again and again while objects come and go. The mark after
// the regions ends the paragraph that holds the generated lines and stays visible; only the
// marks of regions the run hides may be hidden.
#include "kivo/generation/linked_report_fixture.h"

#include "host/word/docx/docx_document.h"

#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class InPlaceParagraphs : public LinkedReportTest {
protected:
  // The paragraphs a reader of the file sees.
  Lines shown(const std::string &fileName) const {
    const auto opened = host::word::docx::openDocx(folder_.path() / fileName);
    const host::word::Document &model = *opened.document;
    Lines lines(1);
    for (host::word::Position at = 0; at + 1 < model.length(); ++at) {
      const char16_t c = model.charAt(at);
      if (c == 5 || model.charFormatAt(at).hidden)
        continue;
      if (c == u'\r')
        lines.emplace_back();
      else
        lines.back() += static_cast<char>(c);
    }
    return lines;
  }
};

TEST_F(InPlaceParagraphs, TheParagraphAfterTheRegionsStaysApartWhileObjectsComeAndGo) {
  // The regions' lines end inside the paragraph of the MASTER END, or each in a paragraph of its
  // own with the MASTER END in a paragraph that shows nothing and goes.
  const struct {
    const char *name;
    const char *lineEnd;
    Lines before;
    Lines after;
  } cases[] = {
      {"Inline",
       "",
       {"Files: a.txt b.txt", "End of report."},
       {"Files: b.txt c.txt", "End of report."}},
      {"Lines",
       "\r",
       {"Files:", " a.txt", " b.txt", "End of report."},
       {"Files:", " b.txt", " c.txt", "End of report."}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    folder_.write("data/a.txt", "alpha");
    std::filesystem::remove(folderPath("data/c.txt"));
    const std::string fileName = std::string(c.name) + ".docx";
    makeTemplate(fileName, {{nullptr, std::string("Files:") + c.lineEnd},
                            {"OPEN", open()},
                            {"MASTER", kFilesMaster},
                            {"REPEAT", kFiles},
                            {nullptr, " "},
                            {"DISPLAY", kFileName},
                            {nullptr, "x"},
                            {"ENDDISP", kFileName},
                            {nullptr, c.lineEnd},
                            {"ENDREP", kFiles},
                            {"ENDMAST", kFilesMaster},
                            {nullptr, "\rEnd of report."}});
    regenerate();
    EXPECT_EQ(shown(fileName), c.before);
    // a.txt goes, c.txt comes; and then the same run again.
    std::filesystem::remove(folderPath("data/a.txt"));
    folder_.write("data/c.txt", "gamma");
    for (int run = 2; run <= 3; ++run) {
      SCOPED_TRACE(run);
      regenerate();
      EXPECT_EQ(shown(fileName), c.after);
    }
  }
}

} // namespace
} // namespace kivo_test
