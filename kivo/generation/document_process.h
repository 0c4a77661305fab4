// The document process: evaluates the commands of a document in place and reports what its
// content no longer matches, without changing it. It walks the element tree from a start element
// (children from the last one backward), evaluates DISPLAY, REPEAT and LIMIT commands in the
// link context, and records in a change report the fields whose value would now read otherwise
// ("changed"), the objects of a REPEAT without a region copy ("added") and the copies whose object
// the REPEAT no longer yields ("deleted"). Problems go to a message log and the progress window;
// the walk goes on after each of them.
//
// Decisions where the behaviour had to be chosen:
// - The document is left as it was found on every path: the table regions turned into tables for
//   the walk are turned back and their "SelectionEnd" bookmark removed whatever the status or a
//   cancel, and the document is unlocked and the selection put back.
// - No region copy is made for an added object, so nothing is put on the user's clipboard and no
//   link is written for it: the object gets its "added" line and progress message, no error.
// - A field's new value is compared in the form the generator writes it (the value's display
//   text), so an unchanged report gives no line; its "changed" entry leads to the object the
//   field's source is bound to, so that the entry shows the new value too.
// - The context of the start element is rebuilt at the end of its region (at a field, at the
//   field), not at the user's selection, so that the OPEN commands of a document checked whole
//   bind wherever the selection stands.
// - A REPEAT that finds nothing related yields no objects, as it does for the generator, and an
//   OMIT whose own region holds no REPEAT names the REPEAT that follows it, as templates write
//   it.
#pragma once

#include "kivo/command/replicator.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/generation/change_report.h"
#include "kivo/generation/link_context.h"

#include <memory>

class Field;
class KivoElement;
class KivoFieldElement;
class KivoGenDoc;
class KivoNodeElement;
class KivoProgress;

class KivoProcessCore {
public:
  KivoProcessCore(const KivoProcessCore &) = delete;
  KivoProcessCore &operator=(const KivoProcessCore &) = delete;
  virtual ~KivoProcessCore();

  // What the walks found; the document process reports some of them.
  virtual void replicatorEvaluated(KivoElement &element, KivoNodeElement &repeat,
                                   const Replicator &command) = 0;
  // An object of a REPEAT without a copy; the copy's node element stays empty.
  virtual void objectAdded(const KivoObject &object, KivoNodeElement &repeat,
                           KivoNodeElement &copy) = 0;
  virtual void objectLinked(const KivoObject &object, KivoNodeElement &copy) = 0;
  virtual void copyDeleted(KivoElement &element, KivoNodeElement &link) = 0;
  virtual void objectKept(KivoNodeElement &link) = 0;
  virtual void evaluateTextField(const Field &field, KivoFieldElement &element) = 0;
  virtual void evaluateGraphicField(const Field &field, KivoFieldElement &element) = 0;
  virtual void limitEntered(const KivoObject &object, KivoNodeElement &limit) = 0;
  virtual void limitSkipped(KivoNodeElement &limit) = 0;
  virtual void copiesWalkStarting(KivoNodeElement &repeat) = 0;

  // Runs the process from the start element; the status says only whether the start element
  // could be processed (its kind, its context). The progress window is the caller's.
  KivoStatus run(KivoStatus &status, KivoElement &start, KivoProgress *progress);
  // True after a cancel, and after a failure to step through the element tree.
  [[nodiscard]] bool wasCancelled() const { return cancelled_ != 0; }
  [[nodiscard]] bool hasMessages() const;
  void showMessages(KivoStatus &status);
  [[nodiscard]] KivoMessageLog &getMessageLog() { return *log_; }

protected:
  // The document is the caller's; it must outlive the process. The message log gets the title.
  KivoProcessCore(KivoGenDoc *document, const KivoString &logTitle);

  KivoStatus runPhases(KivoElement &start, KivoProgress *progress);
  // The node element of the start element, walked between the table conversions.
  void processStartRegion(KivoElement &start);
  void processElement(KivoElement &element);
  void evaluateField(KivoFieldElement &field);
  // The REPEAT's copies (the LINK elements before it) against its objects, then each copy
  // walked with its object bound.
  void evaluateReplicator(KivoElement &element);
  void evaluateStipulator(KivoElement &element, KivoNodeElement &limit);
  // Latched: once cancelled, always cancelled.
  bool isCancelled();
  // The text (with the element's paragraph number and heading) to the progress window, cut to
  // 127 characters.
  void logProgress(const KivoString &text, KivoAbstractKivoElement *element = nullptr);
  void progressMessage(KivoMessageId id, const KivoString &more = KivoString(),
                       KivoAbstractKivoElement *element = nullptr);
  // The progress message, then the cancel poll.
  bool checkpoint(KivoMessageId id);
  // A failure to the progress window and the message log; the status is reset to OK.
  void logError(KivoStatus &status, const KivoString &text,
                KivoAbstractKivoElement *element = nullptr);
  void logError(KivoStatus &status, KivoMessageId id, KivoAbstractKivoElement *element = nullptr);
  void logWarning(const KivoString &text, KivoAbstractKivoElement &element);

  KivoGenDoc *document_;
  std::unique_ptr<KivoMessageLog> log_;
  KivoStatus status_;
  KivoStatus documentStatus_;
  KivoLinkContext context_;
  int cancelled_ = 0;
  KivoProgress *progress_ = nullptr;

private:
  // The messages of a REPEAT's failures; namesSource adds the REPEAT's source and first
  // relationship to the evaluation's.
  struct RepeatFailures {
    KivoMessageId unreadable;
    KivoMessageId notDecoded;
    KivoMessageId notEvaluated;
    bool namesSource;
  };
  // Decodes and evaluates the REPEAT text read with the status; each failure is logged against
  // the element. False after a failure.
  bool evaluateRepeat(KivoStatus &read, const KivoString &text, const RepeatFailures &failures,
                      KivoAbstractKivoElement &element, Replicator &command,
                      QX_TUnboundedSequence<KivoObject> &objects);
  // The object a LINK copy names; an unreadable text is logged and names none.
  KivoObject copyObject(KivoElement &copy, KivoNodeElement &link);
  // A LIMIT of the OMIT or OTHERWISE form: walked by whether its named REPEAT yields objects.
  void evaluateNamedLimit(KivoElement &element, KivoNodeElement &limit, bool omit,
                          const KivoString &name);
  // The second walk: each LINK copy before the REPEAT with its own object bound.
  void walkCopies(KivoElement &repeatElement, const Replicator &command,
                  const KivoString &openText);
};

class KivoDocumentProcess : public KivoProcessCore {
public:
  explicit KivoDocumentProcess(KivoGenDoc *document);
  ~KivoDocumentProcess() override;

  void replicatorEvaluated(KivoElement &element, KivoNodeElement &repeat,
                           const Replicator &command) override;
  void objectAdded(const KivoObject &object, KivoNodeElement &repeat,
                   KivoNodeElement &copy) override;
  void objectLinked(const KivoObject &object, KivoNodeElement &copy) override;
  void copyDeleted(KivoElement &element, KivoNodeElement &link) override;
  void objectKept(KivoNodeElement &link) override;
  // Reports the field when the value it would show now differs from the one it shows.
  void evaluateTextField(const Field &field, KivoFieldElement &element) override;
  void evaluateGraphicField(const Field &field, KivoFieldElement &element) override;
  void limitEntered(const KivoObject &object, KivoNodeElement &limit) override;
  void limitSkipped(KivoNodeElement &limit) override;
  void copiesWalkStarting(KivoNodeElement &repeat) override;

  [[nodiscard]] bool hasChangeReport() const { return !changeReport_.isEmpty(); }
  void showChangeReport(KivoStatus &status) { changeReport_.show(status); }
  [[nodiscard]] KivoChangeReport &getChangeReport() { return changeReport_; }

private:
  KivoChangeReport changeReport_;
};
