// TVListFormView: the Section Wizard's top right pane, the schema list. It shows the entries
// the wizard offers at the selected place, one column wide, and tells the wizard's frame when
// the person picks one (32835: a click, Enter or a double-click on an entry, once per action; a
// selection made by the program tells nothing) or double-clicks the empty part of the list
// (32841, one level up).
#pragma once

#include "host/ui/frame.h"
#include "host/ui/images.h"
#include "host/ui/list_control.h"
#include "host/ui/view.h"
#include "kivo/foundation/kivo_string.h"

struct KivoSectionSchemaEntry;

class TVListFormView : public host::ui::CFormView {
public:
  static constexpr host::ui::UINT kTemplateId = 137;
  static constexpr int kListId = 1030;
  static constexpr host::ui::UINT kImagesId = 142;
  static constexpr host::ui::UINT kUseSchemaEntry = 32835;
  static constexpr host::ui::UINT kUpOneLevel = 32841;

  TVListFormView();

  void setFrame(host::ui::CFrameWnd *frame) { frame_ = frame; }
  [[nodiscard]] host::ui::CFrameWnd *getFrame() const { return frame_; }
  [[nodiscard]] host::ui::CListCtrl &getListCtrl() { return list_; }

  // Gives the list its images, then clears it.
  bool attachImages();
  // No items, and one empty left-aligned column as wide as the list.
  bool clearList();
  bool addEntry(KivoSectionSchemaEntry *entry);
  // A width of 0 or more as it is; a negative one fits the widest text, plus 50.
  void fitColumn(int width);
  void setColumnTitle(const KivoString &title);
  [[nodiscard]] KivoString columnTitle() const { return title_; }
  void lockList(int flag);
  // The entry of the item the person last picked; null before the first pick.
  [[nodiscard]] KivoSectionSchemaEntry *getChosenEntry() const { return chosenEntry_; }
  [[nodiscard]] int getItemCount() const { return itemCount_; }

  // The view's window with its list; false when the layout has no list.
  bool Create(host::ui::DWORD style, const host::ui::RECT &rect, host::ui::CWnd *parent,
              host::ui::UINT id, host::ui::CCreateContext *context) override;
  [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

private:
  // The list control: it wants Enter, so that Enter on an entry picks it.
  class SchemaListCtrl : public host::ui::CListCtrl {
  public:
    TVListFormView *view = nullptr;
    [[nodiscard]] const host::ui::MessageMap *GetMessageMap() const override;

  private:
    host::ui::LRESULT onGetDlgCode(host::ui::WPARAM, host::ui::LPARAM);
    host::ui::LRESULT onChar(host::ui::WPARAM key, host::ui::LPARAM);
  };

  void pick(int row);
  host::ui::LRESULT onSize(host::ui::WPARAM, host::ui::LPARAM size);
  void onClick(host::ui::NMHDR *header, host::ui::LRESULT *result);
  void onDoubleClick(host::ui::NMHDR *header, host::ui::LRESULT *result);

  host::ui::CFrameWnd *frame_ = nullptr;
  SchemaListCtrl list_;
  host::ui::CImageList images_;
  KivoSectionSchemaEntry *chosenEntry_ = nullptr;
  int itemCount_ = 0;
  KivoString title_;
};
