/*
 * A new node splices itself in by overwriting its neighbours' links; a null neighbour is skipped.
 */
#include "kivo/word/services/string_list_node.h"

KivoStringListNode::KivoStringListNode(const KivoString &text, KivoStringListNode *previous,
                                       KivoStringListNode *next)
    : text(text), previous(previous), next(next) {
  if (previous)
    previous->next = this;
  if (next)
    next->previous = this;
}
