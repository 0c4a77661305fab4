#include "kivo/wizards/wizard_fixture.h"

#include "kivo/edit/command_editors.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/comment_cache.h"

namespace kivo_test {

// Both are reset before the base teardown, so that neither a mode nor comments read from this
// test's document reach the next test.
void WizardTest::TearDown() {
  setEditorCommandMode(kEditorIdle);
  releaseCachedComments();
  EditTest::TearDown();
}

namespace {

// Wraps the selection into a REPEAT or LIMIT region of the text.
bool wrapSelection(const char *text, bool repeat) {
  KivoStatus status;
  int report = 0;
  KivoElement element = elementAtSelection(status, 1, 1, &report);
  KivoNodeElement region = element.toNodeElement(status);
  if (repeat)
    region.setReplicator(status, text, 0);
  else
    region.setStipulator(status, text, 0);
  return status.isOk();
}

} // namespace

void WizardTest::installStandInEditors() {
  using host::ui::CWnd;
  KivoCommandEditors editors;
  editors.editOpen = [this](int, CWnd *) {
    // The mode is noted before anything is written, so a failed edit leaves its entry too.
    editorModes.push_back(editorCommandMode());
    KivoStatus status;
    KivoConnectorElement made(status, "C:Other:FileSys:Directory:");
    return status.isOk();
  };
  editors.editDisplay = [this](CWnd *) {
    editorModes.push_back(editorCommandMode());
    KivoStatus status;
    // When a command is being added a new field is made; in any other mode the field at the
    // selection is rewritten.
    if (editorCommandMode() == kEditorAddsCommand) {
      KivoFieldElement made(status, kFileText, "TEXT");
      return status.isOk();
    }
    int report = 0;
    KivoElement element = elementAtSelection(status, 1, 0, &report);
    KivoFieldElement field = element.toFieldElement(status);
    field.setCommandText(status, kFileText);
    // 14 characters against the 4 of "TEXT", so a change also shifts the text behind the field.
    field.setValueText(status, "A LONGER VALUE", 0, 0);
    return status.isOk();
  };
  editors.editRepeat = [this](CWnd *) {
    editorModes.push_back(editorCommandMode());
    return wrapSelection(kFiles, true);
  };
  editors.editLimit = [this](CWnd *) {
    editorModes.push_back(editorCommandMode());
    return wrapSelection(kAll, false);
  };
  // Both choices end up as LIMIT regions that differ in their text: a nonzero omit takes the OMIT
  // text, 0 the OTHERWISE text.
  editors.insertAlternative = [this](int omit) {
    editorModes.push_back(editorCommandMode());
    return wrapSelection(omit ? kOmitText : kOtherwiseText, false);
  };
  installCommandEditors(editors);
}

// Walks the list's own cursor, so it is reset before the walk and again after it, leaving the
// caller at the first marker. A marker with text "T" at 6 gives "6 T", its END marker "6 /T".
Lines WizardTest::markerLines(KivoSectionMarkerList &markers) {
  Lines lines;
  for (markers.reset(); !markers.current().isEmpty(); markers.next()) {
    const KivoMarker &marker = markers.current();
    lines.push_back(std::to_string(marker.getPosition()) +
                    (marker.getEndFlag() == 1 ? " /" : " ") + marker.getText());
  }
  markers.reset();
  return lines;
}

// The cache is filled anew first; without that the list would show the comments of an earlier
// reading.
std::unique_ptr<KivoSectionMarkerList> WizardTest::readMarkers() {
  cacheAllComments();
  return std::make_unique<KivoSectionMarkerList>(getCachedComments().get());
}

// The document is closed before it is opened again, so the markers come from the file and not from
// the copy in memory.
Lines WizardTest::reopenedMarkerLines(const std::string &fileName) {
  const std::filesystem::path saved = saveActiveAs(fileName);
  closeActiveDocument(0);
  openDocument(saved.string(), 0);
  registerActiveDocument();
  return markerLines(*readMarkers());
}

const host::word::Document *WizardTest::activeModel() const {
  return &engine().activeDocument().model();
}

std::string WizardTest::openText() const {
  return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath());
}

// A row with null initials is plain text, the others are marks. The regions must close in reverse
// order: LIMIT inside REPEAT inside MASTER.
void WizardTest::makeFolderTemplate(const std::string &fileName) {
  makeTemplate(fileName, {{"OPEN", openText()},
                          {nullptr, "\r"},
                          {"MASTER", kFilesMaster},
                          {"REPEAT", kFiles},
                          {nullptr, "Files \r"},
                          {"DISPLAY", kFileName},
                          {nullptr, "NAME"},
                          {"ENDDISP", kFileName},
                          {nullptr, "\r"},
                          {"LIMIT", kAll},
                          {nullptr, "limit\r"},
                          {"ENDLIM", kAll},
                          {nullptr, "\r"},
                          {"ENDREP", kFiles},
                          {"ENDMAST", kFilesMaster},
                          {nullptr, "\rText: "},
                          {"DISPLAY", kFileText},
                          {nullptr, "TEXT"},
                          {"ENDDISP", kFileText},
                          {nullptr, "\rThe end."}});
}

} // namespace kivo_test
