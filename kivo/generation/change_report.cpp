/*
 * Reports what a generation changed as signed lines with links: the old and new value of a field,
 * an added object, a deleted element. Each report composes its text, passes it to writeLinkedLine
 * with the image or place the link is to follow, and finishes with endLine.
 */
#include "kivo/generation/change_report.h"

#include "kivo/domain/kivo_object.h"
#include "kivo/generation/output_markup.h"
#include "kivo/word/elements/field_element.h"
#include "kivo/word/elements/kivo_element.h"

KivoGenerationChangeLog::~KivoGenerationChangeLog() = default;

KivoChangeReport::~KivoChangeReport() = default;

void KivoChangeReport::reportChanged(KivoStatus &status, KivoFieldElement &field,
                                     const KivoString &newValue, const KivoObject &object) {
  KivoStatus imageStatus;
  KivoString removed("changed");
  removed += markedSign('-');
  removed += field.getValueText();
  writeLinkedLine(removed, field.doWriteImage(imageStatus),
                  KivoHypertextCommand::gotoDocumentElement);
  KivoString added = markedSign('+');
  added += newValue;
  // The undefined object's image names no object to lead to.
  KivoStatus objectStatus;
  const KivoString objectImage = object.writeImage(objectStatus);
  writeLinkedLine(added, objectStatus.isOk() ? objectImage : KivoString(),
                  KivoHypertextCommand::gotoSourceObject);
  endLine(status, 1);
}

void KivoChangeReport::reportAdded(KivoStatus &status, const KivoObject &object) {
  // The caller's status holds the outcome of this call alone, as the later steps use their own. An
  // empty place skips the line, but endLine still runs.
  const KivoString place = object.getDisplayText(status);
  if (!place.isEmpty()) {
    KivoStatus elementStatus;
    KivoElement element(elementStatus, place);
    KivoString line("added");
    line += markedSign('+');
    // When no element comes of the place, the place text itself is shown instead of a description.
    line += element.isNull() ? place : elementDescription(element);
    writeLinkedLine(line, place, KivoHypertextCommand::gotoSourceObject);
  }
  KivoStatus ignored;
  endLine(ignored, 1);
}

void KivoChangeReport::reportDeleted(KivoStatus &status, KivoAbstractKivoElement &element) {
  KivoStatus imageStatus;
  KivoString line("deleted");
  line += markedSign('-');
  line += elementDescription(element);
  writeLinkedLine(line, element.doWriteImage(imageStatus),
                  KivoHypertextCommand::gotoDocumentElement);
  endLine(status, 1);
  // The caller gets an ok status whatever endLine reported, unlike in reportChanged, which passes
  // that outcome on.
  status = okStatus();
}
