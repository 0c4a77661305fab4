// The template chooser through the scripted user: the templates offered from the domain's
// template folders and their order by the keyword they match (numbers, not texts, with ten and
// more keywords), the keyword text cut into keywords, hiding templates for good, and the
// results the remote report reads.
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/wizards/template_chooser.h"
#include "kivo/wizards/template_wizard_fixture.h"

#include "host/ui/list_control.h"
#include "host/ui/window_system.h"

#include <filesystem>
#include <fstream>

namespace kivo_test {
namespace {

using Rows = std::vector<std::string>;
namespace fs = std::filesystem;

class ChooserTest : public TemplateWizardTest {
protected:
  // The chooser's caption for the file-system domain.
  static std::string caption() {
    KivoStatus status;
    return loadString(kMsgChooserCaption, KivoDomain("FileSys", status).getAlias()).str();
  }
  static KivoString hidden() { return readProfileSetting("Hidden Files", "FileSys"); }
};

TEST_F(ChooserTest, TheKeywordTextIsCutIntoKeywordsThatRankTheTemplates) {
  struct Case {
    const char *text;
    std::vector<std::string> keywords;
  };
  const Case cases[] = {
      {"", {""}},
      {"Project", {"Project"}},
      {"Project:", {"Project"}},
      {"Project::Task", {"Project", "", "Task"}},
      {":Task", {"", "Task"}},
  };
  for (const Case &c : cases) {
    KivoTemplateChooser chooser("FileSys", c.text);
    std::vector<std::string> keywords;
    for (const KivoString &keyword : chooser.keywords())
      keywords.push_back(keyword.str());
    EXPECT_EQ(keywords, c.keywords) << c.text;
  }
  KivoTemplateChooser chooser("FileSys", "k1:k2:k3:k4:k5:k6:k7:k8:k9:k10:k11");
  struct Rank {
    const char *keywords;
    int rank;
  };
  const Rank ranks[] = {{"", 12},   {"k1", 11}, {"k2", 10},    {"k10", 2},
                        {"k11", 1}, {"K1", -1}, {"k1 k2", -1}, {"k1:k2", -1}};
  for (const Rank &r : ranks)
    EXPECT_EQ(chooser.keywordRank(r.keywords), r.rank) << r.keywords;
  // A "|" in a path cannot end the path in the stored text of hidden templates.
  EXPECT_EQ(KivoTemplateChooser::hiddenKey("/t/a|b%.docx").str(), "/t/a%7Cb%25.docx");
}

TEST_F(ChooserTest, TemplatesAreOfferedByTitleAndKeywordAndRankedAsNumbers) {
  // The installation's folder holds the domain's subfolder; the user's folder is the
  // subfolder itself, named in another case.
  writeTemplate("home/template/FileSys/zeta.docx", "Zeta", "");
  writeTemplate("home/template/FileSys/alpha.docx", "Alpha", "k1");
  writeTemplate("home/template/FileSys/beta.dotx", "Beta", "k2");
  writeTemplate("home/template/FileSys/gamma.docx", "Gamma", "k10");
  writeTemplate("home/template/FileSys/delta.docx", "Delta", "k11");
  writeTemplate("home/template/FileSys/many.docx", "Many", "k1 k2");
  writeTemplate("home/template/FileSys/untitled.docx", "", "k1");
  writeTemplate("home/template/FileSys/deeper/sub.docx", "Sub", "k1");
  writeTemplate("home/template/Other/other.docx", "Other", "k1");
  writeTemplate("home/template/outside.docx", "Outside", "k1");
  writeTemplate("mine/filesys/direct.docx", "Direct", "k3");
  std::ofstream(folderPath("home/template/FileSys/notes.txt")) << "not a template";
  writeProfileSetting("Settings", "UserTemplatePath", KivoString(folderPath("mine/filesys")));

  script("choose 1030 \"Beta\"\nclick 1");
  KivoTemplateChooser chooser("FileSys", "k1:k2:k3:k4:k5:k6:k7:k8:k9:k10:k11");
  EXPECT_EQ(chooser.doModal(), kChooserGenerate);
  EXPECT_EQ(chooser.getTemplatePath().str(), folderPath("home/template/FileSys/beta.dotx"));
  ASSERT_EQ(user().dialogs.size(), 1U);
  EXPECT_EQ(user().dialogs[0].caption, caption());
  // The last keyword's templates first, those without keywords last.
  EXPECT_EQ(user().dialogs[0].rows, (Rows{"Delta", "Gamma", "Direct", "Beta", "Alpha", "Zeta"}));
  EXPECT_EQ(hidden().str(), "");
}

TEST_F(ChooserTest, ColumnClicksSortAscendingFirstThenDescending) {
  writeTemplate("home/template/FileSys/b.docx", "B", "");
  writeTemplate("home/template/FileSys/a.docx", "A", "");
  writeTemplate("home/template/FileSys/c.docx", "C", "k");
  std::vector<Rows> sorted;
  const auto clickTitleHeader = [&](host::ui::HWND dialog) {
    const host::ui::HWND list = host::ui::GetDlgItem(dialog, 1030);
    const auto header =
        static_cast<host::ui::HWND>(host::ui::SendMessage(list, host::ui::LVM_GETHEADER));
    host::ui::SendMessage(header, host::ui::WM_LBUTTONDOWN, host::ui::MK_LBUTTON,
                          host::ui::MAKELPARAM(10, 8));
    sorted.push_back(listRows(list));
  };
  user().before[0] = clickTitleHeader;
  user().before[1] = clickTitleHeader;
  script("click 1030\nclick 2");
  KivoTemplateChooser chooser("FileSys", "k");
  EXPECT_EQ(chooser.doModal(), kChooserCancelled);
  EXPECT_EQ(chooser.getTemplatePath().str(), "");
  EXPECT_EQ(user().dialogs[0].rows, (Rows{"C", "A", "B"}));
  EXPECT_EQ(sorted, (std::vector<Rows>{{"C", "A", "B"}, {"B", "A", "C"}}));
}

TEST_F(ChooserTest, HiddenTemplatesStayHiddenAfterCancelAndShowInTheHidingList) {
  const std::string zeta = writeTemplate("home/template/FileSys/zeta.docx", "Zeta", "");
  const std::string piped = writeTemplate("home/template/FileSys/pi|pe.docx", "Pipe", "");
  writeTemplate("home/template/FileSys/alpha.docx", "Alpha", "");
  // In the hiding list a click in the second column marks a row; the marks show in the choosing
  // list once it is back.
  std::vector<Rows> shown;
  bool markDrawn = false;
  user().before[1] = [&](host::ui::HWND dialog) {
    const host::ui::HWND list = host::ui::GetDlgItem(dialog, 1030);
    const Rows rows = listRows(list);
    for (const char *title : {"Zeta", "Pipe"}) {
      const auto row = static_cast<unsigned>(std::find(rows.begin(), rows.end(), title) -
                                             rows.begin());
      clickCell(list, static_cast<int>(row), 1);
      // The marked row is drawn again: its mark centred in blue.
      for (const host::ui::PaintRecord &record : host::ui::PaintRecords(list))
        for (const host::ui::DrawOperation &operation : record.operations)
          if (record.item == row && operation.text == "x")
            markDrawn = operation.color == 0xFF0000 &&
                        (operation.format & host::ui::DT_CENTER) == host::ui::DT_CENTER;
    }
    shown.push_back(rows);
  };
  user().before[3] = [&](host::ui::HWND dialog) {
    shown.push_back(listRows(host::ui::GetDlgItem(dialog, 1030)));
  };
  // Double clicks choose nothing in the hiding list.
  script("click 1041\ndouble-click 1030 \"Alpha\"\nclick 1041\nclick 2");
  {
    KivoTemplateChooser chooser("FileSys", "");
    EXPECT_EQ(chooser.doModal(), kChooserCancelled);
  }
  EXPECT_EQ(shown, (std::vector<Rows>{{"Alpha", "Pipe", "Zeta"}, {"Alpha"}}));
  EXPECT_TRUE(markDrawn);
  EXPECT_EQ(hidden().str(), "|" + folderPath("home/template/FileSys/pi%7Cpe.docx") + "|" +
                                folderPath("home/template/FileSys/zeta.docx") + "|");

  // The next time they are left out, and a double click in the choosing list confirms.
  user().dialogs.clear();
  user().before.clear();
  script("tick 1723\ndouble-click 1030 \"Alpha\"");
  KivoTemplateChooser again("FileSys", "");
  EXPECT_EQ(again.doModal(), kChooserHtml);
  EXPECT_EQ(again.getTemplatePath().str(), folderPath("home/template/FileSys/alpha.docx"));
  ASSERT_FALSE(user().dialogs.empty());
  EXPECT_EQ(user().dialogs.back().rows, Rows{"Alpha"});
  (void)piped;

  // A template moved to another folder is not hidden there.
  fs::create_directories(folderPath("moved/FileSys"));
  fs::rename(zeta, folderPath("moved/FileSys/zeta.docx"));
  writeProfileSetting("Settings", "UserTemplatePath", KivoString(folderPath("moved")));
  user().dialogs.clear();
  script("choose 1030 \"Zeta\"\nclick 1");
  KivoTemplateChooser moved("FileSys", "");
  EXPECT_EQ(moved.doModal(), kChooserGenerate);
  EXPECT_EQ(user().dialogs.back().rows, (Rows{"Alpha", "Zeta"}));
  // Only the template still listed where it was hidden stays hidden.
  EXPECT_EQ(hidden().str(), "|" + folderPath("home/template/FileSys/pi%7Cpe.docx") + "|");
}

TEST_F(ChooserTest, AnUnknownDomainIsNamedAndItsTemplatesAreStillOffered) {
  writeTemplate("home/template/Nowhere/plan.docx", "Plan", "");
  script("answer OK\nchoose 1030 \"Plan\"\nclick 1");
  KivoTemplateChooser chooser("Nowhere", "");
  EXPECT_EQ(chooser.doModal(), kChooserGenerate);
  EXPECT_EQ(shownMessageIds(), std::vector<unsigned>{kMsgChooserDomainUnknown});
  EXPECT_EQ(user().dialogs[0].caption, loadString(kMsgChooserCaption, "Nowhere").str());
  EXPECT_EQ(chooser.getTemplatePath().str(), folderPath("home/template/Nowhere/plan.docx"));
}

} // namespace
} // namespace kivo_test
