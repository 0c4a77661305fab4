/*
 * Text helpers for writers that build XML as strings: one escapes a value, one decides whether its
 * blanks need marking, and one closes a pending start tag before the first child goes in. They
 * hold no state of their own; the caller owns the output string and the open-tag flag.
 */
#include "host/word/docx/printed_text.h"

#include "host/word/docx/xml_part.h"

#include <algorithm>

namespace host::word::docx {

void appendEscaped(std::string &out, const std::string &value, bool attribute) {
  const bool plain = std::none_of(value.begin(), value.end(), [](char c) {
    // Without the cast, the bytes of non-ASCII UTF-8 could be negative and send plain text down
    // the slower path.
    return static_cast<unsigned char>(c) < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' ||
           c == '\'';
  });
  if (plain) {
    out += value;
    return;
  }
  pugi::xml_document holder;
  std::string printed;
  XmlTextWriter writer(printed);
  if (attribute) {
    pugi::xml_node node = holder.append_child("a");
    node.append_attribute("v") = value.c_str();
    writer.print(node);
    // <a v="..."/>
    constexpr std::size_t before = 6;
    constexpr std::size_t after = 3;
    // For the value a&b, cutting 6 characters before and 3 after leaves a&amp;b.
    out.append(printed, before, printed.size() - before - after);
  } else {
    pugi::xml_node node = holder.append_child(pugi::node_pcdata);
    node.set_value(value.c_str());
    writer.print(node);
    out += printed;
  }
}

bool needsPreservedSpace(std::string_view utf8) {
  if (utf8.empty())
    return false;
  if (utf8.front() == ' ' || utf8.back() == ' ')
    return true;
  // One pass: a tab or line end, or a blank after a blank.
  char previous = 0;
  for (const char c : utf8) {
    if (c == '\t' || c == '\n' || c == '\r' || (c == ' ' && previous == ' '))
      return true;
    previous = c;
  }
  return false;
}

void appendInside(std::string &out, bool &startTagOpen, std::string_view xml) {
  if (xml.empty())
    return;
  if (startTagOpen)
    out += '>';
  startTagOpen = false;
  out += xml;
}

} // namespace host::word::docx
