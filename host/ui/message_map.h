// Message maps: the table a window class (or any command target) keeps of which member handles
// which message, command id (or range of ids), command-state update, control notification or
// WM_NOTIFY code, and which notifications a control handles itself when its parent passes them
// back (reflection). Each class's map names its base class's map; lookups walk from the most
// derived map to the base.
#pragma once

#include "host/ui/window_messages.h"

#include <functional>
#include <vector>

namespace host::ui {

class CCmdTarget;
class CCmdUI;

struct MessageMapEntry {
  enum class Kind {
    Message,          // any message by number
    Command,          // WM_COMMAND from a menu, accelerator or button click (codes 0 and 1)
    Control,          // WM_COMMAND with this notification code
    Notify,           // WM_NOTIFY with this code
    ReflectedControl, // the control's own WM_COMMAND notification, passed back by the parent
    ReflectedNotify,  // the control's own WM_NOTIFY, passed back by the parent
    UpdateCommand,    // asks whether a command is enabled, checked, how it reads (lParam: CCmdUI*)
  };
  Kind kind = Kind::Message;
  UINT message = 0; // Kind::Message
  UINT code = 0;    // notification code
  UINT firstId = 0; // control or command ids, inclusive
  UINT lastId = 0;
  // Answers whether the message counts as handled; `result` is what the send returns.
  std::function<bool(CCmdTarget &self, UINT id, WPARAM, LPARAM, LRESULT &result)> handler;
};

class MessageMap {
public:
  explicit MessageMap(const MessageMap *base = nullptr) : base_(base) {}

  [[nodiscard]] const MessageMap *base() const { return base_; }
  [[nodiscard]] const std::vector<MessageMapEntry> &entries() const { return entries_; }

  template <class T> MessageMap &on(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    return add({MessageMapEntry::Kind::Message, message, 0, 0, 0,
                [handler](CCmdTarget &self, UINT, WPARAM w, LPARAM l, LRESULT &result) {
                  result = (static_cast<T &>(self).*handler)(w, l);
                  return true;
                }});
  }
  template <class T> MessageMap &command(UINT id, void (T::*handler)()) {
    return commands(MessageMapEntry::Kind::Command, 0, id, id, handler);
  }
  template <class T> MessageMap &commandRange(UINT first, UINT last, void (T::*handler)(UINT)) {
    return commands(MessageMapEntry::Kind::Command, 0, first, last, handler);
  }
  template <class T> MessageMap &control(WORD code, UINT id, void (T::*handler)()) {
    return commands(MessageMapEntry::Kind::Control, code, id, id, handler);
  }
  template <class T>
  MessageMap &controlRange(WORD code, UINT first, UINT last, void (T::*handler)(UINT)) {
    return commands(MessageMapEntry::Kind::Control, code, first, last, handler);
  }
  template <class T>
  MessageMap &notify(UINT code, UINT id, void (T::*handler)(NMHDR *, LRESULT *)) {
    return notifyEntry<T>(code, id, id, [handler](T &self, UINT, NMHDR *header, LRESULT *result) {
      (self.*handler)(header, result);
    });
  }
  template <class T>
  MessageMap &notifyRange(UINT code, UINT first, UINT last,
                          void (T::*handler)(UINT, NMHDR *, LRESULT *)) {
    return notifyEntry<T>(code, first, last,
                          [handler](T &self, UINT id, NMHDR *header, LRESULT *result) {
                            (self.*handler)(id, header, result);
                          });
  }
  template <class T> MessageMap &updateCommand(UINT id, void (T::*handler)(CCmdUI *)) {
    return updateCommandRange<T>(id, id, handler);
  }
  template <class T>
  MessageMap &updateCommandRange(UINT first, UINT last, void (T::*handler)(CCmdUI *)) {
    return add({MessageMapEntry::Kind::UpdateCommand, 0, 0, first, last,
                [handler](CCmdTarget &self, UINT, WPARAM, LPARAM l, LRESULT &) {
                  (static_cast<T &>(self).*handler)(reinterpret_cast<CCmdUI *>(l));
                  return true;
                }});
  }
  // The handler answers true to keep the notification from the parent's own map.
  template <class T> MessageMap &reflectControl(WORD code, bool (T::*handler)()) {
    return add({MessageMapEntry::Kind::ReflectedControl, 0, code, 0, 0,
                [handler](CCmdTarget &self, UINT, WPARAM, LPARAM, LRESULT &) {
                  return (static_cast<T &>(self).*handler)();
                }});
  }
  template <class T> MessageMap &reflectNotify(UINT code, bool (T::*handler)(NMHDR *, LRESULT *)) {
    return add({MessageMapEntry::Kind::ReflectedNotify, 0, code, 0, 0,
                [handler](CCmdTarget &self, UINT, WPARAM, LPARAM l, LRESULT &result) {
                  return (static_cast<T &>(self).*handler)(reinterpret_cast<NMHDR *>(l), &result);
                }});
  }

  // The first entry, from this map to its bases, that takes the message; null when none.
  [[nodiscard]] const MessageMapEntry *find(MessageMapEntry::Kind kind, UINT message, UINT code,
                                            UINT id) const;

private:
  MessageMap &add(MessageMapEntry entry) {
    entries_.push_back(std::move(entry));
    return *this;
  }
  template <class T>
  MessageMap &commands(MessageMapEntry::Kind kind, WORD code, UINT first, UINT last,
                       void (T::*handler)()) {
    return add({kind, 0, code, first, last, [handler](CCmdTarget &self, UINT, WPARAM, LPARAM, LRESULT &) {
                  (static_cast<T &>(self).*handler)();
                  return true;
                }});
  }
  template <class T>
  MessageMap &commands(MessageMapEntry::Kind kind, WORD code, UINT first, UINT last,
                       void (T::*handler)(UINT)) {
    return add(
        {kind, 0, code, first, last, [handler](CCmdTarget &self, UINT id, WPARAM, LPARAM, LRESULT &) {
           (static_cast<T &>(self).*handler)(id);
           return true;
         }});
  }
  template <class T, class Call>
  MessageMap &notifyEntry(UINT code, UINT first, UINT last, Call call) {
    return add({MessageMapEntry::Kind::Notify, 0, code, first, last,
                [call](CCmdTarget &self, UINT id, WPARAM, LPARAM l, LRESULT &result) {
                  call(static_cast<T &>(self), id, reinterpret_cast<NMHDR *>(l), &result);
                  return true;
                }});
  }

  const MessageMap *base_;
  std::vector<MessageMapEntry> entries_;
};

} // namespace host::ui
