// A template that the installed LibreOffice writes afresh from a flat ODT, with the command
// keywords as its comments' initials, loads into the marker list it holds.
#include "host/word_interop/libreoffice.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/services/marker_template_expectations.h"
#include "support/temp_dir.h"

namespace kivo_test {
namespace {

class MarkerTemplateInterop : public WordFacadeTest {};

TEST_F(MarkerTemplateInterop, LibreOfficeTemplateLoadsIntoItsMarkerList) {
  TempDir dir;
  const auto made = interop::convertWithLibreOffice(marker_template::source("marker_template.fodt"),
                                                    "docx", dir.path() / "lo");
  marker_template::expectMarkerList(made);
}

} // namespace
} // namespace kivo_test
