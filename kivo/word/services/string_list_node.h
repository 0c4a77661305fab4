// KivoStringListNode: a text in a doubly linked chain of texts, as the link converter and the
// Section Wizard keep their lists of names.
#pragma once

#include "kivo/foundation/kivo_string.h"

class KivoStringListNode {
public:
  // Links itself between the two neighbours; either may be null.
  KivoStringListNode(const KivoString &text, KivoStringListNode *previous,
                     KivoStringListNode *next);
  KivoStringListNode(const KivoStringListNode &) = delete;
  KivoStringListNode &operator=(const KivoStringListNode &) = delete;

  const KivoString &getText() const { return text; }
  void setText(const KivoString &newText) { text = newText; }
  KivoStringListNode *getPrevious() const { return previous; }
  KivoStringListNode *getNext() const { return next; }

private:
  KivoString text;
  KivoStringListNode *previous;
  KivoStringListNode *next;
};
