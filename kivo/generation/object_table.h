// Objects by hash, compared with the object's own equality within a bucket: a REPEAT's objects
// found again among the regions an earlier run made, in a step each.
#pragma once

#include "kivo/domain/kivo_object.h"
#include "kivo/domain/object_image.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class KivoMarker;

class KivoObjectTable {
public:
  void bind(const KivoObject &object, KivoMarker *marker) {
    bind(object, hashObject(object), marker);
  }
  // Hashing an object writes its image: a caller that looks an object up more than once hashes it
  // once and gives the hash. Answers the place in its bucket of the entry bound, or of the equal
  // one there before: later binds leave it where it is (see entryAt).
  std::size_t bind(const KivoObject &object, std::uint32_t hash, KivoMarker *marker) {
    auto &bucket = buckets_[hash];
    for (std::size_t slot = 0; slot < bucket.size(); ++slot) {
      if (bucket[slot].first == object) {
        return slot;
      }
    }
    bucket.emplace_back(object, marker);
    return bucket.size() - 1;
  }
  // The entry bound under the hash at the place bind answered, without comparing objects again.
  [[nodiscard]] std::pair<KivoObject, KivoMarker *> &entryAt(std::uint32_t hash, std::size_t slot) {
    return buckets_.at(hash).at(slot);
  }
  [[nodiscard]] const std::pair<KivoObject, KivoMarker *> *find(const KivoObject &object) const {
    // An empty table answers without the hash.
    return empty() ? nullptr : find(object, hashObject(object));
  }
  [[nodiscard]] std::pair<KivoObject, KivoMarker *> *find(const KivoObject &object,
                                                          std::uint32_t hash) {
    const auto *found = static_cast<const KivoObjectTable *>(this)->find(object, hash);
    return const_cast<std::pair<KivoObject, KivoMarker *> *>(found);
  }
  [[nodiscard]] const std::pair<KivoObject, KivoMarker *> *find(const KivoObject &object,
                                                                std::uint32_t hash) const {
    const auto bucket = buckets_.find(hash);
    if (bucket == buckets_.end()) {
      return nullptr;
    }
    for (const auto &entry : bucket->second) {
      if (entry.first == object) {
        return &entry;
      }
    }
    return nullptr;
  }
  [[nodiscard]] bool empty() const { return buckets_.empty(); }

private:
  std::unordered_map<std::uint32_t, std::vector<std::pair<KivoObject, KivoMarker *>>> buckets_;
};
