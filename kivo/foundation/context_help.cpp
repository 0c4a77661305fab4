/*
 * Turns a help topic into a file and opens it. The topic's text is the key looked up in the index,
 * the value found there is a file name, and the help folder goes before it. A missing entry, a
 * missing file and a failed opening each end in a status box, so callers get no result to check.
 */
#include "kivo/foundation/context_help.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/command_runner.h"
#include "kivo/foundation/platform/file_status.h"

#include "host/win32/profile.h"

namespace {

constexpr int kNotFoundCode = 63;
constexpr int kIniBufferSize = 4096;

struct HelpIndex {
  KivoString folder;
  KivoString indexFile;
  KivoString section;
};

// Read once: a later change of the installation folder does not move the help folder.
const HelpIndex &helpIndex() {
  static const HelpIndex index = [] {
    HelpIndex made;
    made.folder = KivoConfigVariable(loadString(kMsgHomeVariable)).getValue();
    // The slashes make the folder ready for a name to be appended directly: a home of /opt/app and
    // a folder text of help give /opt/app/help/.
    made.folder += '/';
    made.folder += std::string_view(loadString(kMsgHelpFolder));
    made.folder += '/';
    made.indexFile = made.folder;
    made.indexFile += std::string_view(loadString(kMsgHelpIndexFile));
    made.section = loadString(kMsgHelpSection);
    return made;
  }();
  return index;
}

} // namespace

KivoString readIniString(const KivoString &file, const KivoString &section, const KivoString &key) {
  // The last byte holds the terminator, so a value longer than 4095 bytes is cut.
  char buffer[kIniBufferSize] = {};
  host::win32::GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer,
                                       file.c_str());
  return KivoString(buffer);
}

void showHelpTopic(KivoMessageId topic) {
  KivoStatus status = okStatus();
  const HelpIndex &index = helpIndex();
  const KivoString key = loadString(topic);
  const KivoString name = readIniString(index.indexFile, index.section, key);
  if (name.isEmpty()) {
    KivoStatus(kNotFoundCode, loadString(kMsgHelpNoEntry), key).display();
    return;
  }
  KivoString path = index.folder;
  path += std::string_view(name);
  KivoStatHolder holder;
  // Checking first lets the message name the full path that was tried.
  if (statPath(path, holder) != 0) {
    KivoStatus(kNotFoundCode, loadString(kMsgHelpFileMissing), path).display();
    return;
  }
  // The quotes keep a path with blanks in one piece.
  openDocument(KivoString("\"" + path.str() + "\""), status);
  if (!status.isOk())
    status.display();
}

void showRepeatHelp() { showHelpTopic(kMsgHelpRepeat); }
void showLimitHelp() { showHelpTopic(kMsgHelpLimit); }
void showDisplayHelp() { showHelpTopic(kMsgHelpDisplay); }
void showOpenHelp(bool flag) { showHelpTopic(flag ? kMsgHelpOpenOptions : kMsgHelpOpen); }
void showGenerateHelp() { showHelpTopic(kMsgHelpGenerate); }
void showEditLinkHelp() { showHelpTopic(kMsgHelpEditLink); }
void showAdjustLinksHelp() { showHelpTopic(kMsgHelpAdjustLinks); }
void showAddCommandHelp() { showHelpTopic(kMsgHelpAddCommand); }
void showDeleteCommandHelp() { showHelpTopic(kMsgHelpDeleteCommand); }
void showGenerateSectionHelp() { showHelpTopic(kMsgHelpGenerateSection); }
void showCommandHelp() { showHelpTopic(kMsgHelpRepeat); }
