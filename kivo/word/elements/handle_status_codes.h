// The status codes the document and element handles report.
#pragma once

// An element handle, or a typed handle, without the body an operation needs.
inline constexpr int kElementMissing = 12;
// A document handle without a document.
inline constexpr int kDocumentHandleEmpty = 13;
// A command removal asked of an element of another kind.
inline constexpr int kElementOfOtherKind = 17;
// A handle or body of a class the operation cannot take.
inline constexpr int kHandleOfOtherClass = 59;
// A body of another class where a Word element body belongs.
inline constexpr int kBodyOfOtherClass = 63;
