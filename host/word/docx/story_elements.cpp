#include "host/word/docx/story_elements.h"

#include <array>
#include <cstddef>

namespace host::word::docx {

namespace {

struct KnownElement {
  std::string_view local; // the name past "w:"
  StoryElement element;
};

// Ordered by length: a name is held against the few of its own length only.
constexpr KnownElement kWordElements[] = {
    {"p", StoryElement::Paragraph},
    {"r", StoryElement::Run},
    {"t", StoryElement::Text},
    {"br", StoryElement::Break},
    {"cr", StoryElement::CarriageReturn},
    {"tc", StoryElement::Cell},
    {"tr", StoryElement::Row},
    {"bdo", StoryElement::BidiOverride},
    {"del", StoryElement::Deletion},
    {"dir", StoryElement::Direction},
    {"ins", StoryElement::Insertion},
    {"sdt", StoryElement::ContentControl},
    {"sym", StoryElement::Symbol},
    {"tab", StoryElement::Tab},
    {"tbl", StoryElement::Table},
    {"pict", StoryElement::Picture},
    {"ptab", StoryElement::PositionalTab},
    {"moveTo", StoryElement::MoveTo},
    {"object", StoryElement::Object},
    {"delText", StoryElement::DeletedText},
    {"drawing", StoryElement::Drawing},
    {"fldChar", StoryElement::FieldChar},
    {"moveFrom", StoryElement::MoveFrom},
    {"smartTag", StoryElement::SmartTag},
    {"customXml", StoryElement::CustomXml},
    {"fldSimple", StoryElement::SimpleField},
    {"hyperlink", StoryElement::Hyperlink},
    {"instrText", StoryElement::FieldCode},
    {"softHyphen", StoryElement::SoftHyphen},
    {"bookmarkEnd", StoryElement::BookmarkEnd},
    {"delInstrText", StoryElement::DeletedFieldCode},
    {"bookmarkStart", StoryElement::BookmarkStart},
    {"noBreakHyphen", StoryElement::NoBreakHyphen},
    {"commentRangeEnd", StoryElement::CommentRangeEnd},
    {"commentReference", StoryElement::CommentReference},
    {"endnoteReference", StoryElement::EndnoteReference},
    {"commentRangeStart", StoryElement::CommentRangeStart},
    {"footnoteReference", StoryElement::FootnoteReference},
};

constexpr std::size_t kLongest = std::end(kWordElements)[-1].local.size();

constexpr bool orderedByLength() {
  for (std::size_t i = 1; i < std::size(kWordElements); ++i)
    if (kWordElements[i - 1].local.size() > kWordElements[i].local.size())
      return false;
  return true;
}
static_assert(orderedByLength());

// Where the names of each length start in kWordElements; those of length n end where n + 1's
// start.
constexpr std::array<std::size_t, kLongest + 2> kFirstOfLength = [] {
  std::array<std::size_t, kLongest + 2> first{};
  std::size_t i = 0;
  for (std::size_t length = 0; length <= kLongest + 1; ++length) {
    while (i < std::size(kWordElements) && kWordElements[i].local.size() < length)
      ++i;
    first[length] = i;
  }
  return first;
}();

// True when `a` and `b`, of one length, hold the same letters. Compared here, not by the
// library: the names are short, and most differ in their first letter.
bool sameLetters(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

} // namespace

StoryElement storyElementOf(std::string_view name) {
  if (!name.starts_with("w:")) {
    if (name == "m:oMath")
      return StoryElement::Math;
    if (name == "m:oMathPara")
      return StoryElement::MathParagraph;
    return name == "mc:AlternateContent" ? StoryElement::AlternateContent : StoryElement::Other;
  }
  const std::string_view local = name.substr(2);
  if (local.size() > kLongest)
    return StoryElement::Other;
  for (std::size_t i = kFirstOfLength[local.size()]; i < kFirstOfLength[local.size() + 1]; ++i)
    if (sameLetters(kWordElements[i].local, local))
      return kWordElements[i].element;
  return StoryElement::Other;
}

} // namespace host::word::docx
