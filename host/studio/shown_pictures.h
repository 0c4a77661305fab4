// The pictures the page's views name. A view carries a picture's address, not its bytes: the page
// fetches them there with its token, and the studio sends them from the document's own copy. The
// studio keeps no hold on them: a picture the document has dropped is no longer served, and its
// memory goes with the document's.
#pragma once

#include "host/word/model/records.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::studio {

class ShownPictures {
public:
  using Bytes = std::vector<std::uint8_t>;

  // Where the page fetches the picture's bytes ("/api/pictures/NAME"): the same bytes keep their
  // address while the document holds them, so that a view drawn anew asks for nothing again.
  // Any thread.
  [[nodiscard]] std::string addressOf(const host::word::PictureData &picture);

  struct Served {
    std::shared_ptr<const Bytes> bytes;
    // A picture type a browser draws, never one that runs (a document names the type of its
    // pictures itself); another is sent as plain bytes.
    std::string type;
  };
  // The bytes at the address's name; nothing when none was given or the document has dropped
  // them. Any thread.
  [[nodiscard]] std::optional<Served> find(std::string_view name) const;

  // The part of an address before the name.
  static constexpr std::string_view kPrefix = "/api/pictures/";

private:
  struct Entry {
    std::weak_ptr<const Bytes> bytes;
    std::string type;
  };
  // Forgets the pictures the documents have dropped.
  void dropGone();

  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> byName_;
  // Keyed by the bytes' owner, which a weak hold keeps apart from any later picture's.
  std::map<std::weak_ptr<const Bytes>, std::string, std::owner_less<>> byBytes_;
  std::uint64_t named_ = 0;
  // How many were named after the last time the dropped ones were forgotten.
  std::size_t keptAtLastDrop_ = 0;
};

// The Content-Type a picture of that type is sent with: its own for the types a browser draws as
// a still picture, "application/octet-stream" for any other.
[[nodiscard]] std::string servedPictureType(std::string_view type);

} // namespace host::studio
