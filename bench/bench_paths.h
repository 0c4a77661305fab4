// The folders of the checkout and the build tree that the benchmarks read, defined in a source
// that the build tree generates: on the compiler's command line or in a header, the clone's place
// would tie the compiler cache entry of every benchmark to it.
#pragma once
extern const char *const KIVO_SOURCE_DIR;
extern const char *const KIVO_BINARY_DIR;
