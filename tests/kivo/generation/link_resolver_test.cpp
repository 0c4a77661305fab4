/*
 * Checks how a place in a generated report leads back to its source object, on a report whose
 * MASTER holds one copy each for a.txt and b.txt. KivoLinkContext binds names for the current
 * selection, KivoLinkResolver lists and replaces a LINK's object, the visit functions open it, and
 * the replicator searches find a REPEAT by name in elements or markers. Because the selection
 * decides the outcome, placeInside or setCursor must come before establishAt, resolve or
 * visitSourceObject. Opened files are read from the calls the host's shell records.
 */
#include "kivo/generation/link_resolver.h"
#include "kivo/generation/replicator_search.h"

#include "host/win32/shell.h"
#include "kivo/generation/linked_report_fixture.h"

#include <gtest/gtest.h>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class LinkResolver : public LinkedReportTest {
protected:
  void SetUp() override {
    LinkedReportTest::SetUp();
    // The record of opened files outlives a single test, so it is emptied here; the tests compare
    // the whole list and would otherwise see files opened earlier.
    host::win32::clearShellOpenCalls();
  }
  // Keeps the order of the calls, so comparisons also check which file was opened first.
  static Lines openedFiles() {
    Lines files;
    for (const host::win32::ShellOpenCall &call : host::win32::shellOpenCalls())
      files.push_back(call.file);
    return files;
  }
  static std::string displayText(const KivoObject &object) {
    KivoStatus status;
    return object.getDisplayText(status).str();
  }
};

TEST_F(LinkResolver, TheContextInsideALinkCopyBindsTheRepeatToItsObject) {
  generateInPlace();
  const std::vector<KivoElement> links = copies();
  ASSERT_EQ(links.size(), 2U);
  EXPECT_EQ(commandText(links[1]), link("data/b.txt"));
  KivoElement whole = wholeDocument();
  // establishAt is given the whole document and takes the place from the selection, which is why
  // the second copy must be selected first.
  placeInside(links[1]);
  KivoLinkContext context;
  EXPECT_TRUE(context.establishAt(whole).isOk());
  ASSERT_EQ(context.bindings().Depth(), 2U) << "the OPEN and the copy's REPEAT";
  EXPECT_EQ(context.bindings().Top().getSource()->getName().str(), "Files");
  KivoStatus status;
  // The binding is to b.txt, the copy that holds the selection, and not to a.txt, whose copy comes
  // earlier in the document.
  EXPECT_EQ(context.bindings().Top().getObject().writeImage(status).str(), link("data/b.txt"));
}

TEST_F(LinkResolver, ResolveListsTheRepeatsObjectsAndSetLinkRewritesBothComments) {
  generateInPlace();
  // Written after the report was generated, so the report has no copy for it. It must still be
  // offered below, because resolve evaluates the REPEAT against the folder as it is now.
  folder_.write("data/c.txt", "gamma");
  KivoElement first = copies()[0];
  placeInside(first);
  KivoStatus status;
  KivoGenDoc document = currentGenDoc(status);
  KivoLinkResolver resolver(&document);
  QX_TUnboundedSequence<KivoObject> objects;
  KivoString text;
  ASSERT_TRUE(resolver.resolve(first, objects, text).isOk()) << resolver.getStatus().getMessage();
  // The text belongs to the object the LINK names at present, whatever else the list offers.
  EXPECT_EQ(text.str(), displayText(KivoObject(link("data/a.txt"), status)));
  Lines shown;
  for (std::uint32_t i = 0; i < objects.Length(); ++i)
    shown.push_back(objects[i].writeImage(status).str());
  EXPECT_EQ(shown, (Lines{link("data/a.txt"), link("data/b.txt"), link("data/c.txt")}));

  // The link editor picks c.txt for the first copy: both its comments name it now.
  ASSERT_TRUE(resolver.setLink(first, objects[2]).isOk());
  // The opening bracket in the search text keeps "[ENDLINK:" from matching; the END comment is
  // checked by the longer comparison below.
  EXPECT_EQ(rendered(*activeModel(), true).find("[LINK:" + shortLink("data/a.txt")),
            std::string::npos);
  const std::string texts = rendered(*activeModel(), true);
  // The content still reads "alpha", the text of a.txt: setLink changes only the two comments, and
  // the text follows when the report is next generated.
  EXPECT_NE(texts.find("[LINK:" + shortLink("data/c.txt") + "]- [DISPLAY:" + kFileText +
                       "]alpha[ENDDISP:" + kFileText + "];[ENDLINK:" + shortLink("data/c.txt") +
                       "]"),
            std::string::npos)
      << texts;
}

TEST_F(LinkResolver, ResolveAndSetLinkRefuseWhatIsNoLink) {
  generateInPlace();
  KivoStatus status;
  KivoGenDoc document = currentGenDoc(status);
  KivoLinkResolver resolver(&document);
  QX_TUnboundedSequence<KivoObject> objects;
  KivoString text;
  KivoElement region = master();
  // A MASTER region is a valid element but no LINK, so it is refused with code 12 and nothing is
  // listed.
  const KivoStatus notLink = resolver.resolve(region, objects, text);
  EXPECT_EQ(notLink.getCode(), 12);
  EXPECT_EQ(notLink.getMessage().str(), loadString(kMsgNotLinkElement).str());
  // A new resolver, so that the status left by the first refusal cannot be taken for the result of
  // the second.
  KivoLinkResolver another(&document);
  // The REPEAT is the last child of the MASTER, after the copies.
  KivoElement repeat = children(master()).back();
  const KivoStatus refused = another.setLink(repeat, KivoObject(link("data/a.txt"), status));
  EXPECT_EQ(refused.getCode(), 14);
  EXPECT_EQ(refused.getMessage().str(), loadString(kMsgNotLinkable).str());
}

// A LINK region typed without a REPEAT beside it, whose text names no object.
TEST_F(LinkResolver, ALinkWithoutItsRepeatStillShowsItsText) {
  // A MASTER's text is its REPEAT's with the first letter changed to M.
  const std::string masterText = "M" + std::string(kFiles).substr(1);
  makeTemplate("Loose.docx", {{"MASTER", masterText},
                              {"LINK", "FileSys:File:Filename=gone\\x2Etxt"},
                              {nullptr, "text"},
                              {"ENDLINK", "FileSys:File:Filename=gone\\x2Etxt"},
                              {"ENDMAST", masterText}});
  KivoElement loose = children(master()).front();
  placeInside(loose);
  KivoStatus status;
  KivoGenDoc document = currentGenDoc(status);
  KivoLinkResolver resolver(&document);
  QX_TUnboundedSequence<KivoObject> objects;
  KivoString text;
  const KivoStatus result = resolver.resolve(loose, objects, text);
  // The call fails, yet the text is filled in: without a REPEAT to evaluate it comes from the
  // LINK's own arguments, with "\x2E" shown as a dot.
  EXPECT_EQ(result.getCode(), 56);
  EXPECT_EQ(result.getMessage().str(), loadString(kMsgLinkWithoutRepeat).str());
  EXPECT_EQ(text.str(), "Filename=gone.txt");
}

TEST_F(LinkResolver, VisitingShowsTheSourceObjectOfEachKindOfPlace) {
  generateInPlace();
  const std::vector<KivoElement> links = copies();
  // The first child element of a copy is its DISPLAY field; the "- " before it is plain text and
  // no element.
  const KivoElement field = children(links[0]).front();
  KivoElement open = children(wholeDocument()).front();
  KivoElement repeat = children(master()).back();
  // In a copy's own text: the copy's file.
  placeInside(links[1]);
  EXPECT_TRUE(visitSourceObject().isOk());
  // In a DISPLAY value: the object its source name is bound to there.
  placeInside(field);
  EXPECT_TRUE(visitSourceObject().isOk());
  // b.txt comes first because the second copy was visited before the field of the first.
  EXPECT_EQ(openedFiles(), (Lines{folderPath("data/b.txt"), folderPath("data/a.txt")}));
  // The OPEN command: its folder, which no program opens.
  EXPECT_EQ(visitElementSource(open).getMessage().str(), loadString(kMsgCannotOpenFolder).str());
  // A REPEAT has no object of its own.
  EXPECT_EQ(visitElementSource(repeat).getMessage().str(), loadString(kMsgRepeatHasNoSource).str());
  // Neither the folder nor the REPEAT added a call.
  EXPECT_EQ(openedFiles().size(), 2U);
}

TEST_F(LinkResolver, VisitingPlainTextOfAReportShowsTheNextRegionsObject) {
  makeFilesTemplate("Files.docx", nullptr);
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  // Generating writes a new document, which becomes the active one; the caption is checked next
  // because the cursor calls below act on the active document.
  ASSERT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
  // In the report each region begins with a REPEAT comment naming its object: from the text of
  // a's region, the next one is b's.
  ASSERT_EQ(activeCaption(), "FilesRpt.docx");
  ASSERT_EQ(rendered(*activeModel()), "Files: [OPEN][REPEAT]- ;[REPEAT]- ; end.");
  // A comment mark takes one character, so the REPEAT marks are at 8 and 12 and position 10 is
  // inside the "- ;" of a.txt.
  setCursor(status, 10);
  EXPECT_TRUE(visitSourceObject().isOk());
  EXPECT_EQ(openedFiles(), (Lines{folderPath("data/b.txt")}));

  // After the last region no REPEAT comment follows: nothing to show, which the status says
  // for its caller to show.
  host::ui::ResetMessageBoxes();
  // Two characters before the end is inside " end.", behind both REPEAT marks.
  setCursor(status, static_cast<int>(activeModel()->length()) - 2);
  const KivoStatus nothing = visitSourceObject();
  EXPECT_EQ(nothing, KivoStatus(63, kMsgNoSourceObjectHere));
  EXPECT_TRUE(host::ui::ShownMessageBoxes().empty());
  // Still only the file opened by the first visit.
  EXPECT_EQ(openedFiles().size(), 1U);
}

TEST_F(LinkResolver, RepeatSearchesInTheElementTreeAndTheMarkerList) {
  generateInPlace();
  KivoElement found;
  KivoStatus status;
  EXPECT_TRUE(findReplicatorElement(wholeDocument(), "Files", found, status));
  EXPECT_EQ(startOf(found), startOf(children(master()).back()));
  EXPECT_FALSE(findReplicatorElement(wholeDocument(), "Other", found, status));
  // A forward search that finds nothing reports code 42 with the name it looked for as the
  // message.
  EXPECT_EQ(status.getCode(), 42);
  EXPECT_EQ(status.getMessage().str(), "Other");
  // Backward from the last copy: the copies are passed over whole and no REPEAT is before them.
  EXPECT_FALSE(findReplicatorElementBackward(copies().back(), "Files", found, status));
  // The status held code 42 from the search above, so the backward search sets it anew, and
  // finding nothing is no error for it.
  EXPECT_TRUE(status.isOk());
  EXPECT_TRUE(findReplicatorElementBackward(master(), "", found, status));

  // Seven markers: the OMIT's START, the MASTER's START, the REPEAT and its END, the MASTER's END,
  // the OMIT's END, and the OTHERWISE. A START and its END have the same text, so the searches
  // must tell them apart by position.
  KivoMarkerList markers;
  const std::string masterText = "M" + std::string(kFiles).substr(1);
  for (const std::string &text :
       {std::string("S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT"), masterText,
        std::string(kFiles), std::string(kFiles), masterText,
        std::string("S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT"),
        std::string("S:Otherwise_Files:FileSys:File:Files:FileSys:File:..OTHERWISE")})
    markers.insertAfterCurrent(std::make_unique<KivoMarker>(text.c_str()));
  markers.reset();
  KivoMarker *limit = &markers.current();
  KivoMarker *master1 = &markers.next();
  KivoMarker *foundMarker = nullptr;
  // next() above moved the cursor to the MASTER, so it is put back to where the search is to
  // begin.
  markers.setCurrent(limit);
  EXPECT_TRUE(findReplicatorMarker(markers, "Files", foundMarker, status));
  // What is found for "Files" is the MASTER's START, which comes before the REPEAT of the same
  // name.
  EXPECT_EQ(foundMarker, master1);
  EXPECT_EQ(&markers.current(), limit) << "the cursor goes back to the LIMIT";
  EXPECT_FALSE(findReplicatorMarker(markers, "Parts", foundMarker, status));
  EXPECT_EQ(status.getCode(), 42);
  // The OTHERWISE after the OMIT region: back over the OMIT's END to the MASTER's END, whose
  // START is found.
  markers.clearCursor();
  // With the cursor cleared, previous() gives the last marker of the list.
  KivoMarker *otherwise = &markers.previous();
  // Emptied because the backward search should find the same marker; a pointer left from the
  // forward search would hide a failure.
  foundMarker = nullptr;
  markers.setCurrent(otherwise);
  EXPECT_TRUE(findReplicatorMarkerBackward(markers, "Files", foundMarker, status));
  EXPECT_EQ(foundMarker, master1);
  EXPECT_EQ(&markers.current(), otherwise);
}

} // namespace
} // namespace kivo_test
