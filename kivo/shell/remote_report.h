// The remote report: a report generated from a repository domain without the user opening a
// template first. The wizard document's NewDocument asks the XML generator for the locator and
// runs the exported `_RemoteReportWizard@4` with it (entry_points.h), which picks the template
// in the template chooser and generates it for the locator's objects.
#pragma once

// The NewDocument step of the wizard document "kivo remote report.wiz".
void startRemoteReport();
