#include "host/word/docx/xml_namespaces.h"

#include "host/word/docx/strict_format.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::word::docx {

namespace {

struct KnownNamespace {
  const char *prefix;
  const char *uri;
};

// The prefixes Word itself writes; the package parts keep their namespaces as default ones.
constexpr KnownNamespace kKnown[] = {
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"c", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"wne", "http://schemas.microsoft.com/office/word/2006/wordml"},
    {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"},
    {"wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"},
    {"wpi", "http://schemas.microsoft.com/office/word/2010/wordprocessingInk"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
    {"w16se", "http://schemas.microsoft.com/office/word/2015/wordml/symex"},
    {"w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
    {"w16", "http://schemas.microsoft.com/office/word/2018/wordml"},
    {"w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
    {"w16sdtdh", "http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash"},
    {"cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"dcmitype", "http://purl.org/dc/dcmitype/"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
    {"", "http://schemas.openxmlformats.org/package/2006/content-types"},
    {"", "http://schemas.openxmlformats.org/package/2006/relationships"},
    {"", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
};

constexpr const char *kXmlnsPrefix = "xmlns";
const char *const kMcUri = "http://schemas.openxmlformats.org/markup-compatibility/2006";

bool isReservedPrefix(const std::string &prefix) {
  for (const KnownNamespace &known : kKnown)
    if (*known.prefix && prefix == known.prefix)
      return true;
  return prefix == "xml" || prefix == kXmlnsPrefix;
}

bool isDeclaration(std::string_view name) {
  return name.starts_with(kXmlnsPrefix) && (name.size() == 5 || name[5] == ':');
}

// True for an attribute (by its qualified name) whose value may name prefixes (markup
// compatibility) or a namespace (a graphic's content): which of them really do is told once
// prefixes are bound. Every attribute of a part is asked: the first letter of its local name
// settles most, before any length is taken.
bool mayNameNamespaces(const char *name) {
  const char *local = name;
  for (const char *at = name; *at; ++at)
    if (*at == ':') {
      local = at + 1;
      break;
    }
  const auto is = [local](std::string_view known) { return std::string_view(local) == known; };
  switch (*local) {
  case 'I':
    return is("Ignorable");
  case 'P':
    return is("ProcessContent") || is("PreserveElements") || is("PreserveAttributes");
  case 'M':
    return is("MustUnderstand");
  case 'R':
    return is("Requires");
  case 'u':
    return is("uri");
  default:
    return false;
  }
}

std::pair<std::string_view, std::string_view> splitName(std::string_view name) {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos)
    return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

class Canonicalizer {
public:
  void run(pugi::xml_document &document, const NamespaceSurvey &survey) {
    pugi::xml_node root = document.document_element();
    if (!root)
      return;
    // What Word and this engine write: renaming would change nothing, so only the values that
    // name prefixes or namespaces are looked at, and declarations written after the root's other
    // attributes are moved ahead of them, as the walk would declare them again.
    if (!survey.declaresBelowRoot && declaresCanonicallyOnRoot(root)) {
      bindDeclarations(root, false);
      for (const pugi::xml_node &node : survey.namingValues)
        rewriteValues(node);
      moveDeclarationsAhead(root);
      return;
    }
    struct Frame {
      pugi::xml_node node;
      std::vector<std::string> bound;
    };
    std::vector<Frame> stack;
    stack.push_back({root, bindDeclarations(root)});
    renameNode(root);
    pugi::xml_node next = root.first_child();
    // An explicit walk: nesting is bounded by the package limits, not by the call stack.
    while (!stack.empty()) {
      if (next) {
        if (next.type() == pugi::node_element) {
          stack.push_back({next, bindDeclarations(next)});
          renameNode(next);
          next = next.first_child();
          continue;
        }
        next = next.next_sibling();
        continue;
      }
      Frame frame = std::move(stack.back());
      stack.pop_back();
      for (const std::string &prefix : frame.bound)
        scopes_[prefix].pop_back();
      next = frame.node.next_sibling();
      if (stack.empty())
        break;
    }
    declareOnRoot(root);
  }

private:
  // True when the root declares namespaces, each under its canonical prefix (an unknown one
  // under a prefix of its own that no known namespace has), once: with no declaration below it,
  // the walk below would then rename nothing and declare them again in the order they have,
  // ahead of the root's other attributes.
  static bool declaresCanonicallyOnRoot(pugi::xml_node root) {
    std::set<std::string_view> prefixes, uris;
    for (pugi::xml_attribute attribute : root.attributes()) {
      const std::string_view name = attribute.name();
      if (!isDeclaration(name))
        continue;
      const std::string_view prefix = name == kXmlnsPrefix ? std::string_view{} : name.substr(6);
      const std::string_view uri = attribute.value();
      const char *canonical = canonicalPrefix(uri);
      const bool own = canonical ? prefix == canonical
                                 : !prefix.empty() && !isReservedPrefix(std::string(prefix));
      if (uri.empty() || isStrictName(uri) || !own || !prefixes.insert(prefix).second ||
          !uris.insert(uri).second)
        return false;
    }
    return true;
  }

  // The root's declarations in their order, then its other attributes in theirs.
  static void moveDeclarationsAhead(pugi::xml_node root) {
    pugi::xml_attribute firstOther;
    for (pugi::xml_attribute attribute = root.first_attribute(); attribute;) {
      const pugi::xml_attribute following = attribute.next_attribute();
      if (!isDeclaration(attribute.name())) {
        if (!firstOther)
          firstOther = attribute;
      } else if (firstOther) {
        root.insert_copy_before(attribute, firstOther);
        root.remove_attribute(attribute);
      }
      attribute = following;
    }
  }

  // Pushes the element's own declarations, removes them from the element when `remove` is set,
  // and returns the prefixes it bound, so the walk can pop them when it leaves the element.
  std::vector<std::string> bindDeclarations(pugi::xml_node node, bool remove = true) {
    std::vector<std::string> bound;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;) {
      pugi::xml_attribute following = attribute.next_attribute();
      const std::string_view name = attribute.name();
      if (isDeclaration(name)) {
        std::string prefix(name == kXmlnsPrefix ? std::string_view{} : name.substr(6));
        std::string uri = attribute.value();
        if (isStrictName(uri) && (uri = transitionalNamespace(uri)).empty())
          throw UnreadableNamespace(attribute.value());
        scopes_[prefix].push_back(uri);
        bound.push_back(prefix);
        finalPrefix(uri, prefix);
        if (remove)
          node.remove_attribute(attribute);
      }
      attribute = following;
    }
    return bound;
  }

  const std::string *resolve(const std::string &prefix) const {
    auto found = scopes_.find(prefix);
    if (found == scopes_.end() || found->second.empty() || found->second.back().empty())
      return nullptr;
    return &found->second.back();
  }

  const std::string &finalPrefix(const std::string &uri, const std::string &original) {
    auto known = uriPrefix_.find(uri);
    if (known != uriPrefix_.end())
      return known->second;
    std::string chosen;
    if (const char *canonical = canonicalPrefix(uri))
      chosen = canonical;
    else if (!original.empty() && !isReservedPrefix(original) && !taken_.count(original))
      chosen = original;
    else
      do
        chosen = "ns" + std::to_string(++generated_);
      while (taken_.count(chosen) || isReservedPrefix(chosen));
    taken_.insert(chosen);
    order_.push_back(uri);
    return uriPrefix_.emplace(uri, chosen).first->second;
  }

  // The qualified name `name` gets under the final prefixes, or "" when it stays as it is.
  std::string rewriteName(std::string_view name, bool isAttribute) {
    auto [prefix, local] = splitName(name);
    if (prefix == "xml" || (isAttribute && prefix.empty()))
      return {};
    const std::string *uri = resolve(std::string(prefix));
    if (!uri)
      return {};
    const std::string &chosen = finalPrefix(*uri, std::string(prefix));
    if (chosen == prefix)
      return {};
    return chosen.empty() ? std::string(local) : chosen + ":" + std::string(local);
  }

  // Markup-compatibility attributes name prefixes in their values ("w14 wp14", "w14:*").
  std::string rewritePrefixList(std::string_view value) {
    std::istringstream tokens{std::string(value)};
    std::string token, result;
    while (tokens >> token) {
      const bool qualified = token.find(':') != std::string::npos;
      auto [prefix, rest] = splitName(token);
      const std::string named = qualified ? std::string(prefix) : token;
      std::string rewritten = token;
      if (const std::string *uri = resolve(named)) {
        const std::string &chosen = finalPrefix(*uri, named);
        rewritten = qualified ? chosen + ":" + std::string(rest) : chosen;
      }
      if (!result.empty())
        result += ' ';
      result += rewritten;
    }
    return result;
  }

  // Markup-compatibility attributes name prefixes in their values; a graphic names the
  // namespace of its content in one.
  void rewriteValues(pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
      auto [prefix, local] = splitName(attribute.name());
      const bool listName = local == "Ignorable" || local == "ProcessContent" ||
                            local == "MustUnderstand" || local == "PreserveElements" ||
                            local == "PreserveAttributes";
      const std::string *uri = listName && !prefix.empty() ? resolve(std::string(prefix)) : nullptr;
      const bool compatibilityList = uri && *uri == kMcUri;
      const bool requiresList =
          prefix.empty() && local == "Requires" && std::string_view(node.name()) == "mc:Choice";
      if (compatibilityList || requiresList)
        attribute.set_value(rewritePrefixList(attribute.value()).c_str());
      if (local == "uri" && isStrictName(attribute.value()) &&
          std::string_view(node.name()).ends_with(":graphicData"))
        if (const std::string transitional = transitionalNamespace(attribute.value());
            !transitional.empty())
          attribute.set_value(transitional.c_str());
    }
  }

  void renameNode(pugi::xml_node node) {
    if (std::string renamed = rewriteName(node.name(), false); !renamed.empty())
      node.set_name(renamed.c_str());
    rewriteValues(node);
    for (pugi::xml_attribute attribute : node.attributes())
      if (std::string renamed = rewriteName(attribute.name(), true); !renamed.empty())
        attribute.set_name(renamed.c_str());
  }

  void declareOnRoot(pugi::xml_node root) {
    pugi::xml_attribute first = root.first_attribute();
    for (const std::string &uri : order_) {
      const std::string &prefix = uriPrefix_[uri];
      const std::string name = prefix.empty() ? kXmlnsPrefix : std::string("xmlns:") + prefix;
      pugi::xml_attribute declaration = first ? root.insert_attribute_before(name.c_str(), first)
                                              : root.append_attribute(name.c_str());
      declaration.set_value(uri.c_str());
    }
  }

  std::unordered_map<std::string, std::vector<std::string>> scopes_;
  std::unordered_map<std::string, std::string> uriPrefix_;
  std::vector<std::string> order_;
  std::set<std::string> taken_;
  unsigned generated_ = 0;
};

} // namespace

const char *canonicalPrefix(std::string_view uri) {
  for (const KnownNamespace &known : kKnown)
    if (uri == known.uri)
      return known.prefix;
  return nullptr;
}

const char *namespaceUri(std::string_view prefix) {
  for (const KnownNamespace &known : kKnown)
    if (*known.prefix && prefix == known.prefix)
      return known.uri;
  return nullptr;
}

NamespaceSurvey surveyNamespaces(const pugi::xml_document &document) {
  // pugixml's own walk, free of recursion however deep the part nests and of a call for every
  // step between nodes: every element of a large part is surveyed.
  struct Surveyor : pugi::xml_tree_walker {
    NamespaceSurvey survey;
    pugi::xml_node root;
    bool for_each(pugi::xml_node &node) override {
      if (node.type() != pugi::node_element)
        return true;
      // Every ancestor of a node below the document is an element.
      survey.depth = std::max(survey.depth, static_cast<unsigned>(depth()) + 1);
      bool naming = false;
      for (pugi::xml_attribute attribute = node.first_attribute();;
           attribute = attribute.next_attribute()) {
        // Past the last attribute the library gives no name, which no attribute has.
        const char *name = attribute.name();
        if (!*name)
          break;
        if (*name == 'x' && isDeclaration(name))
          survey.declaresBelowRoot = survey.declaresBelowRoot || node != root;
        else
          naming = naming || mayNameNamespaces(name);
      }
      if (naming)
        survey.namingValues.push_back(node);
      return true;
    }
  } surveyor;
  surveyor.root = document.document_element();
  pugi::xml_node whole = document;
  whole.traverse(surveyor);
  return std::move(surveyor.survey);
}

void canonicalizeNamespaces(pugi::xml_document &document, const NamespaceSurvey &survey) {
  Canonicalizer().run(document, survey);
}

void UsedPrefixes::note(std::string_view name) {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos)
    return;
  const std::string_view prefix = name.substr(0, colon);
  if (prefix == last_)
    return;
  auto found = prefixes_.find(prefix);
  if (found == prefixes_.end())
    found = prefixes_.emplace(prefix).first;
  last_ = *found;
}

void UsedPrefixes::addElement(const pugi::xml_node &element) {
  note(element.name());
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute())
    note(attribute.name());
}

void UsedPrefixes::addContentOf(pugi::xml_node written, pugi::xml_node except) {
  struct Collect : pugi::xml_tree_walker {
    UsedPrefixes *used;
    bool for_each(pugi::xml_node &node) override {
      used->addElement(node);
      return true;
    }
  } walker;
  walker.used = this;
  for (pugi::xml_node child = written.first_child(); child; child = child.next_sibling()) {
    if (child == except)
      continue;
    addElement(child);
    child.traverse(walker);
  }
}

void UsedPrefixes::declareOn(pugi::xml_node root) const {
  for (const std::string &prefix : prefixes_) {
    const std::string attribute = std::string(kXmlnsPrefix) + ":" + prefix;
    if (prefix != "xml" && prefix != kXmlnsPrefix && namespaceUri(prefix) &&
        !root.attribute(attribute.c_str()))
      root.append_attribute(attribute.c_str()) = namespaceUri(prefix);
  }
}

} // namespace host::word::docx
