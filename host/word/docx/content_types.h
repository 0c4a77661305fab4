// The content types of a package ("[Content_Types].xml"): a type per file extension and
// overrides per part. Names and extensions compare ignoring case, as the format wants.
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host::word::docx {

class ContentTypes {
public:
  ContentTypes() = default;
  // Moved only: the index points into the list.
  ContentTypes(const ContentTypes &) = delete;
  ContentTypes &operator=(const ContentTypes &) = delete;
  ContentTypes(ContentTypes &&) noexcept = default;
  ContentTypes &operator=(ContentTypes &&) noexcept = default;

  // The type of `partName` ("word/document.xml"): its override, else its extension's default,
  // else "".
  std::string typeOf(const std::string &partName) const;
  void setDefault(const std::string &extension, const std::string &type);
  void setOverride(const std::string &partName, const std::string &type);
  void removeOverride(const std::string &partName);

  // In the order they were first set.
  const std::vector<std::pair<std::string, std::string>> &defaults() const { return defaults_; }
  const std::list<std::pair<std::string, std::string>> &overrides() const { return overrides_; }

private:
  using Entry = std::pair<std::string, std::string>;

  std::vector<Entry> defaults_; // extension, type
  std::list<Entry> overrides_;  // part name, type
  // By lower-case name: a package may hold a great many overrides, each set as it is read and
  // looked up for every part; a list keeps removing one cheap and the order as written.
  std::unordered_map<std::string, std::size_t> defaultAt_;
  std::unordered_map<std::string, std::list<Entry>::iterator> overrideAt_;
};

inline constexpr const char *kContentTypesPart = "[Content_Types].xml";

namespace contenttype {
inline constexpr const char *kDocument =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr const char *kTemplate =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
inline constexpr const char *kRelationships =
    "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr const char *kXml = "application/xml";
inline constexpr const char *kStyles =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
inline constexpr const char *kSettings =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
inline constexpr const char *kComments =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml";
inline constexpr const char *kCommentsExtended =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsExtended+xml";
inline constexpr const char *kCommentsIds =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsIds+xml";
inline constexpr const char *kCommentsExtensible =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.commentsExtensible+xml";
inline constexpr const char *kCoreProperties =
    "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr const char *kExtendedProperties =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";
inline constexpr const char *kCustomProperties =
    "application/vnd.openxmlformats-officedocument.custom-properties+xml";
inline constexpr const char *kCustomXmlProperties =
    "application/vnd.openxmlformats-officedocument.customXmlProperties+xml";
} // namespace contenttype

// The usual type of a picture file by its extension ("png" -> "image/png"), or "".
std::string imageContentType(const std::string &extension);

} // namespace host::word::docx
