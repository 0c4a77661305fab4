// The generator a run constructs: the core's passes, with the link records of the REPEATs being
// expanded, the change log and the region marks of the regeneration mode.
#pragma once

#include "kivo/generation/generator.h"

class KivoDocumentGenerator : public KivoGeneratorCore {
public:
  KivoDocumentGenerator(const KivoGenDoc &document, int changeLogOn, int optionWord1,
                        int optionWord2, int upgradeTitle);
  ~KivoDocumentGenerator() override;

  void beginLinkRecord(KivoMarker *insertionPoint, KivoMarker *repeatMarker,
                       const Replicator &repeat) override;
  void endLinkRecord() override;
  bool addElement(const KivoObject &object, KivoMarker *master, KivoMarker *repeat,
                  KivoMarker *&link) override;
  void logAddedObject(const KivoObject &object, int unused) override;
  void markRegionPair(KivoMarker *start, KivoMarker *end) override;
  void logDeletedLink(const KivoString &text, int unused) override;
  void setInsertionPoint(KivoMarker *marker) override;
  // DISPLAY values are written by the report's second pass.
  void writeField(KivoMarker *display, const ::Field &command, int start, int end) override;

private:
  KivoLinkRecord current_;
  int optionWord2_;
  QX_TUnboundedStack<KivoLinkRecord> records_;
};
