// Object images: the one-line text form (domain:class:arguments, or domain:class:identifier for
// classes with the image flag) in which links, stored commands and the generator's tables keep
// objects. Writing is KivoObject::writeImage, reading the KivoObject constructor from a text.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_object.h"

#include <cstdint>

// Splits an image into its parts without making the object; the argument values replace the
// contents of `arguments`.
void parseObjectImage(const KivoString &image, KivoDomain &domain, KivoClass &objectClass,
                      QX_TUnboundedSequence<KivoAttributeValue> &arguments, KivoString &identifier,
                      KivoStatus &status);
// The image of an object given by its parts; file names among the arguments are made relative
// to the current document's folder, in place.
KivoString makeObjectImage(const KivoDomain &domain, const KivoClass &objectClass,
                           QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                           const KivoString &identifier);
// The hash of the object's image: objects key the generator's tables by it.
std::uint32_t hashObject(const KivoObject &object);
