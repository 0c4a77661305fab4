// The text of a list of constructor arguments as images and display texts write it: each value's
// name=value form joined by ",". Password values are never written in the clear.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"

// "Password=********" for a password; the value's own image otherwise.
KivoString argumentImage(const KivoAttributeValue &value, int escapeFlag);
KivoString argumentImages(const QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                          int escapeFlag);
