// Link editing and adjusting on a generated document. The link editor shows the link of the
// command at the selection with the objects it may point to and writes the link of the object
// the user picks; the link adjuster converts the document's links, or renames them by two
// parallel lists of names, under the progress window.
#pragma once

#include "kivo/domain/kivo_object.h"
#include "kivo/edit/kivo_dialog.h"
#include "kivo/edit/progress_window.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/kivo_element.h"

#include <memory>

class KivoLinkResolver;
class KivoLinkEditController;
class KivoLinkAdjustController;

class KivoLinkEditDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 431;
  static constexpr int kLinkText = 1688;
  static constexpr int kCandidates = 1689;

  KivoLinkEditDialog(KivoLinkEditController &controller, host::ui::CWnd *parent);

  void clearList();
  void setLinkText(const KivoString &text);
  void addEntry(const KivoString &text);
  // The index of the chosen entry; -1 when none is chosen.
  [[nodiscard]] int selectedIndex() const;
  [[nodiscard]] KivoString selectedText() const;
  void accept() { accepted_ = true; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  KivoLinkEditController &controller_;
  bool accepted_ = false;
};

class KivoLinkEditController {
public:
  KivoLinkEditController();
  virtual ~KivoLinkEditController();

  virtual int run();
  virtual void onInit();
  virtual void onOK();
  virtual void onCancel() {}
  virtual void onHelp();

private:
  // Stops at the first failing step; false with the status set.
  bool fill(KivoStatus &status);

  std::unique_ptr<KivoLinkEditDialog> dialog_;
  // The resolver works on the document handle, which outlives it.
  KivoGenDoc document_;
  std::unique_ptr<KivoLinkResolver> resolver_;
  KivoElement element_;
  QX_TUnboundedSequence<KivoObject> candidates_;
};

class KivoLinkAdjustDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 432;
  static constexpr int kFirstNames = 1692;
  static constexpr int kSecondNames = 1693;
  static constexpr int kRename = 1690;
  static constexpr int kLinkReport = 1691;

  KivoLinkAdjustDialog(KivoLinkAdjustController &controller, host::ui::CWnd *parent);

  [[nodiscard]] KivoString firstNames() const;
  [[nodiscard]] KivoString secondNames() const;
  [[nodiscard]] bool renames() const;
  [[nodiscard]] bool wantsLinkReport() const;
  void markDone() { done_ = true; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int onHelp() override;

private:
  KivoLinkAdjustController &controller_;
  bool done_ = false;
};

class KivoLinkAdjustController {
public:
  KivoLinkAdjustController();
  virtual ~KivoLinkAdjustController();

  virtual int run();
  void onInit(KivoLinkAdjustDialog &dialog);
  void onOK(KivoLinkAdjustDialog &dialog);
  void onCancel() {}
  void onHelp();

  [[nodiscard]] KivoWindowProgress &progress() { return progress_; }

private:
  std::unique_ptr<KivoLinkAdjustDialog> dialog_;
  KivoWindowProgress progress_;
};
