// The folders and programs of the build tree that the tests name. Their values are the clone's
// absolute paths, defined in a source that the build tree generates: written here or onto the
// compiler's command line, they would make the compiler cache entry of every source naming one
// depend on where the clone is, and a fresh clone compile them all again.
#pragma once
extern const char *const KIVO_SOURCE_DIR;
extern const char *const KIVO_BINARY_DIR;
extern const char *const KIVO_TEST_LIBRARIES;
extern const char *const KIVO_BUILD_HOME_DOMAINS;
extern const char *const KIVO_SHOP_DATA;
extern const char *const KIVO_TALQ_SERVER;
extern const char *const KIVO_VERSIONED_OLD;
extern const char *const KIVO_VERSIONED_NEW;
extern const char *const KIVO_VERSION_SERVER;
extern const char *const KIVO_XML_GENERATOR;
extern const char *const COM_TEST_SERVER;
