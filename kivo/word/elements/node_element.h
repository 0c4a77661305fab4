// KivoNodeElement: the typed handle of the elements that enclose a region (REPEAT, LIMIT, LINK,
// MASTER) and of plain ranges such as the whole document. The generator copies REPEAT regions
// through it; the REPEAT and LIMIT editors create, rewrite and remove their commands with it.
#pragma once

#include "kivo/word/elements/abstract_kivo_element.h"

class KivoNodeElement : public KivoAbstractKivoElement {
public:
  // What the handle holds, by its command.
  enum NodeKind { replicator = 0, stipulator = 1, link = 2, master = 3, other = 4 };

  KivoNodeElement() = default;
  // A copy of another region handle; status 12 for none or for a handle of another class.
  KivoNodeElement(KivoStatus &status, const KivoAbstractKivoElement *handle);
  // A copy of a region body; status 12 for no body or an OPEN or DISPLAY body.
  KivoNodeElement(KivoStatus &status, const KivoWordObject *body);
  KivoNodeElement(const KivoNodeElement &other) = default;
  KivoNodeElement &operator=(const KivoNodeElement &other);
  ~KivoNodeElement() override;

  [[nodiscard]] static KivoClassId classId();
  [[nodiscard]] KivoClassId determineClassId() const override { return classId(); }
  void dumpImage() override;

  [[nodiscard]] KivWordGenericKivoElement *getFirstChild(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getLastChild(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getNextSibling(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getPreviousSibling(KivoStatus &status) const override;
  [[nodiscard]] KivWordGenericKivoElement *getParent(KivoStatus &status) const override;

  [[nodiscard]] KivoString getCommandText(KivoStatus &status) const;
  // The command text when the handle holds a command of that kind, else "".
  [[nodiscard]] KivoString getReplicatorText(KivoStatus &status) const;
  [[nodiscard]] KivoString getStipulatorText(KivoStatus &status) const;
  [[nodiscard]] KivoString getLinkText(KivoStatus &status) const;

  // With replace set, the element's own command becomes the text. Without it a REPEAT or LIMIT
  // is wrapped around the element's plain range, and a LINK re-keys the markers that enclose it.
  void setReplicator(KivoStatus &status, const KivoString &text, int replace);
  void setStipulator(KivoStatus &status, const KivoString &text, int replace);
  void setLink(KivoStatus &status, const KivoString &text, int replace);
  // Takes the command's markers out of the document, leaving its region's text, and empties the
  // handle; status 17 when the handle holds a command of another kind.
  void removeReplicator(KivoStatus &status);
  void removeStipulator(KivoStatus &status);
  void removeLink(KivoStatus &status);
  // Sets the region apart while the generator decides whether it stays; not available yet.
  void conditionallyRemove(KivoStatus &status);
  void conditionallyUnremove(KivoStatus &status);

  // Puts the region on the clipboard through Word's selection: 1 when it was copied.
  int copyRegion(KivoStatus &status);
  // Gives a handle without a body an empty one; the body spans start to end.
  void createBody(int start, int end);
  void hide(KivoStatus &status);
  void unhide(KivoStatus &status);

  [[nodiscard]] int getNodeKind() const { return nodeKind_; }
  [[nodiscard]] bool isNodeKind(int kind) const { return nodeKind_ == kind; }
  [[nodiscard]] bool hasNodeKind(int kind) const { return !isNull() && nodeKind_ == kind; }
  // The bookmark name of a REPEAT, LIMIT or LINK; "" for any other kind or without a body.
  [[nodiscard]] KivoString getBookmarkPrefix(int kind) const;

private:
  [[nodiscard]] KivWordGenericKivoElement *regionBody(KivoStatus &status) const;
  void empty();
  void takeKindFromBody();
  void rewrite(KivoStatus &status, int kind, const KivoString &text, int replace);
  void remove(KivoStatus &status, int kind);

  int nodeKind_ = other;
};
