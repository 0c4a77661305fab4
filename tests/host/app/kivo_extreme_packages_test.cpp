// Templates that are valid but extreme, through `kivo generate` and `kivo open --save-as`: the
// benchmark's records template with 100,000 attributes on one paragraph, or with 100,000
// relationships of its main part. The report and the saved copy keep what the template means.
#include "bench/generate_report/records.h"
#include "host/app/kivo_program.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/zip_archive.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::docx::ZipEntry;

constexpr int kMany = 100000;

class ExtremePackage : public KivoProgramTest {
protected:
  // The records template beside three records, its parts changed by `change`.
  fs::path makeTemplate(const std::function<void(std::vector<ZipEntry> &)> &change) {
    std::vector<ZipEntry> entries = host::word::docx::readZipEntries(
        fs::path(KIVO_SOURCE_DIR) / "bench/generate_report/records_report.docx");
    change(entries);
    const fs::path path = folder_.path() / "records_report.docx";
    host::word::docx::writeZipEntries(path, entries);
    std::ofstream records(folder_.path() / "records.csv");
    kivo_bench::writeBenchRecords(records, 3);
    return path;
  }

  static std::string &part(std::vector<ZipEntry> &entries, const std::string &name) {
    for (ZipEntry &entry : entries)
      if (entry.name == name)
        return entry.data;
    entries.push_back({name, ""});
    return entries.back().data;
  }

  // Generates the report and saves the template as a copy; both are checked.
  std::vector<fs::path> generateAndSave(const fs::path &templatePath) {
    const KivoRun generated = run({"generate", templatePath.string()});
    EXPECT_EQ(generated.status, 0) << generated.out << generated.err;
    const fs::path copy = folder_.path() / "copy.docx";
    const KivoRun saved = run({"open", templatePath.string(), "--save-as", copy.string()});
    EXPECT_EQ(saved.status, 0) << saved.out << saved.err;
    const std::vector<fs::path> written = {folder_.path() / "records_reportRpt.docx", copy};
    for (const fs::path &file : written) {
      const std::vector<std::string> problems = host::word::docx::checkStructure(file);
      EXPECT_TRUE(problems.empty()) << file << ": " << problems.front();
    }
    return written;
  }

  static pugi::xml_document xmlOf(const fs::path &file, const std::string &name) {
    pugi::xml_document document;
    for (const ZipEntry &entry : host::word::docx::readZipEntries(file)) {
      if (entry.name == name) {
        EXPECT_TRUE(document.load_buffer(entry.data.data(), entry.data.size())) << file;
      }
    }
    return document;
  }

  std::string textOf(const fs::path &file) {
    const KivoRun opened = run({"open", file.string(), "--text"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    return opened.out;
  }
};

TEST_F(ExtremePackage, AParagraphWithAHundredThousandAttributesKeepsThemAll) {
  const fs::path templatePath = makeTemplate([](std::vector<ZipEntry> &entries) {
    std::string &body = part(entries, "word/document.xml");
    std::string attributes = " xmlns:x=\"urn:kivo:test:many\"";
    for (int i = 0; i < kMany; ++i)
      attributes += " x:a" + std::to_string(i) + "=\"" + std::to_string(i * 7) + "\"";
    body.insert(body.find("<w:p>") + 4, attributes);
  });
  for (const fs::path &file : generateAndSave(templatePath)) {
    const pugi::xml_document body = xmlOf(file, "word/document.xml");
    const pugi::xml_node first = body.document_element().child("w:body").child("w:p");
    EXPECT_EQ(first.child("w:r").child_value("w:t"), std::string("Records report")) << file;
    // The prefix stays declared, on the paragraph or on the document.
    EXPECT_EQ(std::string(first.attribute("xmlns:x").value()) +
                  body.document_element().attribute("xmlns:x").value(),
              "urn:kivo:test:many")
        << file;
    int count = 0;
    for (const pugi::xml_attribute attribute : first.attributes()) {
      if (!std::string_view(attribute.name()).starts_with("x:a"))
        continue;
      ASSERT_EQ(attribute.name(), "x:a" + std::to_string(count)) << file;
      ASSERT_EQ(attribute.value(), std::to_string(count * 7)) << file;
      ++count;
    }
    EXPECT_EQ(count, kMany) << file;
    EXPECT_NE(textOf(file).find("Records report"), std::string::npos) << file;
  }
}

TEST_F(ExtremePackage, AHundredThousandRelationshipsKeepTheOnesInUse) {
  // Three hyperlinks in the first paragraph, to the first, a middle and the last of them.
  const int used[] = {0, kMany / 2, kMany - 1};
  const auto target = [](int i) { return "https://example.com/page/" + std::to_string(i); };
  const fs::path templatePath = makeTemplate([&](std::vector<ZipEntry> &entries) {
    std::string &rels = part(entries, "word/_rels/document.xml.rels");
    std::string added;
    for (int i = 0; i < kMany; ++i)
      added += "<Relationship Id=\"rIdH" + std::to_string(i) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "hyperlink\" Target=\"" +
               target(i) + "\" TargetMode=\"External\"/>";
    rels.insert(rels.find("</Relationships>"), added);
    std::string links;
    for (int i : used)
      links += "<w:hyperlink r:id=\"rIdH" + std::to_string(i) + "\"><w:r><w:t>link" +
               std::to_string(i) + "</w:t></w:r></w:hyperlink>";
    std::string &body = part(entries, "word/document.xml");
    body.insert(body.find("</w:p>"), links);
  });
  for (const fs::path &file : generateAndSave(templatePath)) {
    // The links become HYPERLINK fields to their targets; the relationships no part uses any
    // longer are left out.
    const pugi::xml_document body = xmlOf(file, "word/document.xml");
    std::vector<std::string> codes;
    for (const pugi::xpath_node code : body.select_nodes("//w:instrText"))
      codes.push_back(code.node().text().get());
    std::vector<std::string> expected;
    for (int i : used)
      expected.push_back("HYPERLINK \"" + target(i) + "\"");
    EXPECT_EQ(codes, expected) << file;
    const pugi::xml_document rels = xmlOf(file, "word/_rels/document.xml.rels");
    for (const pugi::xml_node item : rels.document_element().children("Relationship"))
      EXPECT_FALSE(std::string_view(item.attribute("Type").value()).ends_with("/hyperlink"))
          << file << ": " << item.attribute("Target").value();
    EXPECT_NE(textOf(file).find("Records reportlink0link50000link99999"), std::string::npos)
        << file;
  }
}

} // namespace
} // namespace kivo_test
