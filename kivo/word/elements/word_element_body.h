// KivWordGenericKivoElement: the body behind every element handle. It stands for one command
// region of a template, read from its markers, or for a plain range of text, and walks the
// element tree by reading the markers around it. The handles own and copy it by value.
#pragma once

#include "kivo/foundation/platform/graphic.h"
#include "kivo/word/elements/word_graphic_object.h"
#include "kivo/word/elements/word_object.h"
#include "kivo/word/services/kivo_word_range.h"
#include "kivo/word/services/word_marker.h"

class KivWordGenericKivoElement : public KivoWordObject {
public:
  // Kind 7, both positions -1, graphic state 3, empty texts and picture.
  KivWordGenericKivoElement();
  KivWordGenericKivoElement(const KivWordGenericKivoElement &other);
  // The element between two markers already read, of the document with that id.
  KivWordGenericKivoElement(KivoStatus &status, int documentId, KivoWordMarker start,
                            KivoWordMarker end);
  // The element an image ("<document name>@<start position>") names, read in that document,
  // which is made the active one; the six words are not used.
  KivWordGenericKivoElement(KivoStatus &status, const KivoString &image, int attribute1,
                            int attribute2, int attribute3, int attribute4, int attribute5,
                            int attribute6);
  // Inserts a new command's START marker at the user's selection (a DISPLAY also gets its
  // placeholder value and END marker) and becomes that element.
  KivWordGenericKivoElement(KivoStatus &status, const KivoString &commandText);
  ~KivWordGenericKivoElement() override;

  KivWordGenericKivoElement &operator=(const KivWordGenericKivoElement &other);
  // Copies every field; from itself or from no body, nothing changes.
  void assign(const KivWordGenericKivoElement *other);

  // Kind, label, start, command text and end are equal.
  bool operator==(const KivWordGenericKivoElement &other) const;
  bool operator!=(const KivWordGenericKivoElement &other) const { return !(*this == other); }

  [[nodiscard]] static KivoClassId elementClassId();
  [[nodiscard]] KivoClassId classId() const override;
  // "<name the document is registered under>@<start>"; "" when the document map lacks the id.
  KivoString doWriteImage(KivoStatus &status) override;
  KivoString doImage(KivoStatus &status) override;
  KivoString doParaNumber(KivoStatus &status) override;
  // The command text after its first '='.
  KivoString doHeading(KivoStatus &status) override;
  // Selects the region, markers included. With the flag the insertion point is first put on
  // the START marker (resetting Word's insertion-point state) and the screen is repainted.
  void select(KivoStatus &status, int flag) override;
  void deleteElement(KivoStatus &status) override;
  void reset() override;
  void dumpImage() override;

  [[nodiscard]] int getKind() const { return kind_; }
  [[nodiscard]] int getStartPosition() const { return startPosition_; }
  [[nodiscard]] int getEndPosition() const { return endPosition_; }
  void setStartPosition(int position) { startPosition_ = position; }
  void setEndPosition(int position) { endPosition_ = position; }
  [[nodiscard]] KivoString getCommandText() const { return commandText_; }
  [[nodiscard]] KivoString getElementLabel() const { return label_; }
  // 0 text, 1 picture, 3 not a field or not yet known.
  [[nodiscard]] int getGraphicState() const { return graphicState_; }

  [[nodiscard]] bool isConnector() const { return kind_ == 0; }
  [[nodiscard]] bool isField() const { return kind_ == 1; }
  [[nodiscard]] bool isReplicator() const { return kind_ == 2; }
  [[nodiscard]] bool isMasterSection() const { return kind_ == 3; }
  [[nodiscard]] bool isStipulator() const { return kind_ == 4; }
  [[nodiscard]] bool isLink() const { return kind_ == 5; }
  [[nodiscard]] bool isSelection() const { return kind_ == 6; }
  // An element that holds a region: anything but OPEN and DISPLAY.
  [[nodiscard]] bool isNode() const { return kind_ != 0 && kind_ != 1; }

  // The tree walk. A move that finds nothing resets the body (isNull then holds); a get form
  // leaves this body alone and answers a new body owned by the caller, or null.
  void moveToFirstChild(KivoStatus &status);
  void moveToLastChild(KivoStatus &status);
  void moveToNextSibling(KivoStatus &status);
  void moveToPreviousSibling(KivoStatus &status);
  // The innermost REPEAT, MASTER, LIMIT or LINK around this element; at top level the
  // whole-document element.
  void moveToParent(KivoStatus &status);
  [[nodiscard]] KivWordGenericKivoElement *getFirstChild(KivoStatus &status) const;
  [[nodiscard]] KivWordGenericKivoElement *getLastChild(KivoStatus &status) const;
  [[nodiscard]] KivWordGenericKivoElement *getNextSibling(KivoStatus &status) const;
  [[nodiscard]] KivWordGenericKivoElement *getPreviousSibling(KivoStatus &status) const;
  [[nodiscard]] KivWordGenericKivoElement *getParent(KivoStatus &status) const;

  // Editing the document around and inside the element.
  // New REPEAT markers inside a MASTER pair around this plain range (around one table row when
  // the selection spans table columns); status 16 for an element that is not a plain range.
  void wrapWithReplicator(KivoStatus &status, const KivoString &repeatText);
  // REPEAT markers around the selected row of a one- or two-row table and MASTER markers around
  // the table, whose text carries the table's shape; status 61 for a longer table or a
  // selection across rows.
  void wrapTableWithReplicator(KivoStatus &status, const KivoString &repeatText);
  void wrapWithStipulator(KivoStatus &status, const KivoString &limitText);
  // Writes the text into the comments of both markers; the body keeps its own text.
  void setCommandText(KivoStatus &status, const KivoString &text);
  // On a MASTER: its text becomes the REPEAT text under 'M' (keeping a table-information tail),
  // and the REPEAT inside it takes the text.
  void rewriteMasterAndRepeat(KivoStatus &status, const KivoString &repeatText);
  // The two markers become markers of the kind with the text, and so does the body.
  void rekeyMarkers(KivoStatus &status, int kind, const KivoString &text);
  // Re-keys the comments at end - 2 and at the start; the body stays as it was.
  void rekeyOuterMarkers(KivoStatus &status, int kind, const KivoString &text);
  // Takes the command's markers out, or with withRegion its whole region; the body is reset.
  void removeCommand(KivoStatus &status, int withRegion);
  // Hides or shows the region's text; its marker marks stay hidden.
  void hide(KivoStatus &status);
  void unhide(KivoStatus &status);
  // Becomes the element whose START marker is at the selection, when there is one.
  void refresh(KivoStatus &status);

  // The value of a DISPLAY field.
  [[nodiscard]] bool isTextValue() const;
  [[nodiscard]] bool hasGraphic() const;
  [[nodiscard]] KivoString getValueText() const;
  // Replaces the value by the text in blue (by the clipboard with paste) and finds the END
  // marker again where the new value leaves it.
  void setValueText(KivoStatus &status, const KivoString &text, int paste);
  // The picture the field shows; an empty graphic for a text value.
  [[nodiscard]] KivoGraphic getGraphic(KivoStatus &status);
  // Replaces the value by the placeholder picture at the graphic's size and re-reads the body.
  void insertGraphic(KivoStatus &status, const KivoGraphic &graphic);
  void setGraphicSize(KivoStatus &status, const KivoGraphicSize &size);
  // Replaces the value by the graphic's picture file; answers an empty graphic.
  KivoGraphic setGraphic(KivoStatus &status, const KivoGraphic &graphic);

private:
  // The region, and the paragraph mark after it when it ends its paragraph.
  void selectRegionToHide(KivoStatus &status);
  // A DISPLAY field's value: after its START mark up to its END mark.
  [[nodiscard]] KivoWordRange valueRange(KivoStatus &status) const;
  // The END marker is the first comment after the START marker.
  void findEndAfterValue(KivoStatus &status);
  // Takes the contents of a body made elsewhere (and deletes it); resets for none.
  void takeOver(KivWordGenericKivoElement *found);
  // Reads the value (and picture) between a DISPLAY field's markers.
  void readFieldValue(KivoStatus &status, KivoWordMarker &start, const KivoWordMarker &end);
  // True when the marker position counts as inside this region, past its START marker.
  [[nodiscard]] bool liesAfterStart(int position) const;

  int kind_ = 7;
  KivoString label_;
  int startPosition_ = -1;
  int endPosition_ = -1;
  KivoString commandText_;
  int graphicState_ = 3;
  KivoString valueText_;
  KivoWordGraphicObject graphicObject_;
};

// New bodies for the markers at Word's selection, owned by the caller; null with the status
// telling why. fromStartMarker reads a START marker and finds its END, fromEndMarker the reverse;
// an OPEN marker is both ends.
[[nodiscard]] KivWordGenericKivoElement *fromStartMarker(KivoStatus &status);
[[nodiscard]] KivWordGenericKivoElement *fromEndMarker(KivoStatus &status);
// The command region around the insertion point; status 16 when no command encloses it.
[[nodiscard]] KivWordGenericKivoElement *enclosingAtCursor(KivoStatus &status);
