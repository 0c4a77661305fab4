#include "host/word/docx/kept_comment_text.h"

#include "host/word/docx/element_walk.h"

#include <map>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace host::word::docx {

namespace {

std::size_t combine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

std::size_t formatsDigest(const Fragment &fragment, const Fragment::CommentCopy &copy) {
  auto style = [&](std::size_t seed, RunStyle run) {
    seed = combine(seed, hashOf(fragment.charFormats.at(run.charFormat)));
    return combine(seed, hashOf(fragment.paraFormats.at(run.paraFormat)));
  };
  std::size_t digest = 0;
  for (const StyledRun &run : copy.textRuns)
    digest = style(combine(digest, static_cast<std::size_t>(run.length)), run.style);
  return copy.endStyle ? style(combine(digest, 1), *copy.endStyle) : digest;
}

pugi::xml_node rootElement(pugi::xml_node node) {
  while (node.parent() && node.parent().type() != pugi::node_document)
    node = node.parent();
  return node;
}

bool isRelationshipReference(const pugi::xml_attribute &attribute) {
  return std::string_view(attribute.name()).starts_with("r:");
}

void setOwn(pugi::xml_node node, const char *name, const char *value) {
  pugi::xml_attribute attribute = node.attribute(name);
  (attribute ? attribute : node.append_attribute(name)).set_value(value);
}

// The part the kept target goes to: where it was, when the package still holds the same
// bytes there, else a fresh name beside it.
std::string placeTarget(Package &package, const KeptLink &link) {
  const std::string &name = link.target;
  if (package.hasPart(name) && link.bytes && package.bytes(name) == *link.bytes)
    return name;
  const auto dot = name.rfind('.');
  const auto slash = name.rfind('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string extension = hasExtension ? name.substr(dot) : "";
  std::string fresh = name;
  for (int n = 2; package.hasPart(fresh); ++n)
    fresh = stem + "_" + std::to_string(n) + extension;
  package.setBytes(fresh, link.bytes ? *link.bytes : std::string(), link.contentType);
  return fresh;
}

std::string relink(Package &package, const std::string &part, const KeptLink &link) {
  const std::string target =
      link.external ? link.target : targetFor(part, placeTarget(package, link));
  Relationships &relationships = package.relationships(part);
  if (const Relationship *item = relationships.find(link.type, target, link.external))
    return item->id;
  return relationships.add(link.type, target, link.external);
}

// True for the elements the comments writer makes again from the model's text and formatting.
// Every element of every comment is asked: most are told apart by their length alone.
bool isRebuilt(std::string_view name) {
  if (!name.starts_with("w:"))
    return false;
  name.remove_prefix(2);
  switch (name.size()) {
  case 1:
    return name == "p" || name == "r" || name == "t";
  case sizeof("br") - 1:
    return name == "br";
  case sizeof("tab") - 1:
    return name == "tab";
  case sizeof("proofErr") - 1:
    return name == "proofErr";
  case sizeof("annotationRef") - 1:
    return name == "annotationRef";
  case sizeof("lastRenderedPageBreak") - 1:
    return name == "lastRenderedPageBreak";
  default:
    return false;
  }
}

// True when the comment holds markup that rebuilding its text from the model would lose; plain
// formatted paragraphs are rebuilt, so that a style sheet the save completes applies to them.
bool holdsMoreThanText(const pugi::xml_node &comment) {
  // pugixml's own walk, every comment's, which steps over what properties elements hold: that is
  // formatting, which the model keeps.
  struct Walker : pugi::xml_tree_walker {
    int propertiesAt = -1; // the depth of the properties element being stepped over
    bool more = false;
    bool for_each(pugi::xml_node &node) override {
      const int at = depth();
      if (propertiesAt >= 0) {
        if (at > propertiesAt)
          return true;
        propertiesAt = -1;
      }
      if (node.type() != pugi::node_element)
        return true;
      const std::string_view name = node.name();
      if (name == "w:pPr" || name == "w:rPr") {
        propertiesAt = at;
        return true;
      }
      more = !isRebuilt(name);
      return !more;
    }
  } walker;
  pugi::xml_node(comment).traverse(walker);
  return walker.more;
}

} // namespace

std::string hexId(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return text;
}

std::shared_ptr<const KeptCommentText>
keepCommentText(const Package &package, const std::string &part, const pugi::xml_node &comment,
                const Fragment &fragment, const Fragment::CommentCopy &copy) {
  if (!holdsMoreThanText(comment))
    return nullptr;
  auto kept = std::make_shared<KeptCommentText>();
  kept->text = copy.text;
  kept->formats = formatsDigest(fragment, copy);
  std::ostringstream xml;
  for (pugi::xml_node child : comment.children())
    child.print(xml, "", pugi::format_raw);
  kept->xml = xml.str();
  for (pugi::xml_attribute attribute : rootElement(comment).attributes())
    if (std::string_view(attribute.name()).starts_with("xmlns"))
      kept->namespaces.emplace_back(attribute.name(), attribute.value());
  const Relationships *relationships = package.findRelationships(part);
  std::map<std::string, bool> seen;
  forEachElement(comment, [&](pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
      if (!isRelationshipReference(attribute) || !seen.emplace(attribute.value(), true).second)
        continue;
      const Relationship *item = relationships ? relationships->byId(attribute.value()) : nullptr;
      if (!item)
        continue;
      KeptLink link{item->id, item->type, item->target, item->external, nullptr, {}};
      if (!item->external) {
        link.target = resolveTarget(part, item->target);
        if (!package.hasPart(link.target))
          continue;
        link.bytes = std::make_shared<const std::string>(package.bytes(link.target));
        link.contentType = package.contentTypes().typeOf(link.target);
      }
      kept->links.push_back(std::move(link));
    }
  });
  return kept;
}

bool keptTextApplies(const Fragment &fragment, const Fragment::CommentCopy &copy) {
  return copy.keptText && copy.keptText->text == copy.text &&
         copy.keptText->formats == formatsDigest(fragment, copy);
}

std::string writeKeptCommentText(Package &package, const std::string &part, pugi::xml_node comment,
                                 const KeptCommentText &kept, std::uint32_t *nextParaId) {
  pugi::xml_node root = rootElement(comment);
  // A part may declare a great many namespaces: what the root has is listed once, not searched
  // for each of them.
  std::unordered_set<std::string_view> declared;
  for (pugi::xml_attribute attribute : root.attributes())
    declared.insert(attribute.name());
  for (const auto &[name, uri] : kept.namespaces)
    if (declared.insert(name).second)
      root.append_attribute(name.c_str()) = uri.c_str();
  comment.append_buffer(kept.xml.data(), kept.xml.size(),
                        pugi::parse_default | pugi::parse_ws_pcdata_single);
  std::map<std::string, std::string> ids;
  for (const KeptLink &link : kept.links)
    ids[link.id] = relink(package, part, link);
  std::string lastParaId;
  forEachElement(comment, [&](pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes())
      if (isRelationshipReference(attribute))
        if (auto found = ids.find(attribute.value()); found != ids.end())
          attribute.set_value(found->second.c_str());
    if (std::string_view(node.name()) != "w:p")
      return;
    if (!nextParaId) {
      // The file's ids would name copies of the comment alike.
      node.remove_attribute("w14:paraId");
      node.remove_attribute("w14:textId");
      return;
    }
    lastParaId = hexId((*nextParaId)++);
    setOwn(node, "w14:paraId", lastParaId.c_str());
    setOwn(node, "w14:textId", "77777777");
  });
  return lastParaId;
}

} // namespace host::word::docx
