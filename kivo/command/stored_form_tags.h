// The tags a stored command form's failures carry, declared in this one list: `fail` takes its tag
// from here, and the words a person reads for each tag (stored_form_words.cpp) are looked up by
// it, so that no tag reaches a person without them.
#pragma once

#include <string_view>

// Each tag names the decoder or node that failed and, where one has several checks, the spot.
#define KIVO_STORED_FORM_TAGS(X)                                                                   \
  X(Source, "Source")                                                                              \
  X(Assignment, "Assignment")                                                                      \
  X(AttributePrimary, "AttributePrimary")                                                          \
  X(AttributePrimary1, "AttributePrimary/1")                                                       \
  X(AttributePrimary2, "AttributePrimary/2")                                                       \
  X(AttributePrimary3, "AttributePrimary/3")                                                       \
  X(AttributePrimary4, "AttributePrimary/4")                                                       \
  X(AttributePrimary5, "AttributePrimary/5")                                                       \
  X(AttributePrimary6, "AttributePrimary/6")                                                       \
  X(Connector, "Connector")                                                                        \
  X(ConstantPrimary, "ConstantPrimary")                                                            \
  X(DomainExtensions, "DomainExtensions")                                                          \
  X(Field, "Field")                                                                                \
  X(GeneralModifier, "GeneralModifier")                                                            \
  X(StringModifier, "StringModifier")                                                              \
  X(NumberModifier, "NumberModifier")                                                              \
  X(BooleanModifier, "BooleanModifier")                                                            \
  X(GraphicModifier, "GraphicModifier")                                                            \
  X(LinkModifier, "LinkModifier")                                                                  \
  X(GeneralPredicate, "GeneralPredicate")                                                          \
  X(GeneralPrimary, "GeneralPrimary")                                                              \
  X(GeneralSource, "GeneralSource")                                                                \
  X(InExpression, "InExpression")                                                                  \
  X(IsExpression, "IsExpression")                                                                  \
  X(Key, "Key")                                                                                    \
  X(LogicalExpression, "LogicalExpression")                                                        \
  X(NotExpression, "NotExpression")                                                                \
  X(Ordering, "Ordering")                                                                          \
  X(ParenExpression, "ParenExpression")                                                            \
  X(RelationalExpression, "RelationalExpression")                                                  \
  X(Replicator, "Replicator")                                                                      \
  X(ReplicatorA, "Replicator/A")                                                                   \
  X(ReplicatorA1, "Replicator/A1")                                                                 \
  X(ReplicatorB1, "Replicator/B1")                                                                 \
  X(ReplicatorB2, "Replicator/B2")                                                                 \
  X(ReplicatorC, "Replicator/C")                                                                   \
  X(ReplicatorD, "Replicator/D")                                                                   \
  X(Stipulator, "Stipulator")                                                                      \
  X(StipulatorB1, "Stipulator/B1")                                                                 \
  X(StipulatorB2, "Stipulator/B2")                                                                 \
  X(StipulatorC, "Stipulator/C")                                                                   \
  X(StipulatorD, "Stipulator/D")                                                                   \
  X(StipulatorSpecial, "Stipulator/Special")

// Values count up from 0 in list order and serve as indexes into kFormTagTexts: Source is 0,
// Assignment 1, AttributePrimary 2. A tag added in the middle shifts those after it, so the
// numbers must not be kept outside the program; statuses carry the text instead. The enum is
// scoped because some names, such as Source and Stipulator, are also classes, which plain
// enumerators would hide.
enum class FormTag {
// Takes the name of each entry and drops the text, so X(StipulatorC, "Stipulator/C") becomes the
// enumerator StipulatorC. The name must therefore be a valid identifier and appear once, while the
// text may hold a slash. The macro is undefined after use, since macros ignore scope and would
// reach whatever includes this header.
#define KIVO_TAG_ENUMERATOR(name, text) name,
  // A new tag needs only its line in the list to compile and to be told to a person: without an
  // entry in kTagWords, as for Connector, wordsFor falls back to the words of the status code. At
  // code 35 that is kMsgCommandTextMalformed.
  KIVO_STORED_FORM_TAGS(KIVO_TAG_ENUMERATOR)
#undef KIVO_TAG_ENUMERATOR
};

// Built from the same list as FormTag, so texts and enumerators cannot drift apart and the length
// follows the list. tagText indexes it without a range check, so a FormTag must be one of the
// enumerators. readableStatusMessage goes through these texts to recognise a tag, and wordsFor
// compares by text, so two tags with equal texts would get the same words. The views point at
// string literals, so what tagText returns stays valid for the whole run.
inline constexpr std::string_view kFormTagTexts[] = {
#define KIVO_TAG_TEXT(name, text) text,
    KIVO_STORED_FORM_TAGS(KIVO_TAG_TEXT)
#undef KIVO_TAG_TEXT
};

// The tag as a status carries it.
constexpr std::string_view tagText(FormTag tag) { return kFormTagTexts[static_cast<int>(tag)]; }
