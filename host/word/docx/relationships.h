// The relationships of one source (the package itself or a part): which parts and outside
// targets it refers to, by id. Read from and written to its ".rels" part.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace host::word::docx {

struct Relationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;
};

class Relationships {
public:
  const std::vector<Relationship> &all() const { return items_; }
  const Relationship *byId(const std::string &id) const;
  // The first relationship of `type` (the full relationship type URI), or nullptr.
  const Relationship *byType(const std::string &type) const;
  // The first relationship of `type` to `target`, inside or outside the package, or nullptr.
  const Relationship *find(const std::string &type, const std::string &target, bool external) const;
  // Adds a relationship under a fresh "rId<n>" id and returns the id.
  std::string add(const std::string &type, const std::string &target, bool external = false);
  // Adds a relationship as read from a file; a Strict-format type is kept as its transitional
  // equivalent, so that lookups by type find it and a save writes transitional.
  void add(Relationship relationship);
  void remove(const std::string &id);
  // Removes all of them in one pass: a source may hold a great many.
  void remove(const std::set<std::string> &ids);
  // Removes those of `type` in one pass and gives them back.
  std::vector<Relationship> removeType(const std::string &type);
  bool empty() const { return items_.empty(); }

private:
  void reindex();

  std::vector<Relationship> items_;
  // Where each id stands in items_: a package may hold a great many relationships, and each
  // is looked up by id as it is read and as the parts that use it are read.
  std::unordered_map<std::string, std::size_t> indexOfId_;
  // Every "rId<n>" from items_.size() + 1 to this one is taken: ids given out as fresh are
  // not searched for again from the start, however many were given.
  std::size_t freshFrom_ = 0;
  // Where each type and target first stands, made when first asked for.
  using TargetKey = std::tuple<std::string, std::string, bool>;
  mutable std::optional<std::map<TargetKey, std::size_t>> indexOfTarget_;
};

// The ".rels" part name holding the relationships of `sourcePart` ("" for the package).
std::string relationshipsPartName(const std::string &sourcePart);

// The source part a ".rels" part belongs to ("" for the package), or nullopt-like false when
// `relsPart` is not a relationships part name.
bool relationshipsSource(const std::string &relsPart, std::string &sourcePart);

// The part name an internal target of `sourcePart` points to ("word/media/image1.png"), with
// "." and ".." resolved; "" when the target leaves the package.
std::string resolveTarget(const std::string &sourcePart, const std::string &target);

// The target text that reaches `partName` from `sourcePart`, relative when they share a folder.
std::string targetFor(const std::string &sourcePart, const std::string &partName);

// Relationship type URIs used by the reader and writer.
namespace reltype {
inline constexpr const char *kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char *kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr const char *kExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr const char *kCustomProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
inline constexpr const char *kStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char *kNumbering =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
inline constexpr const char *kSettings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
inline constexpr const char *kComments =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr const char *kCommentsExtended =
    "http://schemas.microsoft.com/office/2011/relationships/commentsExtended";
inline constexpr const char *kCommentsIds =
    "http://schemas.microsoft.com/office/2016/09/relationships/commentsIds";
inline constexpr const char *kCommentsExtensible =
    "http://schemas.microsoft.com/office/2018/08/relationships/commentsExtensible";
inline constexpr const char *kHeader =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr const char *kFooter =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
inline constexpr const char *kFootnotes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes";
inline constexpr const char *kEndnotes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes";
inline constexpr const char *kImage =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char *kHyperlink =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
inline constexpr const char *kCustomXml =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml";
inline constexpr const char *kCustomXmlProps =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps";
inline constexpr const char *kAttachedTemplate =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate";
} // namespace reltype

} // namespace host::word::docx
