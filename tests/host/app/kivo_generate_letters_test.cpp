// `kivo generate` on the CSV example with names from across Europe: the capitalised,
// upper-case and lower-case DISPLAY formats change every letter as people write it.
#include "host/app/kivo_program.h"
#include "host/word/docx/docx_document.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

using Letters = KivoProgramTest;

// The example's name DISPLAY is made capitalised; its city is upper-cased and its occupation
// lower-cased already.
void capitaliseNames(const fs::path &templatePath) {
  auto opened = host::word::docx::openDocx(templatePath);
  host::word::Document &document = *opened.document;
  for (std::size_t index = 1; index <= document.commentCount(); ++index) {
    const host::word::Comment &comment = document.commentByIndex(index);
    if (document.commentText(comment) == u"F:Person:FileSys:FileRecord::Field02:SAAA:")
      document.setCommentText(comment, u"F:Person:FileSys:FileRecord::Field02:SCAA:");
  }
  host::word::docx::saveDocx(document, opened.package, templatePath);
}

TEST_F(Letters, NamesFromAcrossEuropeAreCasedLetterByLetter) {
  const fs::path folder = folder_.path() / "csv-report";
  fs::copy(fs::path(KIVO_SOURCE_DIR) / "examples/csv-report", folder, fs::copy_options::recursive);
  capitaliseNames(folder / "people.docx");
  std::ofstream(folder / "people.csv") << "#FIELD_DELIMITER ,\n#KEY_FIELDS 1\n"
                                          "P1, émile ZOLA, Médan, ÉCRIVAIN\n"
                                          "P2, jürgen straße, Großenhain, Bäcker\n"
                                          "P3, øystein ÅSE, Tromsø, FISKER\n"
                                          "P4, ΟΔΥΣΣΕΑΣ ελύτης, Ηράκλειο, ΠΟΙΗΤΗΣ\n"
                                          "P5, don't STOP, Leeds, hello world-wide\n";
  const KivoRun generated = run({"generate", (folder / "people.docx").string()});
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(generated.out, (folder / "peopleRpt.docx").string() + "\n");
  EXPECT_EQ(generated.err, "");
  const KivoRun text = run({"open", (folder / "peopleRpt.docx").string(), "--text"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "People\n"
                      "The people of people.csv, by name:\n"
                      "Don't Stop, hello world-wide in LEEDS, one of ours.\n"
                      "Jürgen Straße, bäcker in GROSSENHAIN.\n"
                      "Émile Zola, écrivain in MÉDAN.\n"
                      "Øystein Åse, fisker in TROMSØ.\n"
                      "Οδυσσεας Ελύτης, ποιητης in ΗΡΆΚΛΕΙΟ.\n"
                      "End of the list.\n");
}

// A file's text past the bound fails its value with a message naming the file, and the run
// exits 1; a sparse file makes one of 3 GB without writing it.
TEST_F(Letters, TheTextOfAFileTooLargeFailsNamingTheFile) {
  const fs::path folder = folder_.path() / "folder-report";
  fs::copy(fs::path(KIVO_SOURCE_DIR) / "examples/folder-report", folder,
           fs::copy_options::recursive);
  const fs::path huge = folder / "notes" / "huge.txt";
  std::ofstream{huge};
  fs::resize_file(huge, std::uintmax_t{3} << 30);
  const KivoRun generated = run({"generate", (folder / "notes.docx").string()});
  EXPECT_EQ(generated.status, 1);
  EXPECT_NE(generated.err.find("the file " + huge.string() + " is longer than 67108864 bytes"),
            std::string::npos)
      << generated.err;
}

} // namespace
} // namespace kivo_test
