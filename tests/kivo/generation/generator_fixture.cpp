/*
 * Drives the Kivo generator over a temporary folder and turns its results into plain strings that
 * tests can compare. Templates are typed in or copied from stored fixtures, then registered as the
 * active document, which the first-pass helper and the test's own runs work on. Each template's
 * name is also kept, so that teardown can replay it when KIVO_ROADS_DIFFERENTIAL is set. A replay
 * snapshots the folder's documents, generates twice under different KIVO_FILLED_COPY settings,
 * puts the documents back after each run and compares what was written.
 */
#include "kivo/generation/generator_fixture.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/ui/message_box_script.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/selection_helpers.h"
#include "support/package_parts.h"
#include "support/scoped_env.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

namespace kivo_test {

namespace {

namespace fs = std::filesystem;

// The documents below a folder by path, with their bytes.
using DocumentFiles = std::map<fs::path, std::string>;

bool isDocument(const fs::path &path) {
  std::string extension = path.extension().string();
  // Lower-cased so that "Report.DOCX" counts too; the lambda takes unsigned char because
  // std::tolower is undefined for negative char values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".docx" || extension == ".htm";
}

DocumentFiles documentsBelow(const fs::path &folder) {
  DocumentFiles files;
  for (const auto &entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && isDocument(entry.path()))
      files.emplace(entry.path(), readFile(entry.path()));
  return files;
}

// What a run wrote: the documents that are new or changed since before it. The folder gets its
// documents as they were before back, so that the next run starts from the same files.
DocumentFiles writtenSince(const DocumentFiles &before, const fs::path &folder) {
  DocumentFiles written;
  // The map is a temporary that lives as long as the loop, so the bytes can be moved out of it;
  // the comparison with the old bytes comes before the move.
  for (auto &[path, bytes] : documentsBelow(folder)) {
    const auto old = before.find(path);
    if (old == before.end() || old->second != bytes)
      written.emplace(path, std::move(bytes));
    if (old == before.end())
      fs::remove(path);
  }
  // Every earlier document is rewritten, changed, deleted or not. Files with other extensions are
  // not in the snapshot and stay as the run left them.
  for (const auto &[path, bytes] : before)
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return written;
}

void closeAllDocuments() {
  while (getWindowCount() > 0)
    closeActiveDocument(0);
}

} // namespace

void GeneratorTest::SetUp() {
  GenerationTest::SetUp();
  KivoStatus status;
  registerFileSysDomain(status);
  // A failed registration ends the set-up here, since the templates' FileSys commands need the
  // domain.
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  installProgressFactory(nullptr);
}

// The replay runs before the base class tears down, because it still needs the engine and the test
// folder. The progress factory is cleared first so that one installed by the test takes no part in
// it.
void GeneratorTest::TearDown() {
  installProgressFactory(nullptr);
  if (std::getenv("KIVO_ROADS_DIFFERENTIAL") != nullptr) {
    // std::unique drops only neighbouring duplicates, hence the sort: the names b, a, b become a,
    // b, and each template is replayed once.
    std::sort(templates_.begin(), templates_.end());
    templates_.erase(std::unique(templates_.begin(), templates_.end()), templates_.end());
    for (const std::string &name : templates_)
      expectRoadsAgree(name);
  }
  scriptOpenEditorAnswer("");
  GenerationTest::TearDown();
}

// Pieces go in at the cursor one after another, so each step has to leave the cursor behind what
// it inserted.
void GeneratorTest::makeTemplate(const std::string &fileName, const std::vector<Piece> &pieces) {
  makeDocument(fileName, "");
  for (const Piece &piece : pieces) {
    if (piece.keyword == nullptr) {
      // Typed after a marker, the text would take the mark's hidden format.
      const long start = getSelectionStart();
      insertTextAtSelection(piece.text, 0);
      const long end = getSelectionStart();
      KivoStatus status;
      // Text of three characters typed at position 10 is selected as 10 to 13, unhidden, and the
      // cursor set to 13; without that last step the next piece would meet a selection instead of
      // a cursor.
      selectRange(status, static_cast<int>(start), static_cast<int>(end));
      unhideSelectionText(status);
      setCursor(status, static_cast<int>(end));
    } else {
      // The keyword travels as the comment's initials, so it has to be set before the comment is
      // inserted; rendered() reads it back from there.
      writeUserInitials(piece.keyword);
      insertCommentAtSelection(piece.text);
    }
  }
  saveActiveAs(fileName);
  registerActiveDocument();
  templates_.push_back(fileName);
}

void GeneratorTest::openFixture(const std::string &name) {
  const std::filesystem::path copy = folder_.path() / name;
  // The copy keeps the source tree's fixture unchanged. copy_file throws when the target exists,
  // so a test can open a given fixture only once.
  std::filesystem::copy_file(
      std::filesystem::path(KIVO_SOURCE_DIR) / "tests/kivo/generation/fixtures" / name, copy);
  openDocument(copy.string(), 0);
  registerActiveDocument();
  templates_.push_back(name);
}

void GeneratorTest::expectRoadsAgree(const std::string &templateName) {
  SCOPED_TRACE("the two roads over " + templateName);
  const fs::path templatePath = folder_.path() / templateName;
  // A test may have moved its template away; nothing is left to compare.
  if (!fs::exists(templatePath))
    return;
  // Documents are closed before the snapshot, so both runs start from the files on disk and not
  // from what the test left open.
  closeAllDocuments();
  installProgressFactory(nullptr);
  const DocumentFiles before = documentsBelow(folder_.path());
  DocumentFiles written[2];
  for (int road = 0; road < 2; ++road) {
    {
      // The inner block ends the generator and the environment setting before the documents are
      // closed and the folder is restored.
      const ScopedEnv refused("KIVO_FILLED_COPY",
                              road == 0 ? std::optional<std::string>("refuse") : std::nullopt);
      // Scripted answers are reset for each run, so that none left by the test or the first run
      // reaches the next.
      host::ui::ResetMessageBoxes();
      host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
      openDocument(templatePath.string(), 0);
      registerActiveDocument();
      KivoStatus status;
      KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
      (void)generator.generate(1, "", 0, 0, 0);
    }
    closeAllDocuments();
    written[road] = writtenSince(before, folder_.path());
  }
  const auto &[refused, filled] = written;
  // If the first run wrote a and b and the second b and c, this loop reports a and compares b part
  // by part; the loop after it reports c.
  for (const auto &[path, bytes] : refused) {
    const auto other = filled.find(path);
    if (other == filled.end()) {
      ADD_FAILURE() << path << " is written only with the filled copy refused";
      continue;
    }
    // First the report written pair by pair, second the one the filled copy wrote.
    for (const std::string &line : partDifferences(path.string(), bytes, other->second))
      ADD_FAILURE() << path << ": " << line;
  }
  for (const auto &[path, bytes] : filled)
    if (!refused.contains(path))
      ADD_FAILURE() << path << " is written only with the filled copy";
}

// Returns the generator itself, so the test can go on to examine the state the phases left in it.
std::unique_ptr<KivoDocumentGenerator> GeneratorTest::firstPass(int mode, int regenerationMode) {
  KivoStatus status;
  KivoGenDoc document = currentGenDoc(status);
  auto generator = std::make_unique<KivoDocumentGenerator>(document, 0, 0, 0, 0);
  KivoElement whole = document.getHighestLevelElement(status);
  generator->runPhases(whole, mode, regenerationMode, 0, 0, 0);
  return generator;
}

std::vector<std::string> GeneratorTest::listing(KivoMarkerList &markers) const {
  std::vector<std::string> lines;
  const std::string folder = escaped(folder_.path().string());
  markers.reset();
  // Walks the list with its own cursor until the empty marker that ends it, so the caller's list
  // is left standing at its end.
  for (KivoMarker *m = &markers.current(); !m->isEmpty(); m = &markers.next()) {
    std::string text = m->getText();
    // Link texts hold the folder in escaped form, so the escaped path is what is searched for.
    // Each search restarts at the beginning and ends once no occurrence is left.
    if (m->isLink()) {
      for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder))
        text.replace(at, folder.size(), "~");
    }
    std::string line = m->getEndFlag() != 0 ? "/" : "";
    line += text;
    if (m->isLimit() && m->getEndFlag() == 0 && m->getOmitted())
      line += " *";
    // Suffixes come in a fixed order: an omitted LIMIT "S:x" at recursion level 2 reads "S:x *
    // @2".
    if (m->getRecursionLevel() > 0)
      line += " @" + std::to_string(m->getRecursionLevel());
    lines.push_back(line);
  }
  return lines;
}

std::string GeneratorTest::escaped(const std::string &path) {
  return escapeNonAlphanumeric(path.c_str()).getText();
}

std::string GeneratorTest::folderPath(const std::string &relative) const {
  // The empty case is separate because joining a path with an empty one would add a trailing
  // separator.
  return relative.empty() ? folder_.path().string() : (folder_.path() / relative).string();
}

std::string GeneratorTest::rendered(const host::word::Document &model, bool texts) const {
  const std::string folder = escaped(folder_.path().string());
  std::string line;
  bool hidden = false;
  const auto length = model.length();
  // Stops one short of the length, so the document's last character is not shown.
  for (host::word::Position at = 0; at + 1 < length; ++at) {
    const char16_t c = model.charAt(at);
    // Marker comments' marks are hidden as they are inserted; only text is shown so.
    const bool nowHidden = c != 5 && model.charFormatAt(at).hidden;
    // Braces are written only where the state changes. A comment mark counts as visible, so hidden
    // text around one reads "{ab}[KEY]{cd}".
    if (nowHidden != hidden) {
      line += nowHidden ? "{" : "}";
      hidden = nowHidden;
    }
    if (c == u'\r') {
      line += "|";
    } else if (c == 19 || c == 20 || c == 21) {
      line += c == 19 ? "<" : c == 20 ? "=" : ">";
    } else if (c == 1) {
      line += "#";
    } else if (const host::word::Comment *comment = c == 5 ? model.commentAt(at) : nullptr) {
      line += "[" + host::com::utf8FromUtf16(comment->initials);
      if (texts) {
        std::string text = host::com::utf8FromUtf16(model.commentText(*comment));
        for (std::size_t f = text.find(folder); f != std::string::npos; f = text.find(folder))
          text.replace(f, folder.size(), "~");
        line += ":" + text;
      }
      line += "]";
    } else {
      line += host::com::utf8FromUtf16(std::u16string(1, c));
    }
  }
  if (hidden)
    line += "}";
  // The plain path is shortened only now, because it reached the line one character at a time;
  // comment texts had their escaped form replaced above.
  const std::string path = folder_.path().string();
  for (std::size_t f = line.find(path); f != std::string::npos; f = line.find(path))
    line.replace(f, path.size(), "~");
  return line;
}

std::vector<std::string>
GeneratorTest::logLines(const host::word::automation::OpenDocument &document) {
  std::vector<std::string> lines;
  for (const std::string &line : paragraphs(document))
    if (!line.empty())
      lines.push_back(line);
  return lines;
}

} // namespace kivo_test
