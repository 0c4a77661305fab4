// The informational windows: the About dialog, which lists the installed components with their
// file versions and gives the product's version and build, and the splash picture shown while
// the add-in starts. The product version comes from the maker's version-information component;
// when that is missing or fails the version reads as unknown, and the dialog opens all the same.
#pragma once

#include "host/com/com_error.h"
#include "host/ui/list_control.h"
#include "kivo/edit/kivo_dialog.h"

#include <functional>
#include <memory>
#include <string>

// What the About dialog asks of the shared-services library, which the shell installs: its own
// About box, and its display of a COM error that the box raised.
struct KivoSharedServicesAbout {
  std::function<void()> showAbout;
  std::function<void(const host::com::ComError &)> displayError;
};
// Empty members put the defaults back: no About box (message 57600), COM errors in a box.
void installSharedServicesAbout(KivoSharedServicesAbout services);

class KivoAboutDialog : public KivoDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 400;
  static constexpr int kVersionText = 1724;
  static constexpr int kComponentList = 1728;
  static constexpr int kBuildText = 1730;
  static constexpr int kServicesButton = 1015;

  explicit KivoAboutDialog(host::ui::CWnd *parent);

  bool OnInitDialog() override;
  void DoDataExchange(host::ui::CDataExchange *exchange) override;

  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  void fill();
  // One row per file of the folder with the ending, in name order.
  void addComponents(const KivoString &folder, const char *ending);
  void onServices();

  host::ui::CListCtrl components_;
  std::string versionText_;
  std::string buildText_;
};

// The product version the version-information component reports for "kivo"; "<Unknown>" when
// the component cannot be made or its call fails.
[[nodiscard]] KivoString reportedProductVersion();
// "a.b.c.d" of a library's file version; empty for a file without version information.
[[nodiscard]] std::string fileVersionText(const KivoString &path);

class KivoSplashDialog : public host::ui::CDialog {
public:
  static constexpr host::ui::UINT kTemplateId = 492;
  static constexpr int kPicture = 1729;

  KivoSplashDialog() : CDialog(kTemplateId, nullptr) {}
  ~KivoSplashDialog() override;

  bool OnInitDialog() override;

private:
  host::ui::HBITMAP picture_ = 0;
};

// The splash window of one start-up: made modeless, shown centred and painted at once; closed
// and deleted when start-up is done.
void showSplashWindow();
void closeSplashWindow();
