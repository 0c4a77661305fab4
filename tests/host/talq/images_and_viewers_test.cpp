// Images written where the request asks, and viewers that open an artifact's document.
#include "talq_fixture.h"

#include "host/win32/shell.h"

#include <filesystem>
#include <fstream>

namespace talq_test {
namespace {

// Each test starts from a freshly written plan with the artifact at plan_.login already open, and
// writes its images to a folder of its own under the test's home.
class ImageTest : public TalqTest {
protected:
  void SetUp() override {
    TalqTest::SetUp();
    plan_ = writePlan();
    login_ = openPlanArtifact(plan_.login, "Requirement");
    // The folder must exist before an image is asked for: a path through missing folders fails
    // with E_FAIL, as a row of the second test shows.
    std::filesystem::create_directories(home_.path() / "images");
  }

  // Walks the image formats of login_'s type, counted from 0, and compares names. An unknown name
  // gives a null pointer, which GetImage takes as a request for the artifact's own format, so a
  // misspelt name here would not fail by itself.
  ComPtr<TALQImageFormat> format(const std::string &name) {
    ComPtr<TALQArtifactType> type;
    check(login_->get_ArtifactType(type.put()), login_.get());
    ComPtr<TALQImageFormats> formats;
    check(type->get_ImageFormats(formats.put()), type.get());
    LONG count = 0;
    check(formats->get_Count(&count), formats.get());
    for (LONG at = 0; at < count; ++at) {
      ComPtr<TALQImageFormat> found;
      check(formats->get_Item(Variant(at), found.put()), formats.get());
      if (nameOf(found.get()) == name)
        return found;
    }
    return {};
  }

  // Returns GetImage's answer, which names the file and size really written and may differ from
  // the request. A failed call raises ComError through check.
  std::string image(TALQImageFormat *format, const std::string &request) {
    Bstr answer;
    check(login_->GetImage(format, Bstr::fromUtf8(request).get(), answer.put()), login_.get());
    return answer.utf8();
  }

  std::string folder() const { return (home_.path() / "images").string(); }

  Plan plan_;
  ComPtr<TALQArtifact> login_;
};

TEST_F(ImageTest, TheImageIsWrittenUnderTheExtensionOfTheFormatWritten) {
  struct Row {
    const char *format; // null: the artifact's own
    std::string request, written, size;
    // The WMF bytes hold a NUL, so the rows give the length 9 explicitly; built from the literal
    // alone, the string would stop after "WMF".
    std::string bytes;
  };
  const std::string f = folder();
  // The path's extension gives way to that of the format: a.png asked as WMF becomes a.wmf, and c,
  // which has none, becomes c.wmf. With only UnitsPerInch given, the answer supplies the size,
  // such as 2000 by 1000 for the WMF.
  const Row rows[] = {
      {"WMF", "Default()|File(Path='" + f + "/a.png')|Format(UnitsPerInch='1000')", f + "/a.wmf",
       "Height='1000' UnitsPerInch='1000' Width='2000'", std::string("WMF\0bytes", 9)},
      {"BMP", "Default()|File(Path='" + f + "/b.bmp')|Format(UnitsPerInch='1000')", f + "/b.bmp",
       "Height='250' UnitsPerInch='1000' Width='500'", "BMbytes"},
      {nullptr, "Default()|File(Path='" + f + "/c')|Format(UnitsPerInch='1000')", f + "/c.wmf",
       "Height='1000' UnitsPerInch='1000' Width='2000'", std::string("WMF\0bytes", 9)},
      // An explicit size is drawn at that size.
      {"BMP",
       "Default()|File(Path='" + f +
           "/d.bmp')|Format(Height='492' UnitsPerInch='1000' "
           "Width='984')",
       f + "/d.bmp", "Height='492' UnitsPerInch='1000' Width='984'", "BMbytes"},
  };
  for (const Row &row : rows) {
    ComPtr<TALQImageFormat> chosen = row.format ? format(row.format) : nullptr;
    EXPECT_EQ(image(chosen.get(), row.request),
              "File(Path='" + row.written + "')|Format(" + row.size + ")")
        << row.request;
    EXPECT_EQ(kivo_test::readFile(row.written), row.bytes) << row.written;
  }
  // The name asked for must not be left behind beside a.wmf.
  EXPECT_FALSE(std::filesystem::exists(f + "/a.png"));
}

TEST_F(ImageTest, RequestsThatCannotBeMetFailWithTheirReason) {
  ComPtr<TALQArtifact> backup = openPlanArtifact(plan_.backup, "Requirement");
  const std::string f = folder();
  struct Row {
    // Borrowed from login_ and backup, which both outlive the rows.
    TALQArtifact *artifact;
    const char *format;
    std::string request;
    HRESULT code;
    std::string description;
  };
  // A request that cannot be read or names no file gives E_INVALIDARG; a missing image or an
  // unwritable path gives E_FAIL. In the first row the closing parenthesis falls inside the open
  // quote, so the text runs out at offset 20, its full length.
  const Row rows[] = {
      {login_.get(), "WMF", "File(Path='unclosed)", E_INVALIDARG,
       "The image request is not valid at offset 20: the text ends inside a group."},
      {login_.get(), "WMF", "Default()|Format(UnitsPerInch='1000')", E_INVALIDARG,
       "The image request names no file (File, Path)."},
      {backup.get(), "WMF", "File(Path='" + f + "/x.wmf')", E_FAIL,
       "The artifact \"Backup\" has no image in the format WMF."},
      {backup.get(), nullptr, "File(Path='" + f + "/x.wmf')", E_FAIL,
       "The artifact \"Backup\" has no image."},
      {login_.get(), "WMF", "File(Path='" + f + "/missing/folder/x.wmf')", E_FAIL,
       "The image file \"" + f + "/missing/folder/x.wmf\" cannot be written."},
  };
  for (const Row &row : rows) {
    ComPtr<TALQImageFormat> chosen = row.format ? format(row.format) : nullptr;
    Bstr answer;
    try {
      check(row.artifact->GetImage(chosen.get(), Bstr::fromUtf8(row.request).get(), answer.put()),
            row.artifact);
      // Records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << row.request;
    } catch (const ComError &error) {
      EXPECT_EQ(error.Error(), row.code) << row.request;
      EXPECT_EQ(utf8FromUtf16(error.Description()), row.description) << row.request;
    }
  }
}

TEST_F(ImageTest, AViewerOpensTheDocumentItsAttributeNames) {
  // Calls recorded earlier would spoil the count of exactly one below.
  host::win32::clearShellOpenCalls();
  std::filesystem::create_directories(dataFolder() + "/Holmex/docs");
  // The file has to be there for the viewer to show it; the last Show on this artifact proves
  // that.
  std::ofstream(dataFolder() + "/Holmex/docs/login.txt") << "the login requirement";
  ComPtr<TALQViewer> viewer;
  check(login_->get_Viewer(viewer.put()), login_.get());
  ASSERT_TRUE(viewer);
  VARIANT_BOOL can = VARIANT_FALSE;
  check(viewer->CanShow(login_.get(), &can), viewer.get());
  EXPECT_EQ(can, VARIANT_TRUE);
  // Compared directly because S_FALSE, the answer when nothing is shown, is also a success code.
  EXPECT_EQ(viewer->Show(login_.get()), S_OK);
  const auto calls = host::win32::shellOpenCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].verb, "open");
  EXPECT_EQ(calls[0].file, dataFolder() + "/Holmex/docs/login.txt");

  // A derived type uses its base type's viewer; an artifact without a document is not shown.
  ComPtr<TALQArtifact> audit = openPlanArtifact(plan_.audit, "Requirement");
  ComPtr<TALQViewer> baseViewer;
  check(audit->get_Viewer(baseViewer.put()), audit.get());
  ASSERT_TRUE(baseViewer);
  // can still holds VARIANT_TRUE from the first viewer, so VARIANT_FALSE afterwards must come from
  // this call.
  check(baseViewer->CanShow(audit.get(), &can), baseViewer.get());
  EXPECT_EQ(can, VARIANT_FALSE);
  EXPECT_EQ(baseViewer->Show(audit.get()), S_FALSE);

  // A document that is gone is not shown either.
  StoreBuilder::open(holmexFile("plan.talq")).setText(plan_.login, "Document", "docs/gone.txt");
  // The viewer and artifact opened before the edit are used again, so the attribute is read anew
  // at each Show.
  EXPECT_EQ(viewer->Show(login_.get()), S_FALSE);

  ComPtr<TALQArtifact> ann = openPlanArtifact(plan_.ann, "Person");
  ComPtr<TALQViewer> noViewer;
  check(ann->get_Viewer(noViewer.put()), ann.get());
  // Having no viewer is no error: the call succeeds and leaves the pointer null.
  EXPECT_FALSE(noViewer);
}

} // namespace
} // namespace talq_test
