/*
 * Makes an object in stages: the arguments are checked against the criteria, the domain builds the
 * object, and the script, if one is named, runs with values read back from that object. A failure
 * before the script runs returns an empty object with the error in status.
 */
#include "kivo/domain/ext/script_constructor.h"

#include "kivo/domain/ext/constructor_script.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/platform/command_runner.h"

#include <iostream>
#include <vector>

KivoScriptConstructor::KivoScriptConstructor(
    const KivoString &scriptName, const QX_TUnboundedSequence<KivoAttribute> &argumentAttributes,
    const KivoString &criteria)
    : criteria(criteria), scriptName(scriptName), argumentAttributes(argumentAttributes) {}

KivoObject
KivoScriptConstructor::construct(KivoStatus &status, const KivoClass &objectClass,
                                 const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                 int mode) {
  // Checking the arguments before makeObject means that a refused one leaves no object made and no
  // script run.
  for (std::uint32_t i = 0; i < arguments.Length(); ++i) {
    const KivoString text = arguments[i].getText();
    if (!criteriaAdmits(criteria, text)) {
      status = KivoStatus(62, kMsgCriteriaNotMet, text, criteria);
      std::cerr << status.getMessage() << std::endl;
      return KivoObject();
    }
  }
  KivoObject object = objectClass.getDomain().makeObject(objectClass, arguments, status, mode);
  if (!status.isOk())
    return KivoObject();
  if (scriptName.isEmpty())
    return object;
  std::vector<KivoString> values;
  for (std::uint32_t i = 0; i < argumentAttributes.Length(); ++i) {
    KivoAttributeValue value = object.getAttributeValue(argumentAttributes[i], status);
    if (!status.isOk())
      return KivoObject();
    values.push_back(value.getText());
  }
  const KivoString command = constructorScriptCommand(scriptName, values);
  // The object exists by now, so a failing script is reported in status and on the error stream,
  // but the object is still returned.
  runSystemCommand(command, status);
  if (!status.isOk())
    std::cerr << "Error in executing " << command << std::endl;
  return object;
}
