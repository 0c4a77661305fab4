#include "kivo/edit/command_launcher.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/edit/add_command_chooser.h"
#include "kivo/edit/command_editors.h"
#include "kivo/edit/delete_command_chooser.h"
#include "kivo/edit/generate_dialog.h"
#include "kivo/edit/insert_point.h"
#include "kivo/edit/kivo_dialog.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

using host::ui::CWnd;

namespace {

enum CommandKind { kOpen, kDisplay, kRepeat, kLimit, kOmit, kOtherwise };

// The insertion point ends behind a new paragraph.
void typeParagraphAfter() { insertTextAtSelection("\r", 0); }

} // namespace

KivoCommandLauncher::KivoCommandLauncher() = default;

KivoCommandLauncher::~KivoCommandLauncher() { releaseWindows(); }

void KivoCommandLauncher::releaseWindows() {}

bool KivoCommandLauncher::editOpenCommand(int mode, CWnd *parent) {
  return commandEditors().editOpen(mode, parent);
}

bool KivoCommandLauncher::editDisplayCommand(CWnd *parent) {
  return commandEditors().editDisplay(parent);
}

bool KivoCommandLauncher::editLimitCommand(CWnd *parent) {
  return commandEditors().editLimit(parent);
}

bool KivoCommandLauncher::editRepeatCommand(CWnd *parent) {
  return commandEditors().editRepeat(parent);
}

bool KivoCommandLauncher::insertOmitCommand() { return commandEditors().insertAlternative(1); }

bool KivoCommandLauncher::insertOtherwiseCommand() {
  return commandEditors().insertAlternative(0);
}

bool KivoCommandLauncher::addOpenCommand(CWnd *parent) {
  const bool confirmed = editOpenCommand(0, parent);
  if (confirmed)
    typeParagraphAfter();
  return confirmed;
}

bool KivoCommandLauncher::addDisplayCommand(CWnd *parent) {
  const bool confirmed = editDisplayCommand(parent);
  if (confirmed)
    typeParagraphAfter();
  return confirmed;
}

bool KivoCommandLauncher::addRepeatCommand(CWnd *parent) {
  saveInsertPoint();
  const bool confirmed = editRepeatCommand(parent);
  restoreInsertPoint(confirmed, true);
  return confirmed;
}

bool KivoCommandLauncher::addLimitCommand(CWnd *parent) {
  saveInsertPoint();
  const bool confirmed = editLimitCommand(parent);
  restoreInsertPoint(confirmed, false);
  return confirmed;
}

bool KivoCommandLauncher::addOmitCommand() {
  saveInsertPoint();
  const bool confirmed = insertOmitCommand();
  restoreInsertPoint(confirmed, false);
  return confirmed;
}

bool KivoCommandLauncher::addOtherwiseCommand() {
  saveInsertPoint();
  const bool confirmed = insertOtherwiseCommand();
  restoreInsertPoint(confirmed, false);
  return confirmed;
}

void KivoCommandLauncher::addCommand() { addChosenKind(0); }

void KivoCommandLauncher::addDataCommand() { addChosenKind(1); }

void KivoCommandLauncher::addBlockCommand() { addChosenKind(2); }

void KivoCommandLauncher::addChosenKind(int mode) {
  KivoAddCommandController chooser(mode, nullptr);
  if (!chooser.run())
    return;
  switch (chooser.choice()) {
  case kOpen:
    if (mode != 2)
      addOpenCommand(nullptr);
    break;
  case kDisplay:
    if (mode == 0 && isSingleTableColumn())
      editDisplayCommand(nullptr);
    else if (mode != 2)
      addDisplayCommand(nullptr);
    break;
  case kRepeat:
    if (mode == 0 && isInTableColumns()) {
      markInsertPoint();
      editRepeatCommand(nullptr);
    } else if (mode != 1) {
      addRepeatCommand(nullptr);
    }
    break;
  case kLimit:
    if (mode != 1)
      addLimitCommand(nullptr);
    break;
  case kOmit:
    if (mode != 1)
      addOmitCommand();
    break;
  case kOtherwise:
    if (mode != 1)
      addOtherwiseCommand();
    break;
  default:
    break;
  }
}

int KivoCommandLauncher::confirmDelete(KivoMessageId question, CWnd *parent) {
  KivoDeleteCommandController confirmation(loadString(question), parent);
  confirmation.run();
  return confirmation.answer();
}

int KivoCommandLauncher::confirmDeleteOpen(CWnd *parent) {
  return confirmDelete(kMsgDeleteOpenQuestion, parent);
}

int KivoCommandLauncher::confirmDeleteDisplay(CWnd *parent) {
  return confirmDelete(kMsgDeleteDisplayQuestion, parent);
}

int KivoCommandLauncher::confirmDeleteRepeat(CWnd *parent) {
  return confirmDelete(kMsgDeleteRepeatQuestion, parent);
}

int KivoCommandLauncher::confirmDeleteLimit(CWnd *parent) {
  return confirmDelete(kMsgDeleteLimitQuestion, parent);
}

int KivoCommandLauncher::chooseSectionOption() {
  KivoSectionOptionDialog dialog(nullptr);
  dialog.setTitleId(kMsgSectionOptionTitle);
  // A dialog that cannot be shown answers as Cancel.
  return dialog.DoModal() == host::ui::IDOK ? dialog.getChoice() : -1;
}

void KivoCommandLauncher::generateDocument() {
  KivoGenerateController controller;
  controller.run();
}

void KivoCommandLauncher::refreshDomains() { cleanAllDomains(); }

KivoCommandLauncher &getCommandLauncher() {
  static KivoCommandLauncher launcher;
  return launcher;
}
