// An applier that writes each block it is handed as text lines and can fail on request, so that
// tests see what the builder collected and how it reacts to a failed block.
#pragma once

#include "kivo/domain/ext/domain_extension_builder.h"

#include <string>
#include <vector>

namespace kivo_test {

// Each call is recorded before the failure is applied, so a failed block appears in the lines too.
// For blocks that are not meant to fail the status is left as the caller passed it.
class RecordingApplier : public KivoDomainExtensionApplier {
public:
  // Grows over all calls in the order they arrive. An extension adds one line for itself, then a
  // line for each of its parts, indented by one blank, or by two for the keywords under a source.
  std::vector<std::string> applied;
  // The block with this class name fails with this status.
  std::string failOnClass;
  // Copied over the caller's status, so a test sets it together with failOnClass.
  KivoStatus failure;

  void applySubclassDefinition(KivoStatus &status, const KivoSubclassDefinition &definition,
                               const KivoString &domainName, const KivoString &className) override {
    // Empty fields keep their label: a subclass without a script gives "script=" with nothing
    // behind it.
    std::string line = "subclass " + definition.subclassName.str() + " of " + domainName.str() +
                       " " + className.str() + " criteria=" + definition.criteria.str() +
                       " script=" + definition.scriptName.str() +
                       " args=" + join(definition.scriptArguments) +
                       " remove=" + join(definition.namesToRemove);
    applied.push_back(line);
    // Compares the className argument and not definition.subclassName, so a derived class is made
    // to fail by the class named after "of" in its line.
    if (className.str() == failOnClass)
      status = failure;
  }

  void applyClassExtension(KivoStatus &status, const KivoClassExtension &extension,
                           const KivoString &domainName, const KivoString &className) override {
    applied.push_back("extension " + domainName.str() + " " + className.str());
    // Relationships come first, then script attributes, then keyword sources, whatever their order
    // in the block, because the extension holds them in three separate lists. The list items are
    // themselves pointers, hence the double dereference.
    for (QX_TSingleListIterator it(extension.relationships.items); !it.IsDone(); it.Next()) {
      const KivoRelationshipDefinition &r = **it.CurrentItem();
      // The kind is written as its number. The brackets around the path text make an empty one
      // visible as "[]".
      applied.push_back(" relationship " + std::to_string(r.kind) + " " + r.relationshipName.str() +
                        " " + r.targetClass.str() + " " + r.sourceVariable.str() + " [" +
                        r.pathText.str() + "]");
    }
    for (QX_TSingleListIterator it(extension.scriptAttributes.items); !it.IsDone(); it.Next()) {
      const KivoScriptAttributeDefinition &a = **it.CurrentItem();
      applied.push_back(" script " + a.attributeName.str() + " " + a.command.str() + " " +
                        join(a.argumentVariables));
    }
    for (QX_TSingleListIterator it(extension.keywordSources.items); !it.IsDone(); it.Next()) {
      const KivoKeywordSource &s = **it.CurrentItem();
      applied.push_back(" source " + s.sourceVariable.str());
      // The keywords directly follow the line of their source, which is how a reader of the lines
      // can tell which source they belong to.
      for (QX_TSingleListIterator k(s.keywords.items); !k.IsDone(); k.Next()) {
        const KivoKeywordDefinition &d = **k.CurrentItem();
        // An empty second pair of brackets stands for a keyword without terminator text.
        applied.push_back("  keyword " + d.attributeName.str() + " [" + d.keywordText.str() +
                          "] [" + d.terminatorText.str() + "]");
      }
    }
    if (className.str() == failOnClass)
      status = failure;
  }

private:
  // Puts a comma before each text but the first, so two names give "a,b" and an empty sequence
  // gives an empty string.
  static std::string join(const QX_TUnboundedSequence<KivoString> &texts) {
    std::string joined;
    for (std::uint32_t i = 0; i < texts.Length(); ++i)
      joined += (i ? "," : "") + texts[i].str();
    return joined;
  }
};

} // namespace kivo_test
