// The status codes the document body and the document map report.
#pragma once

inline constexpr int kDocumentNotSaved = 3;
inline constexpr int kDocumentBadArgument = 4;
inline constexpr int kDocumentMissing = 5;
inline constexpr int kDocumentNotOpened = 8;
inline constexpr int kDocumentWrongBody = 12;
inline constexpr int kDocumentNotActivated = 13;
inline constexpr int kDocumentWordFailed = 63;
