/*
 * Matches a document's first line against a resource string cut at its "%1", and hands back the
 * rest of that line as the name.
 */
#include "host/app/made_titles.h"

#include "host/com/bstr.h"
#include "host/win32/string_resources.h"

#include <algorithm>

namespace host::app {

namespace {

std::string titleStart(unsigned id) {
  char text[1024] = {};
  if (host::win32::LoadString(host::win32::GetResourceHandle(), id, text, sizeof text) == 0)
    return {};
  const std::string title = text;
  // Without a "%1", find answers npos and the whole text is the start.
  return title.substr(0, title.find("%1"));
}

std::string firstLine(const host::word::Document &model) {
  const std::u16string text =
      model.rawText({0, std::min<host::word::Position>(model.length(), 4096)});
  return host::com::utf8FromUtf16(text.substr(0, text.find(u'\r')));
}

} // namespace

std::optional<std::string> nameInTitle(const host::word::Document &made, unsigned titleId) {
  const std::string start = titleStart(titleId);
  const std::string title = firstLine(made);
  // Every line starts with an empty string, so a title that did not load must be refused first.
  if (start.empty() || !title.starts_with(start))
    return std::nullopt;
  return title.substr(start.size());
}

} // namespace host::app
