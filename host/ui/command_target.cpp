/*
 * Routes a command, or a question about its state, to the handler in a target's message map. For
 * an update, CCmdUI::DoUpdate sends itself through OnCmdMsg, and the handler it reaches can call
 * Enable, SetCheck or SetText, which change the menu item if m_hMenu is set and otherwise the
 * window m_pOther. On request, an item whose state no handler answered for is enabled just when a
 * command handler exists.
 */
#include "host/ui/command_target.h"

#include "host/ui/menu.h"
#include "host/ui/window_system.h"

namespace host::ui {

bool CCmdTarget::OnCmdMsg(UINT id, int code, void *extra, AFX_CMDHANDLERINFO *info) {
  using Kind = MessageMapEntry::Kind;
  const MessageMap *map = GetMessageMap();
  if (map == nullptr)
    return false;
  const MessageMapEntry *entry = nullptr;
  if (code == CN_UPDATE_COMMAND_UI) {
    entry = map->find(Kind::UpdateCommand, 0, 0, id);
  } else {
    entry = map->find(Kind::Control, 0, static_cast<UINT>(code), id);
    // Menu items, accelerators and button clicks (BN_CLICKED is 0) are commands.
    if (entry == nullptr && (code == CN_COMMAND || code == 1))
      entry = map->find(Kind::Command, 0, 0, id);
  }
  if (entry == nullptr)
    return false;
  // With info given this is only a probe: it names the target and runs no handler, which DoUpdate
  // relies on.
  if (info != nullptr) {
    info->pTarget = this;
    return true;
  }
  LRESULT ignored = 0;
  if (code != CN_UPDATE_COMMAND_UI)
    return entry->handler(*this, id, 0, 0, ignored);
  auto *state = static_cast<CCmdUI *>(extra);
  // Cleared first, so that a handler which sets it makes the result false, as if nothing had
  // answered.
  state->m_bContinueRouting = false;
  entry->handler(*this, id, 0, reinterpret_cast<LPARAM>(state), ignored);
  return !state->m_bContinueRouting;
}

const MessageMap *CCmdTarget::GetMessageMap() const {
  static const MessageMap map;
  return &map;
}

void CCmdUI::Enable(bool on) {
  m_bEnableChanged = true;
  if (m_hMenu != 0)
    EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  else if (m_pOther != 0)
    EnableWindow(m_pOther, on);
}

void CCmdUI::SetCheck(int check) {
  if (m_hMenu != 0)
    CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  else if (m_pOther != 0)
    SendMessage(m_pOther, BM_SETCHECK, static_cast<WPARAM>(check));
}

void CCmdUI::SetText(const std::string &text) {
  if (m_hMenu != 0) {
    // The old state is read so that check and grey survive the new text; MF_POPUP is masked off
    // because m_nID is passed as a command id.
    const UINT state = GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION);
    ModifyMenu(m_hMenu, m_nIndex, MF_BYPOSITION | (state & ~MF_POPUP), m_nID, text);
  } else if (m_pOther != 0) {
    SetWindowText(m_pOther, text);
  }
}

bool CCmdUI::DoUpdate(CCmdTarget *target, bool disableIfNoHandler) {
  // Separators and the window's own system commands have no state to ask for.
  if (m_nID == 0 || m_nID >= 0xF000 || target == nullptr)
    return true;
  m_bEnableChanged = false;
  const bool answered = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (!answered && disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info;
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return answered;
}

} // namespace host::ui
