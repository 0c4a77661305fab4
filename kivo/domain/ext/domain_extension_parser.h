// The parser of the domain extension file: it checks the file against the language's grammar
// and calls the actions at each construct as soon as the construct's tokens have been read.
#pragma once

#include "kivo/domain/ext/domain_extension_actions.h"
#include "kivo/domain/ext/domain_extension_scanner.h"

#include <iosfwd>

// Parses the whole input; false after a syntax error, which stops the parse at the offending
// token after it has been written to the error stream and reported to the actions.
bool parseDomainExtension(KivoDomainExtensionScanner &scanner, KivoDomainExtensionActions &actions,
                          std::ostream &errors);
