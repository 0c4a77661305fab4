// Sorting by a sort order. The comparison of key values is not a strict weak ordering when value
// kinds mix, so the sort is a merge sort, which stays in bounds and ends whatever it answers.
#include "kivo/command/ordering.h"

#include <optional>
#include <vector>

namespace {

struct SortRecord {
  KivoObject object;
  // One value per key, in key order, up to the first key that could not be computed.
  std::vector<KivoValue> values;
};

bool hasDot(const KivoValue &value) { return value.getText().find('.') >= 0; }

// Negative, zero or positive; nullopt when this key does not decide.
std::optional<int> compareNumeric(const KivoValue &a, const KivoValue &b) {
  // Either value not a text: the key does not decide, whichever side it is on.
  if (a.getType() != STRING || b.getType() != STRING)
    return std::nullopt;
  if (hasDot(a) || hasDot(b)) {
    if (a.isSameText(b))
      return 0;
    return a.isDottedLess(b) ? -1 : (b.isDottedLess(a) ? 1 : 0);
  }
  if (a.equalsAsNumber(b))
    return 0;
  return a.lessAsNumber(b) ? -1 : 1;
}

int comparePlain(const KivoValue &a, const KivoValue &b, bool foldCase) {
  if (a.equals(b, foldCase))
    return 0;
  return a.isLess(b, foldCase) ? -1 : 1;
}

int compareRecords(const SortRecord &a, const SortRecord &b, const QX_TSingleList<Key> &keys) {
  std::size_t index = 0;
  for (QX_TSingleListIterator<Key> item(keys); !item.IsDone(); item.Next(), ++index) {
    const Key &key = *item.CurrentItem();
    const int sign = key.isReverse() ? -1 : 1;
    const bool aHas = index < a.values.size();
    const bool bHas = index < b.values.size();
    if (!aHas || !bHas) {
      if (aHas == bHas)
        return 0;
      return aHas ? sign : -sign;
    }
    const KivoValue &left = a.values[index];
    const KivoValue &right = b.values[index];
    std::optional<int> order;
    if (key.isNumeric())
      order = compareNumeric(left, right);
    else
      order = comparePlain(left, right, key.isFoldCase());
    if (order && *order != 0)
      return *order < 0 ? -sign : sign;
  }
  return 0;
}

// Bottom-up merge sort of the record order: every comparison answer leads to a permutation.
void mergeSort(std::vector<std::size_t> &order, const std::vector<SortRecord> &records,
               const QX_TSingleList<Key> &keys) {
  std::vector<std::size_t> buffer(order.size());
  for (std::size_t width = 1; width < order.size(); width *= 2) {
    for (std::size_t low = 0; low < order.size(); low += 2 * width) {
      const std::size_t middle = std::min(low + width, order.size());
      const std::size_t high = std::min(low + 2 * width, order.size());
      std::size_t left = low;
      std::size_t right = middle;
      std::size_t out = low;
      while (left < middle && right < high) {
        if (compareRecords(records[order[right]], records[order[left]], keys) < 0)
          buffer[out++] = order[right++];
        else
          buffer[out++] = order[left++];
      }
      while (left < middle)
        buffer[out++] = order[left++];
      while (right < high)
        buffer[out++] = order[right++];
    }
    order.swap(buffer);
  }
}

} // namespace

void Ordering::sort(QX_TUnboundedSequence<KivoObject> &objects, KivoStatus &status) const {
  if (keys.IsEmpty()) {
    status = okStatus();
    return;
  }
  std::vector<SortRecord> records;
  records.reserve(objects.Length());
  for (std::uint32_t index = 0; index < objects.Length(); ++index) {
    SortRecord record{objects[index], {}};
    KivoStatus keyStatus;
    for (QX_TSingleListIterator<Key> key(keys); !key.IsDone(); key.Next()) {
      const KivoValue value = key.CurrentItem()->evaluate(record.object, keyStatus);
      if (keyStatus.isError())
        break;
      record.values.push_back(value.getDisplayValue());
    }
    records.push_back(std::move(record));
  }
  std::vector<std::size_t> order(records.size());
  for (std::size_t index = 0; index < order.size(); ++index)
    order[index] = index;
  mergeSort(order, records, keys);
  QX_TUnboundedSequence<KivoObject> sorted;
  const SortRecord *last = nullptr;
  for (const std::size_t index : order) {
    const SortRecord &record = records[index];
    if (unique && last && compareRecords(record, *last, keys) == 0)
      continue;
    sorted.Append(record.object);
    last = &record;
  }
  objects = sorted;
}
