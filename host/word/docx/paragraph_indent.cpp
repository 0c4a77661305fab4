#include "host/word/docx/paragraph_indent.h"

#include "host/word/docx/kept_properties.h"

#include <pugixml.hpp>

#include <charconv>
#include <string_view>
#include <system_error>

namespace host::word::docx {

namespace {

// Twips to the next multiple of the step, from a negative indent as well.
int nextStep(int twips) {
  const int steps = twips >= 0 ? twips / kIndentStepTwips : -((-twips - 1) / kIndentStepTwips) - 1;
  return (steps + 1) * kIndentStepTwips;
}

// True when the attribute held a whole number of twips, now moved to the next step.
bool stepAttribute(pugi::xml_attribute attribute) {
  const std::string_view text = attribute.value();
  int twips = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), twips);
  if (error != std::errc() || end != text.data() + text.size())
    return false;
  attribute.set_value(nextStep(twips));
  return true;
}

} // namespace

std::string indentedOneStep(const std::string &keptXml) {
  pugi::xml_document properties;
  pugi::xml_node holder = properties.append_child("w:pPr");
  pugi::xml_document parsed;
  if (!keptXml.empty() && !parsed.load_buffer(keptXml.data(), keptXml.size(),
                                              pugi::parse_default | pugi::parse_ws_pcdata_single))
    return keptXml;
  for (pugi::xml_node child : parsed.children())
    holder.append_copy(child);
  pugi::xml_node indent = holder.child("w:ind");
  if (!indent) {
    indent = holder.append_child("w:ind");
    indent.append_attribute("w:left") = kIndentStepTwips;
  } else {
    // The start side is the left one in a left-to-right paragraph; files name it either way.
    pugi::xml_attribute start = indent.attribute("w:start");
    pugi::xml_attribute left = indent.attribute("w:left");
    if (!start && !left)
      indent.append_attribute("w:left") = kIndentStepTwips;
    else if ((start && !stepAttribute(start)) || (left && !stepAttribute(left)))
      return keptXml;
  }
  orderProperties(holder, PropertyKind::Paragraph);
  std::string indented;
  for (pugi::xml_node child : holder.children())
    indented += keptElement(child);
  return indented;
}

} // namespace host::word::docx
