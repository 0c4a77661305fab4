// The template that LibreOffice wrote (stored beside its flat ODT source) loads into the marker
// list it holds.
#include "kivo/word/automation/word_facade_fixture.h"
#include "marker_template_expectations.h"

namespace kivo_test {
namespace {

class MarkerListOfLibreOfficeTemplate : public WordFacadeTest {};

TEST_F(MarkerListOfLibreOfficeTemplate, LoadsIntoItsMarkerList) {
  marker_template::expectMarkerList(marker_template::source("marker_template.docx"));
}

} // namespace
} // namespace kivo_test
