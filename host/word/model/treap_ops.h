// Operations shared by the model's treaps (the anchor lists and the text rope): joining two
// trees, finding ends, freeing, and drawing priorities.
#pragma once

#include <cstdint>

namespace host::word::treap {

// Joins two trees whose orders follow each other; `pull` recomputes a node's sums.
template <class Node, class Pull> Node *merge(Node *a, Node *b, Pull pull) {
  if (!a)
    return b;
  if (!b)
    return a;
  if (a->priority > b->priority) {
    a->right = merge(a->right, b, pull);
    pull(a);
    return a;
  }
  b->left = merge(a, b->left, pull);
  pull(b);
  return b;
}

template <class Node> Node *leftmost(Node *n) {
  while (n && n->left)
    n = n->left;
  return n;
}

template <class Node> Node *rightmost(Node *n) {
  while (n && n->right)
    n = n->right;
  return n;
}

template <class Node> void destroy(Node *n) {
  if (!n)
    return;
  destroy(n->left);
  destroy(n->right);
  delete n;
}

// A xorshift step: priorities need only be well spread, and a fixed seed keeps runs repeatable.
inline std::uint64_t nextPriority(std::uint64_t &state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

} // namespace host::word::treap
