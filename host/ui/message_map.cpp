/*
 * Looks up the entry that handles a message by walking from a class's map through its bases.
 * Entries are tried in the order they were added, so the first match wins and a derived class's
 * entry hides its base's.
 */
#include "host/ui/message_map.h"

namespace host::ui {

// The pointer returned leads into a map's vector, so adding entries to that map later can
// invalidate it.
const MessageMapEntry *MessageMap::find(MessageMapEntry::Kind kind, UINT message, UINT code,
                                        UINT id) const {
  using Kind = MessageMapEntry::Kind;
  for (const MessageMap *map = this; map != nullptr; map = map->base_) {
    for (const MessageMapEntry &entry : map->entries_) {
      if (entry.kind != kind)
        continue;
      const bool inRange = id >= entry.firstId && id <= entry.lastId;
      switch (kind) {
      case Kind::Message:
        if (entry.message == message)
          return &entry;
        break;
      case Kind::Command:
      case Kind::UpdateCommand:
        if (inRange)
          return &entry;
        break;
      case Kind::Control:
      case Kind::Notify:
        if (entry.code == code && inRange)
          return &entry;
        break;
      case Kind::ReflectedControl:
      case Kind::ReflectedNotify:
        // The id is not compared: reflected entries are stored with the range 0 to 0, which would
        // reject any other id.
        if (entry.code == code)
          return &entry;
        break;
      }
    }
  }
  return nullptr;
}

} // namespace host::ui
