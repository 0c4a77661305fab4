// A new object's region of an interactive report in one step: its template text copied once with
// each DISPLAY pair (the two comments and the old value) replaced by the value. Written pair by
// pair, every record pastes each DISPLAY's comment and placeholder and deletes them again, which
// cost more than the rest of the region together. Anything the pair-by-pair road does beyond
// typing the value (pictures, formatted values, line breaks, links, a value left out with a log
// line) sends the region down that road instead, with nothing written yet.
#include "kivo/generation/generator.h"

#include "kivo/domain/domain_statuses.h"
#include "kivo/generation/generation_steps.h"
#include "kivo/word/services/typeable_text.h"

#include <vector>

namespace {

// The value a DISPLAY writes as plain text; false when it needs the pair-by-pair road.
bool plainValueOf(const Field &command, const QX_TUnboundedStack<SourceBinding> &bindings,
                  KivoString &text) {
  if (command.getAttribute().getType() == GRAPHIC ||
      command.getAttribute().getName().str().find("FormattedText") != std::string::npos) {
    return false;
  }
  KivoStatus evaluation;
  KivoString linkName;
  const KivoValue value = command.evaluate(evaluation, bindings, nullptr, linkName);
  if (!evaluation.isOk()) {
    text.clear();
    return evaluation.getCode() == kNothingRelatedCode;
  }
  bool replaced = false;
  text = typeableText(value.getDisplayValue().getText(), &replaced);
  int first = -1;
  int last = -1;
  return !replaced && (linkName.isEmpty() || text.isEmpty()) &&
         !KivoGenerationSteps::findLineBreak(text, &first, &last);
}

} // namespace

bool KivoGeneratorCore::writeFilledRegion(int regionEnd) {
  if (interactive_ == 0 || mode_ == 0 || pendingHide1_ != 0 || !status_.isOk() || !steps_ ||
      !steps_->hasReport()) {
    return false;
  }
  KivoMarker *start = &markers_->current();
  std::vector<long> spans;
  std::vector<KivoString> texts;
  bool plain = true;
  KivoMarker *m = &markers_->next();
  while (plain && !m->isEmpty() && *m != *start) {
    KivoMarker *end = &markers_->next();
    plain = m->isDisplay() && m->getEndFlag() == 0 && end->isDisplay() && end->getEndFlag() != 0 &&
            *end == *m;
    const Field *command = plain ? decodedDisplay(m->getText()) : nullptr;
    KivoString text;
    plain = command != nullptr && plainValueOf(*command, context_.bindings(), text);
    if (plain) {
      const int position = m->getPosition();
      const int endPosition = end->getPosition();
      const int placeholder = placeholderLengthOf(documentChars(position + 1, endPosition));
      spans.insert(spans.end(), {position, endPosition + 1, position + placeholder - 1});
      texts.push_back(text);
      m = &markers_->next();
    }
  }
  // A DISPLAY that does not decode leaves its failure in the status; its own road logs it.
  status_ = okStatus();
  if (!plain || m->isEmpty() ||
      !steps_->copyFilledRange(generationStart_, regionEnd, spans, texts)) {
    markers_->setCurrent(start);
    return false;
  }
  generationStart_ = regionEnd;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    reportProgress();
  }
  return true;
}
