// What evaluation asks of the objects it walks: the object a path leads to, and the value of
// an attribute on it. Every failure is a status; no question is asked of an undefined object.
#pragma once

#include "kivo/command/relationship_path.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_value.h"

// Follows the path from the object: superclass steps keep the object, unary steps go to the
// related object. A step of another kind gives status 40 with the tag; a step that leads to no
// object gives status 63. The undefined object on failure.
KivoObject followPath(KivoStatus &status, const KivoObject &start, const KivoRelationshipPath &path,
                      const char *tag);

// The attribute's value on the object (the value part of the domain's answer), with the
// domain's status; status 63 for the undefined object.
KivoValue attributeValueOf(KivoStatus &status, const KivoObject &object,
                           const KivoAttribute &attribute);
// The picture the attribute gives for the specification of where and how to write it.
KivoValue graphicValueOf(KivoStatus &status, const KivoObject &object,
                         const KivoAttribute &attribute, const KivoGraphic &specification);

// The text image of the object: domain, ':', class, ':', its constructor arguments as
// name=value items joined by ',' (texts escaped with the flag); "Undefined" for no object.
KivoString objectImage(KivoStatus &status, const KivoObject &object, int escapeFlag);

// Status 63 naming the end of a path that leads to no object.
KivoStatus noObjectStatus();
