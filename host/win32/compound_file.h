// The compound-file format behind structured storage: a tree of storages and streams kept in
// sectors of one file. Parsing turns the bytes of a file into that tree, serialising turns a tree
// into the bytes of a new file (version 3, 512-byte sectors). structured_storage.h opens files
// through it; tests make compound documents with it.
//
// Files are outside input: every sector number, chain, count and size read is checked against
// the file's own size, chains are walked with a visited bit per sector, and the directory tree
// is walked without recursion, so a damaged file gives an error, never a large allocation, a
// loop or a read out of range.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::win32 {

using CompoundClassId = std::array<std::uint8_t, 16>;

struct CompoundEntry {
  enum class Kind { storage, stream };

  Kind kind = Kind::stream;
  // At most 31 UTF-16 units; the root storage's name is "Root Entry".
  std::u16string name;
  CompoundClassId classId{};
  // A stream's content.
  std::string bytes;
  // A storage's children, in the order they were added or found.
  std::vector<std::unique_ptr<CompoundEntry>> children;

  [[nodiscard]] bool isStorage() const { return kind == Kind::storage; }
  // The child of that name, compared as the format compares names (ASCII letters ignoring case).
  [[nodiscard]] CompoundEntry *findChild(std::u16string_view childName) const;
  // The child of that name, created empty when absent; an existing child of the other kind is
  // replaced.
  CompoundEntry &makeChild(std::u16string_view childName, Kind childKind);
  bool removeChild(std::u16string_view childName);
};

struct CompoundParse {
  std::unique_ptr<CompoundEntry> root;
  // Empty on success; otherwise what is wrong and at which byte or sector.
  std::string error;
};

inline constexpr std::size_t kCompoundNameLimit = 31;

// Whether the bytes start with the compound-file signature.
[[nodiscard]] bool hasCompoundSignature(std::string_view bytes);
[[nodiscard]] CompoundParse parseCompoundFile(std::string_view bytes);
// The root is written as the root storage whatever its name; names longer than the limit make
// the result empty.
[[nodiscard]] std::optional<std::string> serializeCompoundFile(const CompoundEntry &root);
// The format's name order: shorter names first, then by upper-cased units.
[[nodiscard]] int compareCompoundNames(std::u16string_view left, std::u16string_view right);

} // namespace host::win32
