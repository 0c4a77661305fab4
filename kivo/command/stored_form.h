// What every stored command form shares: the status codes its decoders and evaluations report.
// Decoders take their fields off the front of the text with cutAtFirst: on a StoredFormText
// (stored_form_text.h) where forms nest, so that decoding stays linear, else on a KivoString.
#pragma once

#include "kivo/command/stored_form_tags.h"
#include "kivo/foundation/kivo_status.h"

// A separator or field is missing, or a kind letter is unknown.
inline constexpr int kMalformedFormCode = 35;
// The node has no stored form (missing part, a value type without one).
inline constexpr int kCannotEncodeCode = 36;
// A sort key or a DISPLAY names an attribute its class lacks.
inline constexpr int kUnknownAttributeCode = 37;
// An operand names an attribute its class lacks; an OPEN lacks an argument.
inline constexpr int kMissingAttributeCode = 38;
// Encode or evaluate of a node with missing parts, or of an empty envelope.
inline constexpr int kInvalidNodeCode = 39;
// A letter that is not allowed; a bound object of the wrong class.
inline constexpr int kWrongKindCode = 40;
// Operand values that cannot be compared.
inline constexpr int kIncomparableCode = 41;
// A command refers to a source name that no binding carries.
inline constexpr int kUnboundSourceCode = 42;
// A graphic attribute asked for without a picture specification.
inline constexpr int kNoGraphicSpecificationCode = 43;
// A display modifier given a value of a type it does not accept.
inline constexpr int kWrongValueTypeCode = 44;
// The condition cannot be written into a query filter: an extension attribute.
inline constexpr int kNotExpressibleCode = 61;
// Lookups in the domain model, and codes out of range when a modifier is applied.
inline constexpr int kNotFoundCode = 63;

// A failure of the decoder or node named by `tag`: the status carries the bare tag.
[[nodiscard]] KivoStatus failureStatus(int code, FormTag tag);
// The same with words of its own, made where the names they need are known: the status carries
// "Tag: words".
[[nodiscard]] KivoStatus failureStatus(int code, FormTag tag, const KivoString &words);
// Set `status` to the failure and return false, so that a decoder can `return fail(...)`.
bool fail(KivoStatus &status, int code, FormTag tag);
bool fail(KivoStatus &status, int code, FormTag tag, const KivoString &words);

// The message of a status as a person reads it: a bare tag is told as what is wrong and how it is
// written (stored_form_words.h), the tag kept at the end in parentheses; "Tag: words" as the words
// with the tag at the end; every other message as it is.
[[nodiscard]] KivoString readableStatusMessage(const KivoStatus &status);
// A message for a person followed by the decoder's own text in parentheses, as the readable
// messages end: "... lists its attributes and relationships (AttributePrimary: Feild03)."
[[nodiscard]] KivoString withDecoderText(const KivoString &message, const KivoString &text);

// The failure of a command whose source name no binding carries: most often a slip of the pen in
// the name, so the status names it and says where the names come from.
[[nodiscard]] KivoStatus unboundSourceStatus(const KivoString &name);

// Stored forms nest (conditions, REPEATs after '|', link modifiers) and every walk over the tree
// recurses: decoding refuses a text nested deeper than this, so that a hostile template cannot
// overflow the stack. No template a person or the editors write comes near it.
inline constexpr int kMaxStoredFormNesting = 1000;

// One level of nesting for as long as it lives, counted per thread across all decoders.
class StoredFormNesting {
public:
  StoredFormNesting();
  ~StoredFormNesting();
  StoredFormNesting(const StoredFormNesting &) = delete;
  StoredFormNesting &operator=(const StoredFormNesting &) = delete;

  // Fails with status 35 and the tag when this level is past the limit.
  bool refuse(KivoStatus &status, FormTag tag) const;
};

// A setting that a command refers to is not defined.
inline constexpr int kUndefinedSettingCode = 45;
// An OPEN argument is decoded for a class without argument attributes.
inline constexpr int kArgumentListEmptyCode = 49;
