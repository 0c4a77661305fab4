// KivoDialog: the base of the system's modal dialogs. It adds a title that may be set before the
// window exists, the Help button (command 9) answered the same way everywhere, and care for
// Word's main window: while Word is frozen under the dialog, Word may repaint whenever the
// dialog is moved, activated or asks for help, and is frozen again afterwards.
// KivoSectionOptionDialog is the two-choice dialog of the section generation.
#pragma once

#include "host/ui/dialog.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/message_ids.h"

inline constexpr host::ui::UINT kHelpButtonId = 9;

class KivoDialog : public host::ui::CDialog {
public:
  KivoDialog(host::ui::UINT templateId, host::ui::CWnd *parent);
  ~KivoDialog() override;

  // Shown as the caption at once when the window exists, else when it opens.
  void setTitle(const KivoString &title);
  void setTitleId(KivoMessageId id);
  [[nodiscard]] const KivoString &getTitle() const { return title_; }
  void endDialog(int result) { EndDialog(result); }
  // Answers whether Word's window was locked (1) or free (0), then frees (1) or locks (0) it.
  static int swapWordWindowLock(int on);

  bool OnInitDialog() override;
  // Subclasses show their help topic first, then call this.
  virtual int onHelp();
  void onHelpCommand() { onHelp(); }

  [[nodiscard]] bool lockWasOn() const { return lockWasOn_; }

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  host::ui::LRESULT onEnterSizeMove(host::ui::WPARAM, host::ui::LPARAM);
  host::ui::LRESULT onExitSizeMove(host::ui::WPARAM, host::ui::LPARAM);
  host::ui::LRESULT onActivate(host::ui::WPARAM, host::ui::LPARAM);
  void repaintParent();

  KivoString title_;
  bool lockWasOn_ = false;
};

// The choice of the section generation: 0 for the first radio button, 1 for the second, -1 when
// cancelled.
class KivoSectionOptionDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 453;
  static constexpr int kFirstChoice = 1200;
  static constexpr int kSecondChoice = 1201;

  explicit KivoSectionOptionDialog(host::ui::CWnd *parent) : KivoDialog(kTemplateId, parent) {}

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

  [[nodiscard]] int getChoice() const { return choice_; }

private:
  int choice_ = -1;
};
