// The look of an inline picture carried across a copy: read from the selection's first picture
// into a graphic, and applied from the graphic to the picture that replaces it. The generator
// and the graphic element use them.
#pragma once

#include "kivo/foundation/platform/graphic.h"

// Records the border flag (-1 when border is nonzero), the picture's width and height, and with
// withCrops or withCropsToo its four crops; the scales stay 0.
void readPictureFormat(KivoGraphic &graphic, int withCrops, int border, int withCropsToo);
// With the graphic's flag 1 the recorded size and crops go to the selection's first picture at
// its own proportion; a recorded border is switched on.
void applyPictureFormat(const KivoGraphic &graphic);
