// The comments the check of a report made in place reads come from the document: random sequences
// of command marks and of a person's comments under the same initials never crash it, and it
// refuses a report exactly when its command marks do not nest, or for regions it did not mean.
#include "kivo/generation/report_pairs.h"

#include "fuzz/fuzz_rounds.h"
#include "generator_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Comment {
  const char *initials;
  const char *text;
  // The command's kind, 0 for a comment that is none; negative for an END.
  int kind;
};

const Comment kComments[] = {
    {"DISPLAY", "F:Row:FileSys:FileRecord::Field02:SAAA:", 1},
    {"ENDDISP", "F:Row:FileSys:FileRecord::Field02:SAAA:", -1},
    {"MASTER", "M:Row:FileSys:FileRecord:People:FileSys:File:N=Records:", 2},
    {"ENDMAST", "M:Row:FileSys:FileRecord:People:FileSys:File:N=Records:", -2},
    {"REPEAT", "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:", 3},
    {"ENDREP", "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:", -3},
    {"LINK", "FileSys:FileRecord:Filename=people,UniqueKey=P1", 4},
    {"LINK", "FileSys:FileRecord:Filename=people,UniqueKey=P2", 4},
    {"ENDLINK", "FileSys:FileRecord:Filename=people,UniqueKey=P1", -4},
    {"ENDLINK", "FileSys:FileRecord:Filename=people,UniqueKey=P2", -4},
    {"LINK", "look at this", 0},
    {"ENDDISP", "a note", 0},
    {"DISPLAY", "FileSys:FileRecord:Filename=people,UniqueKey=P1", 0},
    {"OPEN", "C:People:FileSys:File:Filename=people.csv", 0},
    {"AB", "F:Row:FileSys:FileRecord::Field02:SAAA:", 0},
};

// Whether every END closes the command region last opened and every region closes.
bool nests(const std::vector<int> &kinds) {
  std::vector<int> open;
  for (const int kind : kinds) {
    if (kind > 0) {
      open.push_back(kind);
    } else if (kind < 0) {
      if (open.empty() || open.back() != -kind) {
        return false;
      }
      open.pop_back();
    }
  }
  return open.empty();
}

class ReportMarksFuzz : public kivo_test::GeneratorTest {};

TEST_F(ReportMarksFuzz, RandomCommentsAreRefusedExactlyWhenTheirMarksDoNotNest) {
  std::mt19937 random(kivo_fuzz::seed(1563));
  std::uniform_int_distribution<int> count(0, 24);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kComments) - 1);
  std::bernoulli_distribution coin;
  for (int round = kivo_fuzz::rounds(3000); round > 0; --round) {
    std::vector<KivoCommentMark> comments;
    std::vector<bool> hidden;
    std::vector<int> kinds;
    for (int i = count(random); i > 0; --i) {
      const Comment &comment = kComments[pick(random)];
      comments.push_back({static_cast<long>(comments.size()), KivoString(comment.initials),
                          KivoString(comment.text)});
      hidden.push_back(coin(random));
      kinds.push_back(comment.kind);
    }
    // Half the rounds the run meant a REPEAT to show P1's region: a report may then be refused
    // for its regions before any mark breaks the nesting.
    const bool meantRegions = coin(random);
    KivoRegionsMeant meant;
    if (meantRegions) {
      meant.beginRepeat("", KivoString(kComments[4].text)).push_back(KivoString(kComments[6].text));
    }
    std::vector<KivoRowRegion> rowRegions;
    const std::optional<KivoReportFault> fault =
        firstReportFault(comments, hidden, meant, &rowRegions);
    const bool nested = nests(kinds);
    std::string read;
    for (const KivoCommentMark &comment : comments) {
      read += comment.initials.str() + " " + comment.text.str() + "\n";
    }
    SCOPED_TRACE(read);
    EXPECT_TRUE(rowRegions.empty());
    if (nested) {
      EXPECT_TRUE(!fault || (meantRegions && !fault->unpaired)) << fault->found.str();
    } else {
      ASSERT_TRUE(fault);
      EXPECT_TRUE(fault->unpaired || meantRegions) << fault->found.str();
    }
  }
}

} // namespace
