// KivoLinkReport: the link converter's record of every OPEN command and object link it rewrote
// and every one it skipped.
#pragma once

#include "kivo/generation/message_log.h"

class Connector;

class KivoLinkReport : public KivoMessageLog {
public:
  using KivoMessageLog::KivoMessageLog;
  ~KivoLinkReport() override;

  // The command's name and arguments; status 62 and no line for a command without arguments.
  void reportConnector(const Connector &command, KivoStatus &status);
  // The link's domain, class and argument values; its split failure, or status 62 for a link
  // without argument values, and no line.
  void reportLink(const KivoString &link, KivoStatus &status);
  void reportInset(const KivoString &fileName);
  void reportCrossReference(const KivoString &fileName);
  // Kind is "Connector" or "Link".
  void reportSkipped(const KivoString &value, const KivoString &kind);
  void writeElementLink(const KivoString &text, const KivoString &image);
  void writeObjectLink(const KivoString &text, const KivoString &image);

private:
  void writeChanged(const KivoString &rest);
};
