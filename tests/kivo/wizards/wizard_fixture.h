// Tests of the Section Wizard's lists and document editing: templates typed into the word
// engine hosted as the running Word (the editors' fixture, with its scripted user), and the
// wizard's marker list read back as one line per marker.
#pragma once

#include "kivo/edit/edit_fixture.h"
#include "kivo/wizards/section_marker_list.h"

#include <memory>
#include <string>
#include <vector>

namespace kivo_test {

using Lines = std::vector<std::string>;

// The LIMIT texts the stand-in editors write for OMIT and OTHERWISE.
inline constexpr const char *kOmitText = "S:All:FileSys:Directory:Dir:FileSys:Directory:..OMIT";
inline constexpr const char *kOtherwiseText =
    "S:All:FileSys:Directory:Dir:FileSys:Directory:..OTHERWISE";

class WizardTest : public EditTest {
protected:
  void TearDown() override;

  // Stand-ins for the command editors, writing through the document layer what the real ones
  // write: an OPEN of another folder, a DISPLAY of a file's text (a change makes its value
  // longer), a REPEAT of the files, a LIMIT, OMIT or OTHERWISE around the selection. Each notes
  // the editing mode it ran in.
  void installStandInEditors();
  std::vector<int> editorModes;

  // "position text", "position /text" for an END marker.
  static Lines markerLines(KivoSectionMarkerList &markers);
  // A new marker list read from the active document as it stands.
  static std::unique_ptr<KivoSectionMarkerList> readMarkers();
  // The active document saved under the name, closed and opened again: its markers as read
  // from the file.
  Lines reopenedMarkerLines(const std::string &fileName);

  std::string openText() const;
  // An OPEN of the test folder, a MASTER with its REPEAT of the folder's files holding a
  // DISPLAY of a file's name and a LIMIT, and a DISPLAY behind; each on a line of its own.
  void makeFolderTemplate(const std::string &fileName = "Folder.docx");
  // The main text with the marks' initials, "|" for paragraph marks.
  std::string text() const { return rendered(*activeModel()); }
  const host::word::Document *activeModel() const;
};

} // namespace kivo_test
