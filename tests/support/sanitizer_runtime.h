// Whether the program runs under AddressSanitizer. The tests' own sources are built alike in
// every tree, so they ask the running program rather than their compiler.
#pragma once

bool underAddressSanitizer();
