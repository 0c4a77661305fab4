/*
 * Turns the elements below a root into indented text lines by following first-child and
 * next-sibling handles, so that a test can compare a whole tree with a list of strings. Each line
 * opens with the kind found by asking the handle one type question after another.
 */
#include "kivo/word/elements/element_tree.h"

#include <gtest/gtest.h>

#include <functional>

namespace kivo_test {

std::string kindOf(const KivoElement &element) {
  KivoStatus status;
  if (element.isConnectorElement()) {
    return "OPEN";
  }
  if (element.isFieldElement()) {
    return "DISPLAY";
  }
  if (element.isReplicator(status)) {
    return "REPEAT";
  }
  if (element.isStipulator(status)) {
    return "LIMIT";
  }
  if (element.isLink(status)) {
    return "LINK";
  }
  // RANGE is the answer when no question is met with yes.
  return element.isMasterSection(status) ? "MASTER" : "RANGE";
}

std::vector<std::string> elementTree(const KivoElement &root) {
  std::vector<std::string> lines;
  const std::function<void(const KivoElement &, const std::string &)> walk =
      [&](const KivoElement &parent, const std::string &indent) {
        KivoStatus status;
        KivoElement child;
        parent.getFirstChild(status, child);
        // A failing call ends this level as a null child does; the check after the loop then
        // reports it, and the lines gathered so far are kept.
        while (status.isOk() && !child.isNull()) {
          lines.push_back(indent + kindOf(child) + " " + child.getCommandText(status).str());
          walk(child, indent + "  ");
          // The sibling overwrites the handle it is asked from, so the children have to be walked
          // before this step.
          child.getNextSibling(status, child);
        }
        EXPECT_TRUE(status.isOk()) << status.getMessage();
      };
  walk(root, "");
  return lines;
}

} // namespace kivo_test
