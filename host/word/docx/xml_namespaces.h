// Namespace handling for the XML parts of a package: every namespace URI gets one canonical
// prefix ("w", "r", "a", ...) whatever prefix the writer of the file chose, so that the reader
// can match names such as "w:p" directly. Declarations move to the root element.
#pragma once

#include <pugixml.hpp>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::word::docx {

// The canonical prefix of a namespace URI ("" for the default namespace of the package parts),
// or nullptr when the URI is not one we know.
const char *canonicalPrefix(std::string_view uri);

// The URI we declare for a canonical prefix, or nullptr.
const char *namespaceUri(std::string_view prefix);

// What one walk over a parsed part finds: how deep its elements nest, whether any element
// below the root declares a namespace, and the elements with attributes whose values name
// prefixes or namespaces. A part that declares its namespaces canonically on the root alone (as
// Word and this engine write) needs nothing more than those values looked at.
struct NamespaceSurvey {
  unsigned depth = 0;
  bool declaresBelowRoot = false;
  std::vector<pugi::xml_node> namingValues;
};
NamespaceSurvey surveyNamespaces(const pugi::xml_document &document);

// Renames every element and attribute of `document` to the canonical prefix of its namespace
// (unknown namespaces keep their prefix unless it is taken) and declares all namespaces on the
// root. Prefix lists inside markup-compatibility attributes are rewritten to match. Namespaces
// of the Strict format become their transitional equivalents; one without an equivalent throws
// UnreadableNamespace. `survey` is the document's own, taken since it was parsed.
void canonicalizeNamespaces(pugi::xml_document &document, const NamespaceSurvey &survey);

class UnreadableNamespace : public std::runtime_error {
public:
  explicit UnreadableNamespace(const std::string &uri) : std::runtime_error(uri) {}
};

// The prefixes that content written into a part uses, gathered from one or more subtrees, so
// that the known namespaces among them can be declared on the part's root: kept content pasted
// from another document may use prefixes this one never declared.
class UsedPrefixes {
public:
  // Notes the prefixes of the descendants of `written`, less the subtree of its child `except`.
  void addContentOf(pugi::xml_node written, pugi::xml_node except = {});
  // Notes the prefixes of `element` itself and its attributes.
  void addElement(const pugi::xml_node &element);
  // Declares on `root`, in the order of their prefixes, the known namespaces noted that it does
  // not declare yet.
  void declareOn(pugi::xml_node root) const;

private:
  void note(std::string_view name);
  std::set<std::string, std::less<>> prefixes_;
  std::string_view last_; // the prefix noted last, which names around it mostly share
};

} // namespace host::word::docx
