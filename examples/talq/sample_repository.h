// The sample repository: a Holmex project of requirements, the people who own them and the
// tests that cover them, written with the store builder into a data folder.
#pragma once

#include <string>

// Writes "<data folder>/Holmex/sample.talq" (replacing it) and answers its path.
std::string writeSampleRepository(const std::string &dataFolder);
