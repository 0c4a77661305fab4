// A template that the installed LibreOffice writes afresh from a flat ODT, with the command
// keywords as its comments' initials, loads into the marker list it holds.
#include "host/word/automation/running_word.h"
#include "host/word_interop/libreoffice.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/services/marker_template_expectations.h"
#include "support/temp_dir.h"

namespace {

TEST(MarkerTemplateInterop, LibreOfficeTemplateLoadsIntoItsMarkerList) {
  kivo_test::TempDir dir;
  const auto made = interop::convertWithLibreOffice(marker_template::source("marker_template.fodt"),
                                                    "docx", dir.path() / "lo");
  host::word::automation::RunningWord word;
  ASSERT_EQ(connectToWord(), 1);
  marker_template::expectMarkerList(made);
  wordApplication.reset();
}

} // namespace
