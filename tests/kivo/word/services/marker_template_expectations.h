// What the marker list of the LibreOffice-made template holds, checked on the stored fixture and
// on a file LibreOffice makes afresh from its flat ODT source (by both test programs, so inline).
#pragma once

#include "kivo/word/automation/document_list.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/marker_list.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace marker_template {

inline std::filesystem::path source(const char *name) {
  return std::filesystem::path(KIVO_SOURCE_DIR) / "tests/kivo/word/services/fixtures" / name;
}

// Opens the template in the running Word and reads its marker list with positions.
inline void expectMarkerList(const std::filesystem::path &docx) {
  openDocument(docx.string(), 0);
  cacheAllComments();
  KivoMarkerList list;
  const int complete = list.load(getCachedComments().get(), 1);
  releaseCachedComments(); // before Word goes: the list keeps nothing of Word's
  ASSERT_EQ(complete, 1);

  const std::string open = "C:Dir:FileSys:Directory:Filename=^S/srv/projects";
  const std::string master = "M:Files:^FileSys:File:Dir:FileSys:Directory:U:Entries=";
  const std::string repeat = "R:Files:^FileSys:File:Dir:FileSys:Directory:U:Entries=";
  const std::string display = "F:Name:Files:FileSys:File:AName";
  const std::string limit = "S:Big:FileSys:File:Files:FileSys:File::";
  // letter, text, position, end flag, index of the partner (-1: none)
  const struct {
    char letter;
    std::string text;
    int position;
    int endFlag;
    int partner;
  } expected[] = {
      {'C', open, 0, 0, -1},    {'M', master, 10, 0, 8},  {'R', repeat, 11, 0, 7},
      {'F', display, 18, 0, 4}, {'F', display, 24, 1, 3}, {'S', limit, 26, 0, 6},
      {'S', limit, 38, 1, 5},   {'R', repeat, 39, 1, 2},  {'M', master, 40, 1, 1},
  };
  std::vector<const KivoMarker *> records;
  list.reset();
  for (const KivoMarker *record = &list.current(); !record->isEmpty(); record = &list.next())
    records.push_back(record);
  ASSERT_EQ(records.size(), std::size(expected)) << "the reviewer's comment is no marker";
  EXPECT_EQ(list.getCount(), 9);
  EXPECT_EQ(list.getFieldCount(), 2);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i]->getLetter(), expected[i].letter) << i;
    EXPECT_EQ(records[i]->getText(), expected[i].text) << i;
    EXPECT_EQ(records[i]->getPosition(), expected[i].position) << i;
    EXPECT_EQ(records[i]->getEndFlag(), expected[i].endFlag) << i;
    EXPECT_EQ(records[i]->getPartner(),
              expected[i].partner < 0 ? nullptr : records[expected[i].partner])
        << i;
  }

  // The MASTER region ends the list; the LIMIT ends where the REPEAT's END follows.
  list.reset();
  list.next();
  EXPECT_EQ(list.skipToPartner(1), 1);
  EXPECT_FALSE(list.hasCursor());
  list.reset();
  for (int i = 0; i < 5; ++i)
    list.next();
  EXPECT_EQ(list.skipToPartner(1), 1);
  EXPECT_EQ(list.current().getPosition(), 39);
}

} // namespace marker_template
