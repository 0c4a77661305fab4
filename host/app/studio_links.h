// The studio's links: a hyperlink of a document followed to its place, and a line of a run's
// log to the document its error was found in, which the runs the studio saw tell apart.
#pragma once

#include "host/app/word_host.h"
#include "host/studio/page_request.h"
#include "host/studio/studio_places.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host::app {

class StudioLinks {
public:
  StudioLinks(WordHost &host, const host::studio::StudioPlaces &places);

  // A command of the menu run on the active document (a generation): the documents it opens
  // (the report, its log) are known to come from that template.
  struct RunWatch {
    std::string templateName;
    std::vector<const host::word::automation::OpenDocument *> before;
  };
  RunWatch watchRun(const host::studio::PageRequest &request);
  void noteRunDocuments(const RunWatch &watch);

  // Shows the document the link leads to with its place selected; what the person is told when
  // it leads nowhere, empty otherwise.
  [[nodiscard]] std::string follow(const host::studio::PageLink &link);

private:
  using OpenDocument = host::word::automation::OpenDocument;

  std::string templateOfRun(const std::shared_ptr<OpenDocument> &document) const;
  std::string templateOf(const std::shared_ptr<OpenDocument> &document) const;
  std::shared_ptr<OpenDocument> openNamed(const std::string &address);

  WordHost &host_;
  const host::studio::StudioPlaces &places_;
  std::vector<std::pair<std::weak_ptr<OpenDocument>, std::string>> madeFrom_;
};

} // namespace host::app
