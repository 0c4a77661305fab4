// `kivo schema [DOMAIN [CLASS]]`: what a template can name, read from the domains the add-in
// loaded at its start-up: the domains, a domain's classes, or a class's constructor arguments,
// attributes (with their types) and relationships (with their target classes).
#pragma once

#include "host/app/command_line.h"
#include "host/app/person_streams.h"

namespace host::app {

// 0 when listed; 1, with a one-line reason, when the domain or class does not exist or the
// add-in cannot start.
int runSchema(PersonStreams &person, const CommandLine &line);

} // namespace host::app
