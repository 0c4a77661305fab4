// Images of repository objects: the request the facade writes, the folder and name it picks,
// the format object it hands over, and the answer read back into the graphic.
#include "talq_facade_fixture.h"

#include "kivo/domain/current_document.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/platform/property_bag.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace talq_facade_test {
namespace {

namespace fs = std::filesystem;

// Opened in binary mode so that the bytes compare exactly as written. A file that cannot be opened
// gives an empty string rather than an error, so a missing image shows up as a mismatch with the
// expected bytes.
std::string contentOf(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each test starts with the requirement Login already open by name (mode 1), an artifact that has
// an image to export. The ASSERT on it stops a test whose repository could not be opened before
// any image is asked for.
class ImageTest : public TalqFacadeTest {
protected:
  void SetUp() override {
    TalqFacadeTest::SetUp();
    // Start-up makes the user's temp folder; the facade makes the folders below it.
    temp_ = KivoConfigVariable("USER_DATA").getValue().str() + "/temp";
    fs::create_directories(temp_);
    KivoStatus status;
    KivoString locator;
    login_ = KivoTALQFacade::instance().openArtifact(
        1, holmexClass("Requirement"), planArguments("Requirement", "Login"), locator, status);
    ASSERT_TRUE(login_) << status.getMessage();
  }

  // Takes the whole road through the facade: the request is prepared, the repository writes the
  // file and the answer is read back into a graphic. On failure the result is an empty graphic
  // that looks like any other, so callers have to check the status before they trust it.
  KivoGraphic exported(const KivoGraphic &asked, KivoStatus &status) {
    KivoAttributeValue value;
    KivoTALQFacade::instance().getGraphicAttributeValue(
        login_.get(), KivoAttribute("Image", holmexClass("Requirement"), nullptr), asked, value,
        status);
    return status.isOk() ? value.getGraphic() : KivoGraphic();
  }

  std::string temp_;
  ComPtr<TALQArtifact> login_;
};

TEST_F(ImageTest, TheImageIsWrittenWhereTheFacadeAsksAndReadBack) {
  // One export: format, flag and size are what the graphic asks for, the remaining fields what the
  // answer and the written file must show. The two formats differ where the facade falls back to
  // another one.
  struct Row {
    const char *name;
    int format;
    int flag;
    KivoGraphicSize size;
    int answeredFormat;
    const char *extension;
    const char *bytes;
    float width, height;
  };
  const Row rows[] = {
      // Stored at 2000 by 1000 thousandths of an inch.
      {"bmp at its own size", 3, 0, {}, 3, ".bmp", "BM-login", 2.0f, 1.0f},
      // 2.5 by 1.25 cm are asked as 984 by 492 thousandths.
      {"bmp at a size", 3, 1, {2.5f, 1.25f, 1}, 3, ".bmp", "BM-login", 0.984f, 0.492f},
      // No png format: exported with the WMF format object, at 4500 by 3000.
      {"png falls back to wmf", 4, 0, {}, 2, ".wmf", "WMF-login", 4.5f, 3.0f},
      {"the source's own", 5, 0, {}, 2, ".wmf", "WMF-login", 4.5f, 3.0f},
  };
  for (const Row &row : rows) {
    KivoGraphic asked;
    asked.setFormat(row.format);
    asked.setFlag(row.flag);
    asked.setSize(row.size);
    KivoStatus status;
    const KivoGraphic answer = exported(asked, status);
    // An ASSERT, because a failed export hands back an empty graphic and the checks below would
    // only repeat that one failure in other words.
    ASSERT_TRUE(status.isOk()) << row.name << ": " << status.getMessage();
    const fs::path file(answer.getFileName().str());
    EXPECT_EQ(file.parent_path(), fs::path(temp_ + "/Holmex/Report.images")) << row.name;
    // Extension, bytes and format number are checked separately: together they show that the file
    // on disk, its name and the format read back agree, also when the format asked for was a
    // different one.
    EXPECT_EQ(file.extension(), row.extension) << row.name;
    EXPECT_EQ(contentOf(file.string()), row.bytes) << row.name;
    EXPECT_EQ(answer.getFormat(), row.answeredFormat) << row.name;
    // The tolerance is tight enough to notice the rounding to whole thousandths: 2.5 cm is 0.98425
    // inch, but 984 / 1000 comes back as 0.984, and the gap of 0.00025 is larger than 1e-4.
    EXPECT_NEAR(answer.getSize().getWidth(), row.width, 1e-4) << row.name;
    EXPECT_NEAR(answer.getSize().getHeight(), row.height, 1e-4) << row.name;
    // The answer is in inches (units 0) even for the row that asked in centimetres (units 1), so a
    // caller must not read the returned size in the units it sent.
    EXPECT_EQ(answer.getSize().getUnits(), 0);
    EXPECT_EQ(answer.getFlag(), row.flag) << row.name;
  }
}

// Calls prepareImageRequest directly and exports nothing, so that the path and the format settings
// can be read from the property bag before any repository touches them.
TEST_F(ImageTest, TheRequestNamesAFreshFileInTheChosenFolder) {
  struct Row {
    const char *document;
    std::string folder; // empty: the graphic names none
    std::string expected;
  };
  const std::string own = (home_.path() / "pictures").string();
  // The folder is named after the document, without its directory and extension, whichever slash
  // its path uses. Document1 has neither directory nor extension and leaves the part before
  // .images empty. A folder named by the graphic is used as it stands, while the text <UNDEFINED>
  // counts as no folder.
  const Row rows[] = {
      {"/reports/plan.doc", "", temp_ + "/Holmex/plan.images"},
      {"/reports/plan.doc", "<UNDEFINED>", temp_ + "/Holmex/plan.images"},
      {"C:\\Reports\\plan.doc", "", temp_ + "/Holmex/plan.images"},
      {"Document1", "", temp_ + "/Holmex/.images"},
      {"/reports/plan.doc", own, own},
  };
  for (const Row &row : rows) {
    setCurrentDocumentName(row.document);
    KivoGraphic asked(KivoString(row.folder), 4, KivoGraphicSize());
    // A graphic built from an empty string is swapped for a default one, which is the case the row
    // means. The swap also loses the format given above, hence the setFormat that follows.
    if (row.folder.empty())
      asked = KivoGraphic();
    asked.setFormat(4);
    KivoPropertyBag request("Default()");
    ComPtr<TALQImageFormat> format;
    prepareImageRequest(login_.get(), asked, request, format);
    ASSERT_TRUE(format);
    Bstr formatName;
    checkTALQ(format->get_Name(formatName.put()), format.get());
    // Format 4 has no format object of its own, so the WMF one is handed over while the path still
    // ends in .png. The export test shows the file finally ending in .wmf: the name in the answer
    // counts, not the one in the request.
    EXPECT_EQ(formatName.utf8(), "WMF");
    Bstr path;
    request.getProperty("File", "Path", path);
    const fs::path asked_path(path.utf8());
    EXPECT_EQ(asked_path.parent_path(), fs::path(row.expected)) << row.document;
    EXPECT_TRUE(fs::is_directory(row.expected)) << row.expected;
    EXPECT_EQ(asked_path.extension(), ".png");
    // Preparing the request creates the folder but only picks the file name; the file itself is
    // left to the export.
    EXPECT_FALSE(fs::exists(asked_path));
    EXPECT_EQ(path.utf8().find('\\'), std::string::npos);
    // No size was asked for, so the request must not mention one; the image then keeps its own
    // size.
    EXPECT_EQ(std::string(request.toText().utf8()).find("Width"), std::string::npos);
  }

  // The source's own format has no extension; a size goes in thousandths of an inch.
  KivoGraphic asked(KivoString(), 5, KivoGraphicSize(2.5f, 1.25f, 1));
  // Flag 1 goes with a size of the caller's choice. The width is 2.5 / 2.54 * 1000 = 984.25,
  // written as 984, and the height 1.25 / 2.54 * 1000 = 492.1, written as 492.
  asked.setFlag(1);
  KivoPropertyBag request("Default()");
  ComPtr<TALQImageFormat> format;
  prepareImageRequest(login_.get(), asked, request, format);
  Bstr path;
  request.getProperty("File", "Path", path);
  EXPECT_EQ(fs::path(path.utf8()).extension(), "");
  for (const auto &[key, expected] : {std::pair{"Width", "984"}, std::pair{"Height", "492"},
                                      std::pair{"UnitsPerInch", "1000"}}) {
    Bstr value;
    request.getProperty("Format", key, value);
    EXPECT_EQ(value.utf8(), expected) << key;
  }
}

TEST_F(ImageTest, TheAnswerSetsNameFormatAndSizeOrFailsNamingWhatIsMissing) {
  KivoGraphic graphic;
  graphic.setFlag(1);
  // The format comes from the file's extension, whatever its case: .PNG gives 4. The size is
  // divided by the units per inch, 4500 / 1000 = 4.5 and 3000 / 1000 = 3.0, and the flag set
  // beforehand is left alone.
  readImageResult(KivoPropertyBag("File(Path='/x/y.PNG')|Format(UnitsPerInch='1000' "
                                  "Width='4500' Height='3000')"),
                  graphic);
  EXPECT_EQ(graphic.getFileName(), KivoString("/x/y.PNG"));
  EXPECT_EQ(graphic.getFormat(), 4);
  EXPECT_EQ(graphic.getSize(), KivoGraphicSize(4.5f, 3.0f, 0));
  EXPECT_EQ(graphic.getFlag(), 1);

  try {
    readImageResult(KivoPropertyBag("File(Path='/x/y.emf')|Format(Width='1' Height='2')"), graphic);
    ADD_FAILURE() << "no failure";
  } catch (const KivoStatus &status) {
    EXPECT_EQ(status.getCode(), 63);
    EXPECT_EQ(status.getMessage(),
              KivoString("Repository error: The repository object could not be opened. "
                         "Format(UnitsPerInch) is missing from the image the repository wrote."));
  }
  // The format was already taken from .emf when the missing property was noticed. A failed read
  // therefore leaves the graphic partly changed, and callers cannot count on its old contents.
  EXPECT_EQ(graphic.getFormat(), 6);

  // No units per inch to divide by: the size stays as it was.
  graphic.setSize(KivoGraphicSize(1.0f, 2.0f, 0));
  readImageResult(KivoPropertyBag("File(Path='/x/y.wmf')|Format(UnitsPerInch='0' "
                                  "Width='4500' Height='3000')"),
                  graphic);
  EXPECT_EQ(graphic.getSize(), KivoGraphicSize(1.0f, 2.0f, 0));
}

TEST_F(ImageTest, AnArtifactWithoutTheImageFailsWithTheExportsMessage) {
  KivoStatus status;
  KivoString locator;
  const ComPtr<TALQArtifact> backup = KivoTALQFacade::instance().openArtifact(
      1, holmexClass("Requirement"), planArguments("Requirement", "Backup"), locator, status);
  ASSERT_TRUE(backup);
  KivoAttributeValue value;
  KivoGraphic asked;
  asked.setFormat(3);
  KivoTALQFacade::instance().getGraphicAttributeValue(
      backup.get(), KivoAttribute("Image", holmexClass("Requirement"), nullptr), asked, value,
      status);
  // Opening Backup succeeded, so this status comes from the export alone. The repository's own
  // sentence, naming the artifact and the format, follows the facade's general one.
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(status.getMessage(),
            KivoString("Repository error: The image of the repository object could not be made. "
                       "The artifact \"Backup\" has no image in the format BMP."));
  // A failed export leaves the value without an attribute, so nobody can mistake it for an empty
  // image.
  EXPECT_FALSE(value.hasAttribute());
}

} // namespace
} // namespace talq_facade_test
