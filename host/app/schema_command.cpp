#include "host/app/schema_command.h"

#include "host/app/word_host.h"

#include <exception>
#include <ostream>
#include <string>

namespace host::app {

namespace {

// The add-in's listing export: domain and class may be null; it answers 0 when it listed,
// 1 for an unknown domain, 2 for an unknown class, which it tells.
using ListSchema = short (*)(const char *domain, const char *className,
                             void (*write)(void *context, const char *line),
                             void (*tell)(void *context, const char *reason), void *context);

struct Listing {
  std::ostream &out;
  std::string unknownName;
};

void writeLine(void *context, const char *line) { static_cast<Listing *>(context)->out << line; }

void tellUnknownName(void *context, const char *reason) {
  static_cast<Listing *>(context)->unknownName = reason;
}

} // namespace

int runSchema(PersonStreams &person, const CommandLine &line) {
  WordHost host(person, line);
  if (!host.start()) {
    host.finish();
    return 1;
  }
  const char *domain = line.operands.empty() ? nullptr : line.operands[0].c_str();
  const char *className = line.operands.size() < 2 ? nullptr : line.operands[1].c_str();
  auto list = reinterpret_cast<ListSchema>(host.library().entry("ListSchema"));
  short answer = 0;
  Listing listing{person.out(), {}};
  if (list == nullptr)
    host.fail("the add-in library lists no schema");
  else
    try {
      answer = list(domain, className, writeLine, tellUnknownName, &listing);
    } catch (const std::exception &error) {
      // A domain that cannot load its schema, such as a repository whose file is missing.
      host.fail(std::string("the domain ") + domain + " cannot be listed: " + error.what());
      answer = -1;
    }
  if (!listing.unknownName.empty())
    host.fail(listing.unknownName);
  const bool finished = host.finish();
  return list != nullptr && answer == 0 && finished ? 0 : 1;
}

} // namespace host::app
