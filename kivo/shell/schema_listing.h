// The schema of the loaded domains as a person reads it: the host program's `kivo schema`
// lists the domains, a domain's classes, or a class's constructor arguments, attributes and
// relationships, as the loaded domain model holds them.
#pragma once

extern "C" {
// What `ListSchema` answers.
enum KivoSchemaListed : short {
  kSchemaListed = 0,
  kSchemaNoSuchDomain = 1,
  kSchemaNoSuchClass = 2,
};

// Writes the listing through `write`, a line at a time with its line end: every domain when the
// domain is null, the domain's classes when the class is null, else the class. Names are found
// as templates find them: by name, alias or aka ("Unix" is "FileSys"). A name that is not found
// is told through `tell` as a generation tells it: the names closest to it and the listing that
// holds them.
short ListSchema(const char *domain, const char *className,
                 void (*write)(void *context, const char *line),
                 void (*tell)(void *context, const char *reason), void *context);
}
