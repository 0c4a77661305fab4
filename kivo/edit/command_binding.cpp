/*
 * Keeps one command's text and mode in memory in step with the document. The document is read at
 * most once, through load, and a write or removal changes the remembered values only after the
 * derived class reports success.
 */
#include "kivo/edit/command_binding.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/generation/output_markup.h"

namespace {

constexpr int kTextTooLongCode = 35;

} // namespace

KivoCommandBinding::~KivoCommandBinding() = default;

int KivoCommandBinding::getMode(KivoStatus &status) { return load(status); }

int KivoCommandBinding::load(KivoStatus &status) {
  // Set before the read, so a failed read is not tried again; it leaves empty text and still
  // answers ok.
  if (loaded_ == 0) {
    loaded_ = 1;
    if (!read(text_).isOk()) {
      text_.clear();
    }
    mode_ = editorCommandMode() == kEditorModifiesCommand ? changesCommand : addsCommand;
  }
  status = okStatus();
  return mode_;
}

KivoStatus KivoCommandBinding::writeChecked(const KivoString &text) {
  if (wordCharacterCount(text) > kMaxTextLength) {
    return KivoStatus(kTextTooLongCode, kMsgCommandTooLong);
  }
  return write(text);
}

void KivoCommandBinding::insertText(const KivoString &text, KivoStatus &status) {
  status = writeChecked(text);
  if (!status.isOk()) {
    return;
  }
  // Loading first marks the binding as loaded; otherwise a later first load would overwrite the
  // text and mode set below.
  KivoStatus loading;
  load(loading);
  text_ = text;
  mode_ = changesCommand;
}

void KivoCommandBinding::replaceText(const KivoString &text, KivoStatus &status) {
  status = writeChecked(text);
  if (status.isOk()) {
    text_ = text;
  }
}

void KivoCommandBinding::removeCommand(KivoStatus &status) {
  status = remove();
  if (!status.isOk()) {
    return;
  }
  KivoStatus loading;
  load(loading);
  text_.clear();
  mode_ = addsCommand;
}
