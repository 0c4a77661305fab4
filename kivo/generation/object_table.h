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
    auto &bucket = buckets_[hashObject(object)];
    for (const auto &entry : bucket) {
      if (entry.first == object) {
        return;
      }
    }
    bucket.emplace_back(object, marker);
  }
  [[nodiscard]] const std::pair<KivoObject, KivoMarker *> *find(const KivoObject &object) const {
    // Hashing an object writes its image: an empty table answers without it.
    if (buckets_.empty()) {
      return nullptr;
    }
    const auto bucket = buckets_.find(hashObject(object));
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

private:
  std::unordered_map<std::uint32_t, std::vector<std::pair<KivoObject, KivoMarker *>>> buckets_;
};
