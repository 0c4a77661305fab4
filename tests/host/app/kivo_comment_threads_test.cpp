// A comment's thread survives `kivo open DOC --save-as COPY`: each reply still names its parent,
// by the id the parent's last paragraph has in the copy, and keeps its done state; a reply whose
// parent the file does not hold is a comment of its own.
#include "host/app/kivo_program.h"

#include "host/word/docx/docx_file.h"
#include "host/word/docx/package.h"
#include "host/word/docx/relationships.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using namespace host::word::docx;

struct Entry {
  const char *text;
  const char *paraId;
  const char *parentParaId; // "" for none
  bool done;
};

// As Word writes a thread: "question" answered twice, the first answer done; "aside" replies to
// a paragraph id no comment has.
const Entry kEntries[] = {{"question", "1A000001", "", false},
                          {"answer", "1A000002", "1A000001", true},
                          {"aside", "1A000003", "0FFFFFFF", false},
                          {"second answer", "1A000004", "1A000001", false}};

fs::path threadedDocument(const fs::path &folder) {
  Package package = newDocxPackage();
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                        "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";
  std::string body, comments, extended;
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    const Entry &entry = kEntries[i];
    const std::string id = std::to_string(i);
    body += "<w:p><w:commentRangeStart w:id=\"" + id + "\"/><w:r><w:t>p" + id +
            "</w:t></w:r><w:commentRangeEnd w:id=\"" + id + "\"/><w:r><w:commentReference w:id=\"" +
            id + "\"/></w:r></w:p>";
    comments += "<w:comment w:id=\"" + id +
                "\" w:author=\"A\" w:initials=\"A\"><w:p w14:paraId=\"" + entry.paraId +
                "\"><w:r><w:t>" + entry.text + "</w:t></w:r></w:p></w:comment>";
    extended +=
        std::string("<w15:commentEx w15:paraId=\"") + entry.paraId + "\"" +
        (*entry.parentParaId ? std::string(" w15:paraIdParent=\"") + entry.parentParaId + "\""
                             : std::string()) +
        " w15:done=\"" + (entry.done ? "1" : "0") + "\"/>";
  }
  package.setBytes("word/document.xml",
                   "<w:document " + w + "><w:body>" + body + "<w:sectPr/></w:body></w:document>");
  auto addPart = [&](const std::string &name, const std::string &xml, const char *type,
                     const char *relationship) {
    package.setBytes(name, xml, type);
    package.relationships("word/document.xml").add(relationship, name.substr(5));
  };
  addPart("word/comments.xml", "<w:comments " + w + ">" + comments + "</w:comments>",
          contenttype::kComments, reltype::kComments);
  addPart("word/commentsExtended.xml",
          "<w15:commentsEx xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\">" +
              extended + "</w15:commentsEx>",
          contenttype::kCommentsExtended, reltype::kCommentsExtended);
  const fs::path path = folder / "thread.docx";
  package.save(path);
  return path;
}

// Each comment's text with what its entry says: "reply to TEXT" naming its parent by the text
// the paragraph id it names ends, and "done".
std::map<std::string, std::string> threadsOf(const fs::path &path) {
  Package package = Package::open(path);
  std::map<std::string, std::string> textOfParaId;
  for (pugi::xml_node comment :
       package.xml("word/comments.xml").document_element().children("w:comment"))
    textOfParaId[comment.last_child().attribute("w14:paraId").value()] =
        comment.last_child().last_child().child_value("w:t");
  const std::string part = package.relatedPart(package.mainPart(), reltype::kCommentsExtended);
  if (part.empty())
    return {};
  std::map<std::string, std::string> threads;
  for (pugi::xml_node entry : package.xml(part).document_element().children()) {
    std::string said;
    if (const pugi::xml_attribute parent = entry.attribute("w15:paraIdParent"))
      said = "reply to " + (textOfParaId.count(parent.value())
                                ? textOfParaId[parent.value()]
                                : "unknown " + std::string(parent.value()));
    if (std::string_view(entry.attribute("w15:done").value()) == "1")
      said += said.empty() ? "done" : ", done";
    threads[textOfParaId[entry.attribute("w15:paraId").value()]] = said;
  }
  return threads;
}

TEST_F(KivoProgramTest, SavingKeepsEachRepliesParentAndDoneState) {
  const fs::path original = threadedDocument(folder_.path());
  const std::map<std::string, std::string> expected = {{"question", ""},
                                                       {"answer", "reply to question, done"},
                                                       {"aside", ""},
                                                       {"second answer", "reply to question"}};
  const fs::path copy = folder_.path() / "copy.docx";
  const KivoRun saved = run({"open", original.string(), "--save-as", copy.string()});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(threadsOf(copy), expected);

  // A copy of the copy: the ids the first save gave are read back as the file's own.
  const fs::path again = folder_.path() / "again.docx";
  const KivoRun savedAgain = run({"open", copy.string(), "--save-as", again.string()});
  ASSERT_EQ(savedAgain.status, 0) << savedAgain.err;
  EXPECT_EQ(threadsOf(again), expected);
}

} // namespace
} // namespace kivo_test
