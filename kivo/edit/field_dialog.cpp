/*
 * Shows a tree of sources and their fields beside a group of options for the selected leaf, and
 * hands the user's actions to the editor. Selecting an item resets and lays out the options first,
 * and for a leaf then calls the editor, so whatever the editor sets at that point survives. The
 * mode picks the text or the graphic group, which is moved to a common place in the window. With
 * the companion, four link buttons and their option boxes stand in for the single link box, and
 * both forms are read and set as one flag number.
 */
#include "kivo/edit/field_dialog.h"

#include "kivo/edit/editor_images.h"
#include "kivo/edit/field_editor.h"
#include "kivo/foundation/system_utilities.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/elements/picture_units.h"

#include <cstdio>

using namespace host::ui;

namespace {

constexpr UINT kFieldTreeBitmap = 413;
constexpr COLORREF kTreeImageMask = 0xFFFFFF;

// An anchor is the control whose corner is lined up with kGroupPlace. Each is also a member of its
// own group, so it moves along with the rest.
constexpr int kTextGroupAnchor = 1610;
constexpr int kGraphicGroupAnchor = 1612;

// The companion group's option boxes and the flag bit each one adds.
struct OptionBit {
  int box;
  int bit;
};
constexpr OptionBit kOptionBits[] = {{KivoFieldDialog::kOption8Box, 8},
                                     {KivoFieldDialog::kOption16Box, 16},
                                     {KivoFieldDialog::kOption32Box, 32},
                                     {KivoFieldDialog::kOption64Box, 64}};

// The proposed sizes read as the user would type them: "15.0", "6.0".
KivoString sizeText(float value) {
  char text[32];
  // Longer output is cut off at the buffer's end, so even a huge float cannot overrun it.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return KivoString(text);
}

} // namespace

// The group lists drive layout: a control missing from its list is neither moved, shown nor hidden
// with its group. The link box joins the text group only without the companion, whose buttons take
// over its role.
KivoFieldDialog::KivoFieldDialog(KivoFieldEditor &editor, bool companion, CWnd *parent)
    : KivoDialog(kTemplateId, parent), editor_(editor),
      companion_(companion), textGroup_{kTextGroupAnchor, 1601,       1602, 1603, 1604,
                                        kOption1Box,      kOption2Box},
      companionGroup_{
          1738,         kNoLinkButton, kTextLinkButton, kObjectLinkButton, kOptionsLinkButton,
          kOption16Box, kOption32Box,  kOption8Box,     kOption64Box,      kModifierTextEdit},
      graphicGroup_{kGraphicGroupAnchor, 1613, 1614, 1620, 1621, kWidthEdit, kHeightEdit} {
  if (!companion_)
    textGroup_.push_back(kLinkBox);
  // White pixels of the bitmap become transparent in the tree.
  images_.Create(kFieldTreeBitmap, kImageWidth, kImageGrowth, kTreeImageMask);
}

KivoFieldDialog::~KivoFieldDialog() = default;

bool KivoFieldDialog::OnInitDialog() {
  beginWaitCursor();
  KivoDialog::OnInitDialog();
  // OK stays off until a leaf is selected; onTreeSelectionChanged turns it on.
  enableOK(false);
  tree_.SubclassDlgItem(kTreeId, this);
  tree_.SetImageList(&images_, TVSIL_NORMAL);
  tree_.DeleteAllItems();
  // The editor comes last because it may fill the tree, which must by then be attached, have its
  // images and be empty.
  editor_.initDialog();
  endWaitCursor(true);
  return true;
}

// The dialog closes only if accepted_ is set once the editor has handled the click; otherwise it
// stays open for the user to correct the input.
void KivoFieldDialog::OnOK() {
  editor_.onOK();
  if (accepted_)
    EndDialog(IDOK);
}

void KivoFieldDialog::OnCancel() {
  editor_.onCancel();
  KivoDialog::OnCancel();
}

int KivoFieldDialog::onHelp() {
  editor_.onHelp();
  return KivoDialog::onHelp();
}

void KivoFieldDialog::clearTree() { tree_.DeleteAllItems(); }

HTREEITEM KivoFieldDialog::insertSource(const KivoString &text) {
  return tree_.insertItem(0, text, true);
}

HTREEITEM KivoFieldDialog::insertLeaf(HTREEITEM parent, const KivoString &text) {
  return tree_.insertItem(parent, text, false);
}

HTREEITEM KivoFieldDialog::insertBranch(HTREEITEM parent, const KivoString &text) {
  return tree_.insertItem(parent, text, true);
}

bool KivoFieldDialog::getItemPath(std::vector<KivoString> &path, HTREEITEM item) const {
  return tree_.getItemPath(path, item);
}

// Climbs from the item to the top of its branch, where insertSource puts the sources.
KivoString KivoFieldDialog::rootText(HTREEITEM item) const {
  return KivoString(tree_.GetItemText(tree_.rootItemOf(item)));
}

HTREEITEM KivoFieldDialog::findItem(HTREEITEM start, const KivoString &text) const {
  return tree_.findItem(start, text);
}

HTREEITEM KivoFieldDialog::findChildItem(HTREEITEM parent, const KivoString &text) const {
  return tree_.findChildItem(parent, text);
}

bool KivoFieldDialog::hasChildItems(HTREEITEM item) const { return tree_.GetChildItem(item) != 0; }

void KivoFieldDialog::selectItem(HTREEITEM item) { tree_.SelectItem(item); }

void KivoFieldDialog::expandItem(HTREEITEM item) { tree_.Expand(item, TVE_EXPAND); }

// An unknown source, or one without children, leaves the selection unchanged.
void KivoFieldDialog::selectFirstChild(const KivoString &sourceName) {
  const HTREEITEM root = tree_.findItem(0, sourceName);
  if (root == 0)
    return;
  if (const HTREEITEM child = tree_.GetChildItem(root))
    tree_.SelectItem(child);
}

void KivoFieldDialog::enableOK(bool enable) { GetDlgItem(IDOK)->EnableWindow(enable); }

// Laying out again also resets the options, so set the mode before setting any option values.
void KivoFieldDialog::setMode(int mode) {
  mode_ = mode;
  layout(true);
}

// Window rectangles come in screen coordinates, while moving a child control needs the dialog's
// client coordinates; hence the conversion.
RECT KivoFieldDialog::placeOf(int id) const {
  RECT place;
  GetDlgItem(id)->GetWindowRect(&place);
  ScreenToClient(&place);
  return place;
}

void KivoFieldDialog::showControls(const std::vector<int> &group, bool show, bool enable) {
  for (int id : group) {
    CWnd *control = GetDlgItem(id);
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    control->EnableWindow(enable);
  }
}

// Also a reset: case, options, graphic mode and sizes go back to their defaults on each call,
// whether or not the mode changed. With enable false the chosen group is shown but greyed.
void KivoFieldDialog::layout(bool enable) {
  const bool graphic = mode_ == graphicMode;
  RECT bottom;
  GetDlgItem(companion_ && !graphic ? kCompanionBottom : kGroupPlace)->GetWindowRect(&bottom);
  RECT window;
  GetWindowRect(&window);
  swapWordWindowLock(0);
  // Cuts the window off below the last control needed. Both values are screen coordinates: with
  // the window's top at 100 and the control's bottom at 480, the height becomes 380.
  MoveWindow(window.left, window.top, window.width(), bottom.bottom - window.top);

  const std::vector<int> &shown = graphic ? graphicGroup_ : textGroup_;
  const RECT anchor = placeOf(graphic ? kGraphicGroupAnchor : kTextGroupAnchor);
  const RECT place = placeOf(kGroupPlace);
  // The whole group shifts by the distance from its anchor to the common place. With the anchor at
  // y 300 and the place at y 120, dy is -180, and a control at 320 goes to 140. The anchor moves
  // too, so the next layout finds a distance of zero and moves nothing.
  const LONG dx = place.left - anchor.left;
  const LONG dy = place.top - anchor.top;
  if (dx != 0 || dy != 0) {
    for (int id : shown) {
      const RECT at = placeOf(id);
      GetDlgItem(id)->MoveWindow(at.left + dx, at.top + dy, at.width(), at.height());
    }
  }
  showControls(textGroup_, !graphic, enable);
  if (companion_)
    showControls(companionGroup_, !graphic, enable);
  showControls(graphicGroup_, graphic, enable);

  setCase(0);
  setOption1(0);
  setOption2(0);
  setGraphicMode(0);
  const KivoGraphicSize proposed = proposedPictureSize(getMeasurementUnitName());
  setWidthText(sizeText(proposed.getWidth()));
  setHeightText(sizeText(proposed.getHeight()));
  // showControls has just enabled the whole companion group; clicking the no-link button runs its
  // handler, which greys the option boxes and the modifier text again.
  if (!graphic && enable) {
    if (companion_)
      clickAndCheck(kNoLinkButton);
    else
      setCheck(kLinkBox, false);
  }
}

// The click makes the button's handler run, which a mere check mark would not do. The mark is then
// set explicitly, so it does not depend on the click.
void KivoFieldDialog::clickAndCheck(int id) {
  GetDlgItem(id)->SendMessage(BM_CLICK);
  setCheck(id, true);
}

void KivoFieldDialog::setCheck(int id, bool checked) {
  CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool KivoFieldDialog::isChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void KivoFieldDialog::enableControls(std::initializer_list<int> ids, bool enable) {
  for (int id : ids)
    GetDlgItem(id)->EnableWindow(enable);
}

// Answers the index of the first checked button, or 0 when none is checked.
int KivoFieldDialog::getCase() const {
  for (int code = 0; code < 4; ++code)
    if (isChecked(kCaseButtons[code]))
      return code;
  return 0;
}

// A code outside 0 to 3 leaves all four buttons unchecked, which getCase reads as 0.
void KivoFieldDialog::setCase(int code) {
  for (int at = 0; at < 4; ++at)
    setCheck(kCaseButtons[at], at == code);
}

int KivoFieldDialog::getOption1() const { return isChecked(kOption1Box) ? 1 : 0; }

// Values other than 0 and 1 are ignored and leave the box as it is.
void KivoFieldDialog::setOption1(int value) {
  if (value == 0 || value == 1)
    setCheck(kOption1Box, value == 1);
}

int KivoFieldDialog::getOption2() const { return isChecked(kOption2Box) ? 1 : 0; }

void KivoFieldDialog::setOption2(int value) {
  if (value == 0 || value == 1)
    setCheck(kOption2Box, value == 1);
}

// Reads just the second button, so no checked button counts as mode 0.
int KivoFieldDialog::getGraphicMode() const { return isChecked(kGraphicModeButtons[1]) ? 1 : 0; }

void KivoFieldDialog::setGraphicMode(int mode) {
  for (int at = 0; at < 2; ++at)
    setCheck(kGraphicModeButtons[at], at == mode);
}

// Without the companion the answer is 0 or 1. With it, no link gives 0, the object link 1, and the
// text link 2, or 10 with the 8 box. The options link starts from 3 and adds the bits of the
// ticked boxes: 16 and 64 give 3 + 16 + 64 = 83. The bits do not overlap the 3, so each sum stands
// for one set of boxes.
int KivoFieldDialog::getDisplayFlags() const {
  if (!companion_)
    return isChecked(kLinkBox) ? 1 : 0;
  if (isChecked(kNoLinkButton))
    return 0;
  if (isChecked(kObjectLinkButton))
    return 1;
  if (isChecked(kTextLinkButton))
    return isChecked(kOption8Box) ? 10 : 2;
  if (!isChecked(kOptionsLinkButton))
    return 0;
  int flags = 3;
  for (const OptionBit &option : kOptionBits)
    if (isChecked(option.box))
      flags += option.bit;
  return flags;
}

void KivoFieldDialog::setDisplayFlags(int flags) {
  if (!companion_) {
    // A clear bit does not untick the box; the layout of an enabled text group does that.
    if ((flags & 1) != 0)
      setCheck(kLinkBox, true);
    return;
  }
  // Checking one button from code does not uncheck its neighbours, so all four are cleared first.
  for (int id : {kNoLinkButton, kObjectLinkButton, kTextLinkButton, kOptionsLinkButton})
    setCheck(id, false);
  switch (flags) {
  case 0:
    clickAndCheck(kNoLinkButton);
    return;
  case 1:
    clickAndCheck(kObjectLinkButton);
    return;
  case 2:
    clickAndCheck(kTextLinkButton);
    return;
  case 10:
    clickAndCheck(kTextLinkButton);
    // Ticked after the click, because the click's handler clears the option boxes.
    setCheck(kOption8Box, true);
    return;
  default:
    break;
  }
  // With neither low bit set, none of the four buttons ends up checked. Otherwise the options link
  // is chosen: 83 has both low bits and ticks the 16 and 64 boxes.
  if ((flags & 3) == 0)
    return;
  clickAndCheck(kOptionsLinkButton);
  for (const OptionBit &option : kOptionBits)
    if ((flags & option.bit) != 0)
      setCheck(option.box, true);
}

KivoString KivoFieldDialog::getWidthText() const { return KivoString(GetDlgItemText(kWidthEdit)); }

void KivoFieldDialog::setWidthText(const KivoString &text) {
  SetDlgItemText(kWidthEdit, text.str());
}

KivoString KivoFieldDialog::getHeightText() const {
  return KivoString(GetDlgItemText(kHeightEdit));
}

void KivoFieldDialog::setHeightText(const KivoString &text) {
  SetDlgItemText(kHeightEdit, text.str());
}

KivoString KivoFieldDialog::getModifierText() const {
  return KivoString(GetDlgItemText(kModifierTextEdit));
}

void KivoFieldDialog::setModifierText(const KivoString &text) {
  SetDlgItemText(kModifierTextEdit, text.str());
}

void KivoFieldDialog::clearOptionBoxes() {
  for (int id : {kOption16Box, kOption32Box, kOption8Box, kOption64Box})
    setCheck(id, false);
}

// Ticks are cleared as well as greyed, so none reappears when another link is chosen. The modifier
// text is greyed but keeps its content.
void KivoFieldDialog::onNoOrObjectLink() {
  clearOptionBoxes();
  enableControls({kOption16Box, kOption32Box, kOption8Box, kOption64Box, kModifierTextEdit}, false);
}

// The text link is the one choice that opens the modifier text, and of the option boxes it allows
// just the 8 box.
void KivoFieldDialog::onTextLink() {
  clearOptionBoxes();
  enableControls({kOption8Box, kModifierTextEdit}, true);
  enableControls({kOption16Box, kOption32Box, kOption64Box}, false);
}

void KivoFieldDialog::onOptionsLink() {
  clearOptionBoxes();
  // The boxes open only if the button is really checked when the handler runs.
  enableControls({kOption16Box, kOption32Box, kOption8Box, kOption64Box},
                 isChecked(kOptionsLinkButton));
  enableControls({kModifierTextEdit}, false);
}

// A zero result lets the tree go on expanding. The editor is called first, so it can add children
// before the branch opens.
void KivoFieldDialog::onTreeExpanding(NMHDR *, LRESULT *result) {
  *result = 0;
  if (const HTREEITEM pending = tree_.pendingItem())
    editor_.onItemExpanding(pending);
}

// Everything is switched off first, so selecting a branch, or nothing, leaves OK and the options
// disabled. For a leaf the layout must precede the editor's call, since it would wipe the values
// the editor sets.
void KivoFieldDialog::onTreeSelectionChanged(NMHDR *, LRESULT *) {
  enableOK(false);
  layout(false);
  if (const HTREEITEM leaf = tree_.selectedLeaf()) {
    enableOK(true);
    layout(true);
    editor_.onSelChanged(leaf);
  }
}

const MessageMap *KivoFieldDialog::GetMessageMap() const {
  // Built on the first call and then shared by all dialogs of this class; the base class's map is
  // passed in as its starting point.
  static const MessageMap map =
      MessageMap(KivoDialog::GetMessageMap())
          .notify(TVN_ITEMEXPANDING, kTreeId, &KivoFieldDialog::onTreeExpanding)
          .notify(TVN_SELCHANGED, kTreeId, &KivoFieldDialog::onTreeSelectionChanged)
          .command(kNoLinkButton, &KivoFieldDialog::onNoOrObjectLink)
          .command(kObjectLinkButton, &KivoFieldDialog::onNoOrObjectLink)
          .command(kTextLinkButton, &KivoFieldDialog::onTextLink)
          .command(kOptionsLinkButton, &KivoFieldDialog::onOptionsLink);
  return &map;
}
