/*
 * Carries a document's built-in properties, custom properties and attached template between the
 * package's XML parts and DocxContent. Reading fills the content from the core, custom and
 * settings parts, each found through its relationship, and passes over a part that is not there.
 * Writing takes the content as the wanted state: core elements are edited in place, the custom
 * list is written out whole, and the template is a settings element tied by id to a relationship
 * of the settings part. What the content lacks is removed from the package, except the last save
 * time. Reading creates no part; writing creates one only when there is something to put in it.
 */
#include "host/word/docx/document_properties_part.h"

#include "host/word/docx/ole_date.h"
#include "host/word/docx/utf.h"
#include "host/word/docx/wml_values.h"
#include "host/word/docx/xml_namespaces.h"

#include <cstdio>

namespace host::word::docx {

namespace {

// Ties a property's number to its element in the core part. Reading and writing both walk this
// table, so a number without a row here is neither read nor written.
struct BuiltIn {
  int number;
  const char *element;
  // Given to the property on reading; writing finds the property by its number and ignores the
  // name.
  const char16_t *name;
};

// The core properties Word's built-in numbers stand for.
constexpr BuiltIn kBuiltIns[] = {
    {builtin_property::Title, "dc:title", u"Title"},
    {builtin_property::Subject, "dc:subject", u"Subject"},
    {builtin_property::Author, "dc:creator", u"Author"},
    {builtin_property::Keywords, "cp:keywords", u"Keywords"},
    {builtin_property::Comments, "dc:description", u"Comments"},
    {builtin_property::LastSaveTime, "dcterms:modified", u"Last save time"},
};

constexpr const char *kCustomUri =
    "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties";
// Shared by all custom properties written; the pid and the name tell them apart.
constexpr const char *kCustomFormatId = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";
// This name and the next serve only when the package has no such part; an existing part keeps its
// own name.
constexpr const char *kCorePart = "docProps/core.xml";
constexpr const char *kCustomPart = "docProps/custom.xml";

// Gives the text of whichever alternative the value holds. The double is tried last, and std::get
// throws if the value holds something else again.
std::u16string textOf(const PropertyValue &value) {
  if (const auto *text = std::get_if<std::u16string>(&value))
    return *text;
  if (const auto *whole = std::get_if<std::int32_t>(&value))
    return toUtf16(std::to_string(*whole));
  if (const auto *flag = std::get_if<bool>(&value))
    return *flag ? u"true" : u"false";
  // Seventeen significant digits bring the same double back when the text is parsed, at the price
  // of 0.1 appearing as 0.10000000000000001. The longest result, with sign, point and a
  // three-digit exponent, is 24 characters, so 32 hold it.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", std::get<double>(value));
  return toUtf16(text);
}

// The name of the first child element decides the type. A property without a child gives a null
// node, whose name and text are empty, and so ends as an empty string property.
DocumentProperty readCustom(const pugi::xml_node &property) {
  DocumentProperty result;
  result.name = toUtf16(property.attribute("name").value());
  const pugi::xml_node value = property.first_child();
  const std::string_view type = value.name();
  const std::string text = value.text().get();
  if (type == "vt:i4" || type == "vt:int" || type == "vt:i2" || type == "vt:i1") {
    result.type = property_type::Number;
    result.value = static_cast<std::int32_t>(parseInteger(text));
  } else if (type == "vt:bool") {
    result.type = property_type::Boolean;
    // Both XML spellings of true count; other text, the empty one included, reads as false.
    result.value = text == "true" || text == "1";
  } else if (type == "vt:filetime" || type == "vt:date") {
    result.type = property_type::Date;
    result.value = oleDateFromIso(text);
  } else if (type == "vt:r8" || type == "vt:r4" || type == "vt:decimal") {
    result.type = property_type::Float;
    result.value = std::strtod(text.c_str(), nullptr);
  } else {
    // Takes in the text types and every type not listed above, so their content is kept as text.
    result.type = property_type::String;
    result.value = toUtf16(text);
  }
  return result;
}

// The property's type picks the element, while the text follows what the value holds: a Float
// holding the integer 3 is written as vt:r8 with "3".
void writeCustomValue(pugi::xml_node property, const DocumentProperty &custom) {
  switch (custom.type) {
  case property_type::Number:
    property.append_child("vt:i4").text() = toUtf8(textOf(custom.value)).c_str();
    break;
  case property_type::Boolean:
    property.append_child("vt:bool").text() = toUtf8(textOf(custom.value)).c_str();
    break;
  case property_type::Date: {
    // A date whose value is not a double is written as OLE date 0, 30 December 1899.
    const double *date = std::get_if<double>(&custom.value);
    property.append_child("vt:filetime").text() = isoFromOleDate(date ? *date : 0).c_str();
    break;
  }
  case property_type::Float:
    property.append_child("vt:r8").text() = toUtf8(textOf(custom.value)).c_str();
    break;
  default:
    property.append_child("vt:lpwstr").text() = xmlText(textOf(custom.value)).c_str();
  }
}

// Edits an existing core part in place, so elements outside kBuiltIns stay as they were.
void writeCore(Package &package, const DocumentProperties &properties) {
  std::string part = package.relatedPart("", reltype::kCoreProperties);
  if (part.empty() && properties.builtIn.empty())
    return;
  if (part.empty()) {
    part = kCorePart;
    pugi::xml_node root =
        package.createXml(part, contenttype::kCoreProperties).append_child("cp:coreProperties");
    // The prefixes must be declared on the root, since the element names and xsi:type below use
    // them.
    for (const char *prefix : {"cp", "dc", "dcterms", "dcmitype", "xsi"})
      root.append_attribute((std::string("xmlns:") + prefix).c_str()) = namespaceUri(prefix);
    package.relationships("").add(reltype::kCoreProperties, part);
  }
  pugi::xml_node root = package.xml(part).document_element();
  for (const BuiltIn &builtIn : kBuiltIns) {
    auto found = properties.builtIn.find(builtIn.number);
    pugi::xml_node node = root.child(builtIn.element);
    if (found == properties.builtIn.end()) {
      // A property gone from the model loses its element: without Title in the map, dc:title is
      // removed. The save time stays, as its absence from the map is not taken as a deletion.
      if (node && builtIn.number != builtin_property::LastSaveTime)
        root.remove_child(node);
      continue;
    }
    if (!node)
      node = root.append_child(builtIn.element);
    if (builtIn.number == builtin_property::LastSaveTime) {
      const double *date = std::get_if<double>(&found->second.value);
      // Clearing first leaves one xsi:type on an element that already had it; an element may not
      // carry the same attribute twice.
      node.remove_attributes();
      node.append_attribute("xsi:type") = "dcterms:W3CDTF";
      node.text() = isoFromOleDate(date ? *date : 0).c_str();
    } else {
      node.text() = xmlText(textOf(found->second.value)).c_str();
    }
  }
}

void writeCustom(Package &package, const DocumentProperties &properties) {
  std::string part = package.relatedPart("", reltype::kCustomProperties);
  if (properties.custom.empty()) {
    if (!part.empty()) {
      package.removePart(part);
      // The relationship must go with the part, or the package root would still point at a part
      // that is gone.
      Relationships &root = package.relationships("");
      root.remove(std::string(root.byType(reltype::kCustomProperties)->id));
    }
    return;
  }
  if (part.empty()) {
    part = kCustomPart;
    package.relationships("").add(reltype::kCustomProperties, part);
  }
  pugi::xml_node root =
      package.createXml(part, contenttype::kCustomProperties).append_child("Properties");
  root.append_attribute("xmlns") = kCustomUri;
  root.append_attribute("xmlns:vt") = namespaceUri("vt");
  // Numbers are given afresh at each writing, in list order: three properties get 2, 3 and 4.
  // readCustom does not keep the old ones.
  int pid = 2; // identifiers start at 2 by convention
  for (const DocumentProperty &custom : properties.custom) {
    pugi::xml_node property = root.append_child("property");
    property.append_attribute("fmtid") = kCustomFormatId;
    property.append_attribute("pid") = pid++;
    property.append_attribute("name") = xmlText(custom.name).c_str();
    writeCustomValue(property, custom);
  }
}

// Returns an empty name when there is no settings part and `create` is false, which lets readers
// ask without changing the package. The relationship belongs to the main part, so its target is
// worked out from there.
std::string settingsPart(Package &package, bool create) {
  const std::string main = package.mainPart();
  std::string part = package.relatedPart(main, reltype::kSettings);
  if (part.empty() && create) {
    part = "word/settings.xml";
    pugi::xml_node root =
        package.createXml(part, contenttype::kSettings).append_child("w:settings");
    root.append_attribute("xmlns:w") = namespaceUri("w");
    root.append_attribute("xmlns:r") = namespaceUri("r");
    package.relationships(main).add(reltype::kSettings, targetFor(main, part));
  }
  return part;
}

void writeAttachedTemplate(Package &package, const std::string &templateName) {
  // Removing a template needs no settings part, so one is created only for a name to be stored.
  const std::string part = settingsPart(package, !templateName.empty());
  if (part.empty())
    return;
  Relationships &relationships = package.relationships(part);
  // Dropped even when a template follows, so that repeated saves do not pile up relationships; the
  // element gets the new id below.
  relationships.removeType(reltype::kAttachedTemplate);
  pugi::xml_node root = package.xml(part).document_element();
  pugi::xml_node element = root.child("w:attachedTemplate");
  if (templateName.empty()) {
    if (element)
      root.remove_child(element);
    return;
  }
  if (!element) {
    // The element comes early in the settings; after the zoom and view settings Word writes.
    pugi::xml_node before;
    // Stops at the first child that must follow the template. With w:zoom, w:proofState and
    // w:defaultTabStop, the element goes before w:defaultTabStop; if all children belong ahead of
    // it, or there are none, it is appended.
    for (pugi::xml_node child : root.children()) {
      const std::string_view name = child.name();
      if (name != "w:writeProtection" && name != "w:view" && name != "w:zoom" &&
          name != "w:removePersonalInformation" && name != "w:removeDateAndTime" &&
          name != "w:doNotDisplayPageBoundaries" && name != "w:displayBackgroundShape" &&
          name != "w:printPostScriptOverText" && name != "w:printFractionalCharacterWidth" &&
          name != "w:printFormsData" && name != "w:embedTrueTypeFonts" &&
          name != "w:embedSystemFonts" && name != "w:saveSubsetFonts" &&
          name != "w:saveFormsData" && name != "w:mirrorMargins" &&
          name != "w:alignBordersAndEdges" && name != "w:bordersDoNotSurroundHeader" &&
          name != "w:bordersDoNotSurroundFooter" && name != "w:gutterAtTop" &&
          name != "w:hideSpellingErrors" && name != "w:hideGrammaticalErrors" &&
          name != "w:activeWritingStyle" && name != "w:proofState" && name != "w:formsDesign") {
        before = child;
        break;
      }
    }
    element = before ? root.insert_child_before("w:attachedTemplate", before)
                     : root.append_child("w:attachedTemplate");
  }
  // An existing settings part may lack this declaration, without which r:id below would have an
  // unbound prefix.
  if (!root.attribute("xmlns:r"))
    root.append_attribute("xmlns:r") = namespaceUri("r");
  element.remove_attributes();
  element.append_attribute("r:id") =
      relationships.add(reltype::kAttachedTemplate, templateName, true).c_str();
}

} // namespace

// Custom properties are appended to the list, so `content` should come in without any, or they
// would be doubled.
void readDocumentProperties(Package &package, DocxContent &content) {
  if (const std::string core = package.relatedPart("", reltype::kCoreProperties); !core.empty()) {
    pugi::xml_node root = package.xml(core).document_element();
    for (const BuiltIn &builtIn : kBuiltIns) {
      pugi::xml_node node = root.child(builtIn.element);
      if (!node)
        continue;
      DocumentProperty property;
      property.name = builtIn.name;
      if (builtIn.number == builtin_property::LastSaveTime) {
        property.type = property_type::Date;
        property.value = oleDateFromIso(node.text().get());
      } else {
        property.value = toUtf16(node.text().get());
      }
      // An element that is present but empty still gets an entry, so writeCore keeps it; only a
      // missing one leaves the number out of the map.
      content.properties.builtIn[builtIn.number] = property;
    }
  }
  if (const std::string custom = package.relatedPart("", reltype::kCustomProperties);
      !custom.empty())
    for (pugi::xml_node property : package.xml(custom).document_element().children("property"))
      content.properties.custom.push_back(readCustom(property));
  if (const std::string settings = settingsPart(package, false); !settings.empty()) {
    // A missing element or attribute passes through the chain as a null handle and ends as an
    // empty id, which leaves attachedTemplate untouched.
    const std::string id = package.xml(settings)
                               .document_element()
                               .child("w:attachedTemplate")
                               .attribute("r:id")
                               .value();
    const Relationships *relationships = package.findRelationships(settings);
    if (const Relationship *item = relationships && !id.empty() ? relationships->byId(id) : nullptr)
      content.attachedTemplate = item->target;
  }
}

void writeDocumentProperties(Package &package, const DocxContent &content) {
  writeCore(package, content.properties);
  writeCustom(package, content.properties);
  writeAttachedTemplate(package, content.attachedTemplate);
}

} // namespace host::word::docx
