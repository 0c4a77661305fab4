// The documents the add-in makes (logs, change reports, link reports) name the document they
// belong to on their first line, after a title of the resource library: "Messages of the
// generation of /work/people.docx". Read by the end of a command, which saves them beside that
// document, and by the studio, which follows a log's template errors to that template.
#pragma once

#include "host/word/model/document.h"

#include <optional>
#include <string>

namespace host::app {

// The title of a generation's log.
inline constexpr unsigned kGenerationLogTitle = 40033;

// The name the first line of the document gives after the title of that string id; none when
// the first line is no such title.
[[nodiscard]] std::optional<std::string> nameInTitle(const host::word::Document &made,
                                                     unsigned titleId);

} // namespace host::app
