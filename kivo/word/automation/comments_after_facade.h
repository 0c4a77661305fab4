// The active document's comments whose marks follow a position, read one by one in the order of
// their marks, without moving the selection: a walk over many marks reads each comment once
// instead of stepping the selection to it and searching from there.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"

class KivoCommentsAfter {
public:
  explicit KivoCommentsAfter(long position);

  // To the next comment; false when there is none, or when Word fails to give it: the comment
  // moved to last stays current.
  bool next();
  // Of the current comment (call next first): "[" + initials + index + "]" as
  // getSelectedCommentMark reads it, and where the mark stands (-1 when Word fails to say).
  [[nodiscard]] KivoString mark() const;
  [[nodiscard]] long position() const;

private:
  host::com::ComPtr<host::word::automation::Comments> comments_;
  long count_ = 0;
  long ordinal_ = 0;
  host::com::ComPtr<host::word::automation::Comment> current_;
};
