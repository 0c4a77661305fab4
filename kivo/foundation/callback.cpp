/*
 * Holds the one shared do-nothing callback, built on first use.
 */
#include "kivo/foundation/callback.h"

KivoCallback &KivoCallback::nullCallback() {
  static KivoCallback instance;
  return instance;
}
