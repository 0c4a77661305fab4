// The words a person reads for a failure whose status carries a bare tag (stored_form_tags.h):
// what is wrong and how the text is written, with the tag inserted at the end in parentheses.
// readableStatusMessage looks them up here.
#pragma once

#include "kivo/command/stored_form.h"
#include "kivo/foundation/message_ids.h"

struct TagWords {
  int code;
  FormTag tag;
  KivoMessageId words;
};

// The tags whose failure at a code has words of its own.
inline constexpr TagWords kTagWords[] = {
    {kMalformedFormCode, FormTag::Source, kMsgFormHeadWithoutLetter},
    {kMalformedFormCode, FormTag::Assignment, kMsgOpenArgumentsMalformed},
    {kArgumentListEmptyCode, FormTag::Assignment, kMsgOpenTakesNoArguments},
    {kMalformedFormCode, FormTag::AttributePrimary1, kMsgAttributeOperandMalformed},
    {kMalformedFormCode, FormTag::AttributePrimary2, kMsgAttributeOperandMalformed},
    {kMalformedFormCode, FormTag::AttributePrimary3, kMsgAttributeOperandMalformed},
    {kMalformedFormCode, FormTag::AttributePrimary4, kMsgAttributeOperandMalformed},
    {kMalformedFormCode, FormTag::AttributePrimary5, kMsgAttributeOperandMalformed},
    {kMalformedFormCode, FormTag::AttributePrimary6, kMsgPathStepWithoutEquals},
    {kMalformedFormCode, FormTag::ConstantPrimary, kMsgConstantMalformed},
    {kMalformedFormCode, FormTag::Field, kMsgDisplayMalformed},
    {kMalformedFormCode, FormTag::GeneralModifier, kMsgMalformedFormatKind},
    {kMalformedFormCode, FormTag::StringModifier, kMsgMalformedFormatLetters},
    {kMalformedFormCode, FormTag::NumberModifier, kMsgMalformedFormatLetters},
    {kMalformedFormCode, FormTag::BooleanModifier, kMsgMalformedFormatLetters},
    {kMalformedFormCode, FormTag::GraphicModifier, kMsgMalformedFormatLetters},
    {kMalformedFormCode, FormTag::GeneralPredicate, kMsgConditionNotInPrefixForm},
    {kMalformedFormCode, FormTag::GeneralPrimary, kMsgOperandWithoutKind},
    {kMalformedFormCode, FormTag::InExpression, kMsgInConditionMalformed},
    {kMalformedFormCode, FormTag::IsExpression, kMsgClassTestMalformed},
    {kMalformedFormCode, FormTag::Key, kMsgMalformedSortKey},
    {kMalformedFormCode, FormTag::LogicalExpression, kMsgConditionLetterUnknown},
    {kMalformedFormCode, FormTag::NotExpression, kMsgConditionLetterUnknown},
    {kMalformedFormCode, FormTag::ParenExpression, kMsgConditionLetterUnknown},
    {kMalformedFormCode, FormTag::RelationalExpression, kMsgComparisonOperatorUnknown},
    {kMalformedFormCode, FormTag::Replicator, kMsgRepeatMalformed},
    {kMalformedFormCode, FormTag::ReplicatorA, kMsgRepeatMalformed},
    {kMalformedFormCode, FormTag::ReplicatorA1, kMsgRepeatMalformed},
    {kMalformedFormCode, FormTag::ReplicatorB1, kMsgRepeatMalformed},
    {kMalformedFormCode, FormTag::ReplicatorB2, kMsgRepeatMalformed},
    {kMalformedFormCode, FormTag::ReplicatorC, kMsgRepeatMalformed},
    {kMalformedFormCode, FormTag::ReplicatorD, kMsgPathStepWithoutEquals},
    {kMalformedFormCode, FormTag::Stipulator, kMsgLimitMalformed},
    {kMalformedFormCode, FormTag::StipulatorB1, kMsgLimitMalformed},
    {kMalformedFormCode, FormTag::StipulatorB2, kMsgLimitMalformed},
    {kMalformedFormCode, FormTag::StipulatorC, kMsgLimitMalformed},
    {kMalformedFormCode, FormTag::StipulatorD, kMsgPathStepWithoutEquals},
    {kMalformedFormCode, FormTag::StipulatorSpecial, kMsgLimitSpecialUnknown},
};

// Words that say where such a mistake most often lies (a colon too few or too many) and name no
// tag, whose name would tell the person nothing.
inline constexpr KivoMessageId kWordsWithoutTag[] = {
    kMsgPathStepWithoutEquals, kMsgPathStepNotTaken, kMsgConditionNotInPrefixForm};

struct CodeWords {
  int code;
  KivoMessageId words;
};

// The words of any other tag at each code the command model fails with; the first entry's for a
// code not listed.
inline constexpr CodeWords kCodeWords[] = {
    {kMalformedFormCode, kMsgCommandTextMalformed},
    {kCannotEncodeCode, kMsgCommandPartUnwritable},
    {kUnknownAttributeCode, kMsgUnknownNameInCommand},
    {kMissingAttributeCode, kMsgOpenArgumentMissing},
    {kInvalidNodeCode, kMsgCommandLacksPart},
    {kWrongKindCode, kMsgPathStepNotTaken},
    {kIncomparableCode, kMsgValuesOfOtherKinds},
    {kNoGraphicSpecificationCode, kMsgPictureWithoutFormat},
    {kWrongValueTypeCode, kMsgFormatForOtherKind},
    {kArgumentListEmptyCode, kMsgOpenTakesNoArguments},
    {kNotExpressibleCode, kMsgConditionNotForRepository},
    {kNotFoundCode, kMsgFormatCodeUnknown},
};
