#include "host/app/studio_links.h"

#include "host/app/made_titles.h"
#include "host/com/bstr.h"
#include "host/word/interfaces/error_bookmarks.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace host::app {

namespace fs = std::filesystem;
using host::com::utf16FromUtf8;
using host::studio::PageRequest;
using host::word::kErrorBookmarkPrefix;
using host::word::automation::OpenDocument;

namespace {

bool isErrorPlace(const std::u16string &place) {
  constexpr std::size_t kLongest = 9;
  const std::size_t prefix = kErrorBookmarkPrefix.size();
  const std::size_t digits = place.size() - std::min(place.size(), prefix);
  return digits > 0 && digits <= kLongest &&
         std::equal(kErrorBookmarkPrefix.begin(), kErrorBookmarkPrefix.end(), place.begin()) &&
         place.find_first_not_of(u"0123456789", prefix) == std::u16string::npos;
}

host::word::Position errorPosition(const std::u16string &place) {
  return std::stol(std::string(place.begin() + kErrorBookmarkPrefix.size(), place.end()));
}

bool isCopiedPlace(const host::word::Document &model, const std::u16string &place) {
  const auto *bookmark = model.bookmark(place);
  return bookmark != nullptr && isErrorPlace(place) &&
         model.bookmarkRange(*bookmark).start != errorPosition(place);
}

// The place is the bookmark's; a template's error bookmarks are not saved with it, so in a
// template opened again the place is the position its name ends with. A bookmark that marks
// a position, as an error's does, puts the insertion point there.
void selectPlace(OpenDocument &document, const std::u16string &place) {
  const auto &model = document.model();
  host::word::TextRange range{0, 0};
  if (const auto *bookmark = model.bookmark(place))
    range = model.bookmarkRange(*bookmark);
  else if (isErrorPlace(place))
    range.start = range.end = std::min(errorPosition(place), model.length() - 1);
  else
    return;
  document.selection().setRange(range.start, range.end);
}

} // namespace

StudioLinks::StudioLinks(WordHost &host, const host::studio::StudioPlaces &places)
    : host_(host), places_(places) {}

StudioLinks::RunWatch StudioLinks::watchRun(const PageRequest &request) {
  RunWatch watch;
  const auto &engine = host_.engine();
  if (request.kind != "menu" || engine.active() == nullptr)
    return watch;
  watch.templateName = engine.active()->model().fullName;
  for (const auto &document : engine.documents())
    watch.before.push_back(document.get());
  return watch;
}

void StudioLinks::noteRunDocuments(const RunWatch &watch) {
  if (watch.templateName.empty())
    return;
  for (const auto &document : host_.engine().documents())
    if (std::find(watch.before.begin(), watch.before.end(), document.get()) == watch.before.end())
      madeFrom_.emplace_back(document, watch.templateName);
}

// The template of the run that made the document; empty when no run the studio saw made it.
std::string StudioLinks::templateOfRun(const std::shared_ptr<OpenDocument> &document) const {
  for (const auto &[made, templateName] : madeFrom_)
    if (made.lock() == document)
      return templateName;
  return {};
}

// The template of the run that made the document, or the one a log opened from its file names
// in its title; empty when neither.
std::string StudioLinks::templateOf(const std::shared_ptr<OpenDocument> &document) const {
  std::string made = templateOfRun(document);
  if (made.empty() && document != nullptr)
    made = nameInTitle(document->model(), kGenerationLogTitle).value_or("");
  return made;
}

// A hyperlink to a place in a document shows that document with the place selected, opening
// it when it is not open. A line of a run's log leads to the document its error was found in,
// as the line's screen tip says: a template's place that the run copied into the report is
// linked there, so that any program finds it, yet the run's template is shown at that place.
// A log written before its links said so tells a copy by its bookmark instead. A log opened from
// its file leads to the template its title names.
std::string StudioLinks::follow(const host::studio::PageLink &link) {
  std::string address = link.address;
  const std::u16string place = utf16FromUtf8(link.subAddress);
  const std::string templateName = templateOf(host_.engine().active());
  if (link.screenTip == host::word::kTemplatePlaceTip && !templateName.empty())
    address = templateName;
  std::shared_ptr<OpenDocument> shown = openNamed(address);
  if (shown != nullptr && link.screenTip.empty() && !templateName.empty() &&
      isCopiedPlace(shown->model(), place))
    shown = openNamed(address = templateName);
  if (shown == nullptr)
    return "The document " + address + " is not open.";
  host_.engine().activate(shown);
  selectPlace(*shown, place);
  return {};
}

// The open document of that name, or the file opened when it lies in a place the studio
// reaches; null when neither is.
std::shared_ptr<OpenDocument> StudioLinks::openNamed(const std::string &address) {
  for (const auto &document : host_.engine().documents())
    if (document->model().fullName == address || document->model().name == address)
      return document;
  const auto name = places_.nameOf(fs::absolute(places_.startFolder() / address));
  std::string why;
  const auto place = name ? places_.fileToRead(*name, why) : std::nullopt;
  if (!place)
    return nullptr;
  const std::string path = place->path.string();
  return host_.openDocument(&path, place->through);
}

} // namespace host::app
