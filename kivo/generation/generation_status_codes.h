// The status codes that generation reports of its own.
#pragma once

// A marker where the pairing or the walk did not expect one.
inline constexpr int kUnexpectedMarkerCode = 21;
// The commands around a place do not make a context (no enclosing LINK or MASTER fits).
inline constexpr int kContextStructureCode = 22;
// Markers that do not pair up: a missing END, an END without START, a region out of place.
inline constexpr int kStructureErrorCode = 23;
// Resources missing: an output document never written, a Word step that failed.
inline constexpr int kGenerationResourcesMissing = 63;
// Schema and usage errors: a command or link without arguments.
inline constexpr int kGenerationUsageError = 62;
// The report could not be saved under its name, or the user kept the file already there.
inline constexpr int kReportNotCreated = 58;
