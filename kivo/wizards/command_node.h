// KivoCommandNode: one command of the Section Wizard's command tree, or the end of a REPEAT or
// LIMIT region, with its readable line and the marker it stands for.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/word/services/marker_record.h"

struct KivoCommandNode {
  KivoString text;
  // The node kinds of section_editor.h.
  int kind = 0;
  // Owned by the marker list; null once the node's command is gone.
  KivoMarker *marker = nullptr;
  // The node's item in the tree view; 0 until the view shows it.
  int treeItem = 0;
  // 1 when the stored form does not decode.
  int error = 0;
  int expanded = 0;
  // Set when a reload found the command gone; the node leaves the list after the update pass.
  int pending = 0;
};
