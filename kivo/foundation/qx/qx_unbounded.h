// The storage behind the QX sequence, stack and queue: a doubly linked list of item copies that
// remembers the node it last visited, so that walking it by index costs one link per step.
#pragma once

#include "kivo/foundation/qx/qx_core.h"

#include <cstdint>
#include <utility>

template <class T> struct QX_TUnboundedNode {
  T item;
  QX_TUnboundedNode *previous;
  QX_TUnboundedNode *next;

  // The item is copied before the node links itself in, so a throwing copy leaves the
  // neighbours untouched.
  QX_TUnboundedNode(const T &item, QX_TUnboundedNode *previous, QX_TUnboundedNode *next)
      : item(item), previous(previous), next(next) {
    if (previous)
      previous->next = this;
    if (next)
      next->previous = this;
  }
  QX_TUnboundedNode(T &&item, QX_TUnboundedNode *previous, QX_TUnboundedNode *next)
      : item(std::move(item)), previous(previous), next(next) {
    if (previous)
      previous->next = this;
    if (next)
      next->previous = this;
  }
};

template <class T> class QX_TUnbounded {
public:
  using Node = QX_TUnboundedNode<T>;

  QX_TUnbounded() = default;
  QX_TUnbounded(const QX_TUnbounded &other) { CopyFrom(other); }
  QX_TUnbounded &operator=(const QX_TUnbounded &other) {
    if (&other != this) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  // A move takes the nodes over: a list handed back by value (a million objects, each a copy of
  // its body) is not copied node by node. The list moved from is left empty.
  QX_TUnbounded(QX_TUnbounded &&other) noexcept { TakeFrom(other); }
  QX_TUnbounded &operator=(QX_TUnbounded &&other) noexcept {
    if (&other != this) {
      Clear();
      TakeFrom(other);
    }
    return *this;
  }
  ~QX_TUnbounded() { Clear(); }

  T &operator[](std::uint32_t index) { return NodeAt(index, "QX_TUnbounded::operator[]")->item; }
  const T &operator[](std::uint32_t index) const {
    return NodeAt(index, "QX_TUnbounded::operator[]")->item;
  }

  T &First() { return EndNode(first, "QX_TUnbounded::First")->item; }
  const T &First() const { return EndNode(first, "QX_TUnbounded::First")->item; }
  T &Last() { return EndNode(last, "QX_TUnbounded::Last")->item; }
  const T &Last() const { return EndNode(last, "QX_TUnbounded::Last")->item; }

  void Insert(const T &item) {
    Node *node = new Node(item, nullptr, first);
    first = node;
    if (!last)
      last = node;
    ++count;
    SetCursor(node, 0);
  }

  void Insert(const T &item, std::uint32_t before) {
    if (count == 0 || before == 0) {
      Insert(item);
      return;
    }
    Node *at = NodeAt(before, "QX_TUnbounded::Insert");
    Node *node = new Node(item, at->previous, at);
    if (!node->previous)
      first = node;
    ++count;
    SetCursor(node, cursorIndex);
  }

  void Append(const T &item) { Link(new Node(item, last, nullptr)); }
  // Takes the item over instead of copying it.
  void Append(T &&item) { Link(new Node(std::move(item), last, nullptr)); }

  void Append(const T &item, std::uint32_t after) {
    if (count == 0 || after == count) {
      Append(item);
      return;
    }
    Node *at = NodeAt(after, "QX_TUnbounded::Append");
    Node *node = new Node(item, at, at->next);
    if (!node->next)
      last = node;
    ++count;
    SetCursor(node, cursorIndex + 1);
  }

  void Remove(std::uint32_t at) {
    if (count <= 1) {
      Clear();
      return;
    }
    Node *node = NodeAt(at, "QX_TUnbounded::Remove");
    (node->previous ? node->previous->next : first) = node->next;
    (node->next ? node->next->previous : last) = node->previous;
    --count;
    if (node->next)
      SetCursor(node->next, cursorIndex);
    else
      SetCursor(node->previous, cursorIndex - 1);
    delete node;
  }

  void Replace(std::uint32_t at, const T &item) {
    NodeAt(at, "QX_TUnbounded::Replace")->item = item;
  }

  // The cursor's item is checked first, so finding the item just visited costs one comparison;
  // that is why an equal item earlier in the list does not win over the cursor.
  int Location(const T &item, std::uint32_t start) const {
    if (start == 0 && cursor && cursor->item == item)
      return static_cast<int>(cursorIndex);
    std::uint32_t index = start;
    for (Node *node = start < count ? Walk(start) : nullptr; node; node = node->next, ++index) {
      if (node->item == item) {
        MoveCursor(node, index);
        return static_cast<int>(index);
      }
    }
    return -1;
  }

  std::uint32_t Length() const { return count; }

  void Clear() {
    for (Node *node = first; node;) {
      Node *next = node->next;
      delete node;
      node = next;
    }
    first = last = nullptr;
    count = 0;
    SetCursor(nullptr, 0);
  }

  bool operator==(const QX_TUnbounded &other) const {
    if (&other == this)
      return true;
    if (count != other.count)
      return false;
    for (Node *a = first, *b = other.first; a; a = a->next, b = b->next)
      if (!(a->item == b->item))
        return false;
    return true;
  }

private:
  // Makes the node just linked in after the last one the last.
  void Link(Node *node) {
    last = node;
    if (!first)
      first = node;
    SetCursor(node, count);
    ++count;
  }

  // Built from the back, each node put in front, so a copy ends in the same order.
  void CopyFrom(const QX_TUnbounded &other) {
    for (Node *from = other.last; from; from = from->previous) {
      first = new Node(from->item, nullptr, first);
      if (!last)
        last = first;
      ++count;
    }
  }

  void TakeFrom(QX_TUnbounded &other) noexcept {
    first = std::exchange(other.first, nullptr);
    last = std::exchange(other.last, nullptr);
    count = std::exchange(other.count, 0);
    SetCursor(first, 0);
    other.SetCursor(nullptr, 0);
  }

  // After a change of links; the place the last jump left may have gone or moved.
  void SetCursor(Node *node, std::uint32_t index) const {
    cursor = node;
    cursorIndex = node ? index : 0;
    previousVisit = nullptr;
  }

  // A jump keeps the place it left, so that a caller walking at two places in turn, as a sort's
  // partition does, pays one link per step at each place instead of the jumps between them.
  void MoveCursor(Node *node, std::uint32_t index) const {
    if (cursor && Distance(index, cursorIndex) > 1) {
      previousVisit = cursor;
      previousVisitIndex = cursorIndex;
    }
    cursor = node;
    cursorIndex = index;
  }

  static std::uint32_t Distance(std::uint32_t a, std::uint32_t b) { return a < b ? b - a : a - b; }

  // The node at index, reached from whichever is nearest of the ends, the cursor and the place
  // the last jump left.
  Node *Walk(std::uint32_t index) const {
    Node *node = first;
    std::uint32_t at = 0;
    if (count - 1 - index < index) {
      node = last;
      at = count - 1;
    }
    for (auto [visited, visitedIndex] :
         {std::pair{cursor, cursorIndex}, std::pair{previousVisit, previousVisitIndex}}) {
      if (visited && Distance(visitedIndex, index) < Distance(at, index)) {
        node = visited;
        at = visitedIndex;
      }
    }
    for (; at < index; ++at)
      node = node->next;
    for (; at > index; --at)
      node = node->previous;
    return node;
  }

  // Moves the cursor to index. An index past the end leaves the cursor where it was, and the
  // operation then acts on the cursor's node; with no cursor there is no node to act on.
  Node *NodeAt(std::uint32_t index, const char *who) const {
    if (index < count)
      MoveCursor(Walk(index), index);
    if (!cursor)
      QX_RangeError(who, QX_ErrorMessage[QX_OutOfRange]).Abort();
    return cursor;
  }

  static Node *EndNode(Node *node, const char *who) {
    if (!node)
      QX_Underflow(who, QX_ErrorMessage[QX_IsEmpty]).Abort();
    return node;
  }

  Node *first = nullptr;
  Node *last = nullptr;
  std::uint32_t count = 0;
  // The cursor is a lookup shortcut, not part of the list's value: const reads move it too.
  mutable Node *cursor = nullptr;
  mutable std::uint32_t cursorIndex = 0;
  mutable Node *previousVisit = nullptr;
  mutable std::uint32_t previousVisitIndex = 0;
};
