#include "kivo/domain/argument_images.h"

#include "kivo/foundation/text_utilities.h"

namespace {

bool isPassword(const KivoAttribute &attribute) {
  return toUpper(attribute.getName()) == "PASSWORD";
}

} // namespace

KivoString argumentImage(const KivoAttributeValue &value, int escapeFlag) {
  const KivoAttribute attribute = value.getAttribute();
  if (!isPassword(attribute))
    return value.writeImage(escapeFlag);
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
