/*
 * Writes constructor arguments as comma-separated name=value text, with the value of an attribute
 * named PASSWORD, in whatever case, replaced by a mask.
 */
#include "kivo/domain/argument_images.h"

#include "kivo/foundation/text_utilities.h"

namespace {

bool isPassword(const KivoAttribute &attribute) {
  static const KivoString password("PASSWORD");
  return equalsIgnoringCase(attribute.getName(), password);
}

} // namespace

KivoString argumentImage(const KivoAttributeValue &value, int escapeFlag) {
  const KivoAttribute &attribute = value.attributeOrUndefined();
  if (!isPassword(attribute))
    return value.writeImage(escapeFlag);
  // The mask has a fixed length, so it does not give away how long the password is.
  return attribute.getName().str() + "=********";
}

KivoString argumentImages(const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                          int escapeFlag) {
  KivoString images;
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (index > 0)
      images += ',';
    images += std::string_view(argumentImage(arguments[index], escapeFlag));
  }
  return images;
}
