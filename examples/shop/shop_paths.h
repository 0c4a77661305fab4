// Where the build tree keeps the Shop sample data, defined in a source that the build tree
// generates: on the compiler's command line or in a header, the clone's place would tie the
// compiler cache entry of the library to it.
#pragma once
extern const char *const SHOP_DEFAULT_DATABASE;
