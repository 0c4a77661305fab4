// Finds the resource library "kivo.rsc" (in the home folder's "domains" folder, else in the
// resource folder or the current folder) and makes it the source of every later text, message
// and dialog layout. Until then only the module's own strings resolve.
#pragma once

// 1 when the library is the resource source, 0 after message 101 naming the path tried last.
// Loads the library once per process; later calls answer 1 at once.
int loadResourceLibrary();
