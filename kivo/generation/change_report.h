// The change logs: the generator's optional second log of the values it added, removed and
// replaced, and the document process's report of field values that would change, objects
// without a region copy and copies whose object is gone. Lines lead back to the element or the
// source object they are about.
#pragma once

#include "kivo/generation/message_log.h"

class KivoFieldElement;
class KivoObject;

class KivoGenerationChangeLog : public KivoMessageLog {
public:
  using KivoMessageLog::KivoMessageLog;
  ~KivoGenerationChangeLog() override;
};

class KivoChangeReport : public KivoMessageLog {
public:
  using KivoMessageLog::KivoMessageLog;
  ~KivoChangeReport() override;

  // The field's current value and the new one, each written only when it has somewhere to lead;
  // the status of the closing empty line.
  virtual void reportChanged(KivoStatus &status, KivoFieldElement &field,
                             const KivoString &newValue, const KivoObject &object);
  // The element found at the place the object's display text names, or the display text itself;
  // the status of reading the display text.
  virtual void reportAdded(KivoStatus &status, const KivoObject &object);
  virtual void reportDeleted(KivoStatus &status, KivoAbstractKivoElement &element);
};
