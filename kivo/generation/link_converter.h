// The link converter: when the data behind a document moves, rewrites the object links the
// document keeps. In the text of every OPEN marker and every LINK marker (both comments of a
// LINK region) the STRING and FILENAME argument values that begin with an old prefix get the new
// prefix instead. The pairs come from the dialog (one pair) or from two prefix files. Failures go
// to a change log, the conversions (when asked) to a link report, progress to the progress
// window.
//
// Decisions where the behaviour had to be chosen:
// - The old prefix matches ignoring letter case, but the rest of the value keeps its own case
//   and the value keeps its type (a FILENAME stays a FILENAME), so converted paths still name
//   their files on a file system where case counts. File names are compared in their absolute
//   form, as the document's folder resolves them.
// - A converted link is written as the generator writes links (file names as they stand), and
//   one longer than 255 characters is reported and left as it was, never cut.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/generation/link_report.h"
#include "kivo/generation/message_log.h"
#include "kivo/generation/prefix_list.h"
#include "kivo/word/elements/gen_doc.h"

class KivoProgress;

class KivoLinkConverter {
public:
  // Images longer than this are not written.
  static constexpr int kMaximumLinkLength = 255;

  explicit KivoLinkConverter(const KivoGenDoc &document);
  KivoLinkConverter(const KivoLinkConverter &) = delete;
  KivoLinkConverter &operator=(const KivoLinkConverter &) = delete;
  virtual ~KivoLinkConverter();

  // One pair of prefixes. The progress window is the caller's; with reportLinks set every
  // conversion and every value left alone goes to the link report.
  void convert(KivoProgress *progress, const KivoString &oldPrefix, const KivoString &newPrefix,
               int reportLinks, KivoStatus &status);
  // The pairs of two prefix files, matched by line; the status says whether the files could be
  // used.
  void remap(KivoProgress *progress, const KivoString &oldFile, const KivoString &newFile,
             int reportLinks, KivoStatus &status);

  [[nodiscard]] bool hasChangeLog() const { return !changeLog_.isEmpty(); }
  KivoStatus showChangeLog();
  [[nodiscard]] bool hasLinkReport() const { return !linkReport_.isEmpty(); }
  KivoStatus showLinkReport();
  [[nodiscard]] bool wasCancelled() const { return cancelled_ != 0; }
  [[nodiscard]] KivoMessageLog &getChangeLog() { return changeLog_; }
  [[nodiscard]] KivoLinkReport &getLinkReport() { return linkReport_; }

  // The new text of an OPEN or LINK marker; "" when nothing is to be rewritten.
  KivoString convertConnectors(const KivoString &text, const KivoPrefixList &oldPrefixes,
                               const KivoPrefixList &newPrefixes);
  KivoString convertLinks(const KivoString &text, const KivoPrefixList &oldPrefixes,
                          const KivoPrefixList &newPrefixes);

private:
  void runConversion(const KivoPrefixList &oldPrefixes, const KivoPrefixList &newPrefixes);
  void convertDocument(const KivoPrefixList &oldPrefixes, const KivoPrefixList &newPrefixes);
  // Rewrites the comment at each position; a failure is logged with the message and the old
  // text.
  void rewriteComments(const std::vector<int> &positions, const KivoString &oldText,
                       const KivoString &newText, KivoMessageId failure);
  bool isCancelled();
  // The text to the progress window, cut to 64 characters.
  void logProgress(const KivoString &text);
  void logProgress(KivoMessageId id);
  void reportProgress(const KivoString &text);
  // A line of the change log and, when asked, of the log stream.
  void logFailure(const KivoStatus &status, const KivoString &text, bool toStream = true);

  KivoGenDoc document_;
  KivoMessageLog changeLog_;
  KivoProgress *progress_ = nullptr;
  int cancelled_ = 0;
  int reportLinks_ = 0;
  KivoLinkReport linkReport_;
  int progressPosition_ = 0;
};
