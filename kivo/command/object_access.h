// The walk of a relationship path at evaluation: from a bound object along superclass and unary
// steps to the object whose attribute a command reads. Every failure is a status; the object
// reached is never the undefined object.
#pragma once

#include "kivo/command/relationship_path.h"
#include "kivo/domain/kivo_object.h"

// Superclass steps keep the object, unary steps go to the related object. A step of another
// kind gives status 40 with the tag; a step that leads to no object, or an undefined start,
// gives status 63. The undefined object on failure.
KivoObject followPath(KivoStatus &status, const KivoObject &start, const KivoRelationshipPath &path,
                      FormTag tag);

// Status 63 naming the end of a path that leads to no object.
KivoStatus noObjectStatus();
