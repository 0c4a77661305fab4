// The copy and equality that every abstract QX collection offers across its implementations:
// they read the other collection only through Cardinality and ItemAt, between Lock and Unlock.
#pragma once

#include <cstdint>

template <class Collection> void QX_GenericAssign(Collection &to, const Collection &from) {
  if (&from == &to)
    return;
  from.Lock();
  to.Purge();
  const std::uint32_t count = from.Cardinality();
  for (std::uint32_t index = 0; index < count; ++index)
    to.Add(*from.ItemAt(index));
  from.Unlock();
}

template <class Collection> bool QX_GenericIsEqual(const Collection &a, const Collection &b) {
  if (&a == &b)
    return true;
  b.Lock();
  bool equal = a.Cardinality() == b.Cardinality();
  for (std::uint32_t index = 0; equal && index < a.Cardinality(); ++index)
    equal = *a.ItemAt(index) == *b.ItemAt(index);
  b.Unlock();
  return equal;
}
