// The status codes that generation reports of its own.
#pragma once

// Resources missing: an output document never written, a Word step that failed.
inline constexpr int kGenerationResourcesMissing = 63;
// Schema and usage errors: a command or link without arguments.
inline constexpr int kGenerationUsageError = 62;
// The report could not be saved under its name, or the user kept the file already there.
inline constexpr int kReportNotCreated = 58;
