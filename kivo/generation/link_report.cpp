/*
 * Turns the outcome of a conversion into single lines of the log it derives from. The methods for
 * rewritten items build the text that follows the sign and hand it to a common writer, while
 * skipped values write their line directly. Connectors and links are checked before anything is
 * written, so a failure leaves no partial line and is told through the status. Two further methods
 * write a text as a hypertext link to a document element or a source object.
 */
#include "kivo/generation/link_report.h"

#include "kivo/command/connector.h"
#include "kivo/command/constant_primary.h"
#include "kivo/domain/object_image.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/output_markup.h"

namespace {

// A constant's text, or "<NONE>" for an operand that is no constant with a value.
KivoString argumentText(const Assignment &argument) {
  const GeneralPrimary value = argument.getValue();
  // The null check has to come first, since the type and value are then asked of the operand.
  if (value.getOperand() == nullptr || value.typeId() != ConstantPrimary::classTypeId() ||
      !value.hasValue()) {
    return "<NONE>";
  }
  return value.getValue().getText();
}

} // namespace

KivoLinkReport::~KivoLinkReport() = default;

// The rest must bring its own leading space, because nothing is put between the sign and it.
void KivoLinkReport::writeChanged(const KivoString &rest) {
  KivoString line("changed");
  line += markedSign('+');
  line += rest;
  writeLine(line);
}

void KivoLinkReport::reportConnector(const Connector &command, KivoStatus &status) {
  const KivoAssignments &arguments = command.getArguments();
  if (arguments.Length() == 0) {
    status = KivoStatus(kGenerationUsageError, kMsgNoConstructorArguments);
    return;
  }
  KivoString rest(" Connector ( Name=");
  rest += command.getName();
  // A command Main with the argument File=a.dat gives " Connector ( Name=Main, File=a.dat )".
  for (std::uint32_t i = 0; i < arguments.Length(); ++i) {
    rest += ", ";
    rest += arguments[i].getAttribute().getName();
    rest += '=';
    rest += argumentText(arguments[i]);
  }
  rest += " )";
  writeChanged(rest);
}

// Splits the link text again with the parser the converter uses, so the entry shows what the
// written link really holds.
void KivoLinkReport::reportLink(const KivoString &link, KivoStatus &status) {
  KivoDomain domain;
  KivoClass objectClass;
  QX_TUnboundedSequence<KivoAttributeValue> values;
  KivoString identifier;
  parseObjectImage(link, domain, objectClass, values, identifier, status);
  if (!status.isOk()) {
    return;
  }
  if (values.Length() == 0) {
    status = KivoStatus(kGenerationUsageError, kMsgNoConstructorArguments);
    return;
  }
  KivoString rest(" Link ( Domain=");
  rest += domain.getName();
  rest += ", Class=";
  rest += objectClass.getName();
  // The values stand without their attribute names, in contrast to the entries for connectors.
  for (std::uint32_t i = 0; i < values.Length(); ++i) {
    rest += ", ";
    rest += values[i].getText();
  }
  rest += " )";
  writeChanged(rest);
}

void KivoLinkReport::reportInset(const KivoString &fileName) {
  KivoString rest(" Inset ( Filename = ");
  rest += fileName;
  rest += " )";
  writeChanged(rest);
}

void KivoLinkReport::reportCrossReference(const KivoString &fileName) {
  KivoString rest(" Cross Reference ( Filename = ");
  rest += fileName;
  rest += " )";
  writeChanged(rest);
}

// The kind goes into the line as given: "Link" and "a.dat" end it with " Link filename a.dat".
void KivoLinkReport::reportSkipped(const KivoString &value, const KivoString &kind) {
  KivoString line("skipped");
  line += markedSign('-');
  line += ' ';
  line += kind;
  line += " filename ";
  line += value;
  writeLine(line);
}

// The status stays local, so a failure to write the link does not reach the caller; the line is
// ended in either case.
void KivoLinkReport::writeElementLink(const KivoString &text, const KivoString &image) {
  KivoStatus ignored;
  writeLink(ignored, text, KivoHypertextCommand(KivoHypertextCommand::gotoDocumentElement, image));
  endLine(ignored, 1);
}

void KivoLinkReport::writeObjectLink(const KivoString &text, const KivoString &image) {
  KivoStatus ignored;
  writeLink(ignored, text, KivoHypertextCommand(KivoHypertextCommand::gotoSourceObject, image));
  endLine(ignored, 1);
}
