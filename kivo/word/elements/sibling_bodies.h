// The siblings of a DISPLAY or OPEN element, which have no children of their own: the body's
// neighbour at the same level as a new body owned by the caller, or null when there is none.
#pragma once

#include "kivo/foundation/kivo_status.h"

class KivWordGenericKivoElement;

// A body that is not a Word element body gives the wrongClass status and null.
[[nodiscard]] KivWordGenericKivoElement *nextSiblingBody(KivoStatus &status,
                                                         const KivWordGenericKivoElement *body,
                                                         const KivoStatus &wrongClass);
[[nodiscard]] KivWordGenericKivoElement *previousSiblingBody(KivoStatus &status,
                                                             const KivWordGenericKivoElement *body,
                                                             const KivoStatus &wrongClass);
