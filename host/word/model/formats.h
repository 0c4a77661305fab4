// Character and paragraph formatting of the document model, interned so that each run of a
// story stores two small numbers instead of whole formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::word {

// Word's colours are BGR integers; this value means "automatic".
inline constexpr std::int32_t kAutomaticColor = static_cast<std::int32_t>(0xFF000000u);

struct CharFormat {
  std::u16string fontName = u"Times New Roman";
  double size = 12.0; // points
  bool bold = false;
  bool italic = false;
  int underline = 0; // Word's underline codes; 0 none, 1 single
  std::int32_t color = kAutomaticColor;
  bool hidden = false;
  std::int32_t shading = kAutomaticColor; // background pattern colour
  int languageId = 1033;
  std::u16string style; // character style; empty for the paragraph's default
  // Run properties the model has no member for, as XML a file reader kept for its writer; runs
  // that differ only here are still different runs.
  std::string keptXml;
  bool operator==(const CharFormat &) const = default;
};

struct ParagraphFormat {
  std::u16string style = u"Normal";
  int listLevel = 0; // 0 when the paragraph is not numbered
  int numbering = 0; // the list it belongs to; 0 for none
  // Paragraph properties the model has no member for (alignment, spacing, indents, ...), as XML
  // a file reader kept for its writer.
  std::string keptXml;
  // The section's properties when this paragraph's mark ends a section, kept the same way. A
  // paragraph mark typed inside the paragraph does not take them: the break stays at its end.
  std::string sectionXml;
  // The paragraph element's own attributes (paragraph and revision-session ids), as the empty
  // element a file reader kept for its writer.
  std::string elementXml;
  bool operator==(const ParagraphFormat &) const = default;
};

// A change applied over a range: only the members that are set change.
struct CharFormatChange {
  std::optional<std::u16string> fontName;
  std::optional<double> size;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<int> underline;
  std::optional<std::int32_t> color;
  std::optional<bool> hidden;
  std::optional<std::int32_t> shading;
  std::optional<int> languageId;
  std::optional<std::u16string> style;
  std::optional<std::string> keptXml;
  void applyTo(CharFormat &format) const;
};

struct ParagraphFormatChange {
  std::optional<std::u16string> style;
  std::optional<int> listLevel;
  std::optional<int> numbering;
  std::optional<std::string> keptXml;
  std::optional<std::string> sectionXml;
  std::optional<std::string> elementXml;
  void applyTo(ParagraphFormat &format) const;
};

std::size_t hashOf(const CharFormat &format);
std::size_t hashOf(const ParagraphFormat &format);

// Distinct values get distinct ids; id 0 is the default value.
template <class Format> class FormatTable {
public:
  FormatTable() { intern(Format{}); }
  std::uint32_t intern(const Format &format) {
    auto [it, added] = ids_.try_emplace(format, static_cast<std::uint32_t>(values_.size()));
    if (added)
      values_.push_back(format);
    return it->second;
  }
  const Format &operator[](std::uint32_t id) const { return values_.at(id); }

private:
  struct Hash {
    std::size_t operator()(const Format &f) const { return hashOf(f); }
  };
  std::vector<Format> values_;
  std::unordered_map<Format, std::uint32_t, Hash> ids_;
};

} // namespace host::word
