// A singly linked list whose copies share their nodes: a copy costs one reference count, lists
// can share a common tail, and a node goes when the last list reaching it lets go.
#pragma once

#include "kivo/foundation/qx/qx_core.h"

#include <cstdint>
#include <type_traits>

template <class T> struct QX_TSingleNode {
  QX_TSingleNode(const T &item, QX_TSingleNode *next) : item(item), next(next) {}

  T item;
  QX_TSingleNode *next;
  // The number of list heads and node links that point at this node.
  std::int32_t referenceCount = 1;
};

template <class T> class QX_TSingleList {
public:
  using Node = QX_TSingleNode<T>;

  QX_TSingleList() = default;
  QX_TSingleList(const QX_TSingleList &other) : head(Share(other.head)) {}
  QX_TSingleList &operator=(const QX_TSingleList &other) {
    if (&other != this) {
      Node *shared = Share(other.head);
      Clear();
      head = shared;
    }
    return *this;
  }
  ~QX_TSingleList() { Clear(); }

  // The list's reference to the old head moves to the new node, so no count changes.
  void Insert(const T &item) { head = new Node(item, head); }

  // A node reached by another list too would grow that list as well; the editors build their
  // lists alone before sharing them.
  void Append(const T &item) {
    Node **end = &head;
    while (*end)
      end = &(*end)->next;
    *end = new Node(item, nullptr);
  }

  T &Head() const { return Present(head, "QX_TSingleList::Head")->item; }

  QX_TSingleList Tail() const {
    QX_TSingleList tail;
    tail.head = Share(Present(head, "QX_TSingleList::Tail")->next);
    return tail;
  }

  T &ItemAt(std::uint32_t index) const {
    Node *node = Present(head, "QX_TSingleList::ItemAt");
    for (; index > 0 && node; --index)
      node = node->next;
    if (!node)
      QX_RangeError("QX_TSingleList::ItemAt", QX_ErrorMessage[QX_OutOfRange]).Abort();
    return node->item;
  }

  bool IsEmpty() const { return head == nullptr; }

  // Frees nodes from the head on until one that another list still reaches.
  void Clear() {
    Node *node = head;
    head = nullptr;
    while (node) {
      Node *next = node->next;
      if (node->referenceCount > 1) {
        --node->referenceCount;
        return;
      }
      delete node;
      node = next;
    }
  }

  // For lists of pointers to objects the list owns; the list must not share its nodes, as the
  // objects go whoever else reaches them.
  void ClearAndDelete() requires std::is_pointer_v<T> {
    for (Node *node = head; node; node = node->next)
      delete node->item;
    Clear();
  }

  Node *head = nullptr;

private:
  static Node *Share(Node *node) {
    if (node)
      ++node->referenceCount;
    return node;
  }

  static Node *Present(Node *node, const char *who) {
    if (!node)
      QX_IsNull(who, QX_ErrorMessage[QX_ObjectIsNull]).Abort();
    return node;
  }
};

// Walks a list from its head to its end.
template <class T> class QX_TSingleListIterator {
public:
  explicit QX_TSingleListIterator(const QX_TSingleList<T> &list) : current(list.head) {}

  bool IsDone() const { return current == nullptr; }
  bool Next() {
    if (current)
      current = current->next;
    return !IsDone();
  }
  T *CurrentItem() const { return current ? &current->item : nullptr; }

private:
  QX_TSingleNode<T> *current;
};
