// Objects by hash, compared with the object's own equality within a bucket: a REPEAT's objects
// found again among the regions an earlier run made, in a step each.
#pragma once

#include "kivo/domain/kivo_object.h"
#include "kivo/domain/object_image.h"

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
  // once and gives the hash.
  void bind(const KivoObject &object, std::uint32_t hash, KivoMarker *marker) {
    auto &bucket = buckets_[hash];
    for (const auto &entry : bucket) {
      if (entry.first == object) {
        return;
      }
    }
    bucket.emplace_back(object, marker);
  }
  [[nodiscard]] const std::pair<KivoObject, KivoMarker *> *find(const KivoObject &object) const {
    // An empty table answers without the hash.
    return empty() ? nullptr : find(object, hashObject(object));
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
