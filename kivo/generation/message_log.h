// KivoMessageLog: the message log of a generation run or a document process, an output document
// with line writers for texts, statuses and elements. It also collects entries about positions
// in the template or the report, marks each position with a "KivoError<n>" bookmark, and at the
// end writes the entries as lines that are hyperlinks to those bookmarks. It is the base of the
// change logs and the link report.
#pragma once

#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/generation/output_document.h"

#include <string>
#include <unordered_map>
#include <vector>

class KivoElement;
class KivoAbstractKivoElement;

class KivoMessageLog : public KivoOutputDocument {
public:
  KivoMessageLog();
  explicit KivoMessageLog(const KivoString &title);
  KivoMessageLog(const KivoMessageLog &other) = default;
  KivoMessageLog &operator=(const KivoMessageLog &other) = default;
  ~KivoMessageLog() override;

  // Each writes one line and an empty line after it; failures of the writes are not reported.
  virtual void logText(const KivoString &text);
  virtual void logStatus(const KivoStatus &status, const KivoString &text);
  // Lines about an element lead to it when the element has an image.
  virtual void logElement(const KivoString &text, KivoElement &element);
  virtual void logAbstractElement(const KivoString &text, KivoAbstractKivoElement &element);
  virtual void logStatusElement(const KivoStatus &status, const KivoString &text,
                                KivoElement &element);
  virtual void logStatusAbstractElement(const KivoStatus &status, const KivoString &text,
                                        KivoAbstractKivoElement &element);
  // Records an entry about the position (in the report when inReport is set, else in the
  // template) and bookmarks the position in the active document as "KivoError<n>". An entry
  // about no place (a negative position) names none and links to the document's start.
  // One mistake of a template costs every record that meets it: an entry whose template place
  // (the position, or for an entry in the report the templatePlace it was copied from), text and
  // status message the log holds already is not added again; that line keeps its first place
  // and says how many records it stands for.
  virtual void addMessage(const KivoStatus &status, const KivoString &text, int position,
                          int inReport, int templatePlace = -1);

  [[nodiscard]] bool hasEntries() const { return entries_.Length() > 0; }
  void clearEntries();
  // Writes each entry as a line whose text after the prefix links to its bookmark in the template
  // or the report (full names), then forgets the entries. An entry about the template links into
  // the report when the report holds its bookmark (the place was copied there), since the
  // template's bookmarks are not saved; the link's screen tip still says which of the two the
  // entry is about. Word stays in the log document.
  void writeToDocument(const KivoString &templateName, const KivoString &reportName);

  // The lines of what a generation changed.
  void logAdded(const char *name);
  void logDeleted(const char *name);
  void logChangedValue(KivoElement &element, const KivoString &oldText, const KivoString &newText);
  void logReplacedLink(KivoStatus &status, KivoElement &element, const KivoString &oldText,
                       const KivoString &newText);
  void logAddedElement(KivoStatus &status, KivoElement &element);
  void logDeletedElement(KivoStatus &status, KivoElement &element);

protected:
  // The prefix every line starts with.
  [[nodiscard]] static KivoString linePrefix();
  // The prefix, a marked colon and the text, with the status part when a status is given.
  [[nodiscard]] static KivoString statusLine(const KivoString &text, const KivoStatus *status);
  // The line, then an empty line.
  void writeLine(const KivoString &line);
  // The line, linked with the kind to the image when the image is not empty; nothing otherwise.
  void writeLinkedLine(const KivoString &line, const KivoString &image, int kind);
  // The line, led to the image when there is one and written plain otherwise; then an empty line.
  void writeLineAbout(const KivoString &line, const KivoString &image);

private:
  void addNumbers();

  QX_TUnboundedSequence<KivoString> entries_;
  // Per entry, the records it stands for; and the entries by template place and message.
  std::vector<std::size_t> records_;
  std::unordered_map<std::string, std::uint32_t> entryOf_;
};

// The status part of a line: the code's text and the message between the status markup bytes.
[[nodiscard]] KivoString statusLinePart(const KivoStatus &status);
// An object link with ".obsolete" after its domain name (before its first ':', when that is not
// the first character); other texts unchanged.
[[nodiscard]] KivoString obsoleteLinkText(const KivoString &text);
// A document's file name, or an element's paragraph number and heading.
[[nodiscard]] KivoString elementDescription(KivoAbstractKivoElement &element);
[[nodiscard]] KivoString elementDescription(KivoElement &element);
// An element's heading as a person reads it: a LINK's object arguments with their values decoded.
[[nodiscard]] KivoString shownHeading(KivoAbstractKivoElement &element);
