// A new object's region of an interactive report in one step: its template text copied once with
// each DISPLAY pair (the two comments and the old value) replaced by the value. Written pair by
// pair, every record pastes each DISPLAY's comment and placeholder and deletes them again, which
// cost more than the rest of the region together. Anything the pair-by-pair road does beyond
// typing the value (pictures, formatted values, line breaks, links, a value left out with a log
// line) sends the region down that road instead, with nothing written yet.
#include "kivo/generation/generator.h"

#include "kivo/domain/domain_statuses.h"
#include "kivo/generation/display_placeholder.h"
#include "kivo/generation/generation_steps.h"
#include "kivo/word/services/typeable_text.h"

#include <vector>

namespace {

// Values that only a DISPLAY's own road writes: pictures and formatted values.
bool onlyWrittenPairByPair(const Field &command) {
  return command.getAttribute().getType() == GRAPHIC ||
         command.getAttribute().getName().str().find("FormattedText") != std::string::npos;
}

// The text an evaluated value writes as plain text; false when it needs the pair-by-pair road.
bool plainTextOf(const KivoValue &value, const KivoStatus &evaluation, const KivoString &linkName,
                 KivoString &text) {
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

bool KivoGeneratorCore::filledCopyMayServe(int flag, KivoMarker *master) const {
  return !switches_.filledCopyRefused && flag == 0 && master != nullptr &&
         (!isTableRowRegion(master) || reportRows_.readyFrom == master->getRepeatStart()) &&
         interactive_ != 0 && mode_ != 0 && pendingHide1_ == 0 && status_.isOk() && steps_ &&
         steps_->hasReport();
}

KivoValue KivoGeneratorCore::evaluateValue(const KivoMarker *display, const Field &command,
                                           KivoStatus &status, KivoString &linkName) {
  if (!evaluatedAhead_.empty() && evaluatedAhead_.front().display == display) {
    EvaluatedValue ahead = std::move(evaluatedAhead_.front());
    evaluatedAhead_.pop_front();
    status = ahead.status;
    linkName = ahead.linkName;
    return ahead.value;
  }
  evaluatedAhead_.clear();
  return command.evaluate(status, context_.bindings(), nullptr, linkName);
}

bool KivoGeneratorCore::writeFilledRegion(int regionEnd, bool tableRow) {
  evaluatedAhead_.clear();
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
    plain = command != nullptr && !onlyWrittenPairByPair(*command);
    KivoString text;
    if (plain) {
      EvaluatedValue &asked = evaluatedAhead_.emplace_back();
      asked.display = m;
      asked.value = command->evaluate(asked.status, context_.bindings(), nullptr, asked.linkName);
      plain = plainTextOf(asked.value, asked.status, asked.linkName, text);
    }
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
  const KivoRenamedComment *renamed = regionNameIn(generationStart_, regionEnd);
  if (!plain || m->isEmpty() ||
      !(tableRow ? steps_->copyFilledRow(generationStart_, regionEnd, spans, texts, renamed)
                 : steps_->copyFilledRange(generationStart_, regionEnd, spans, texts, renamed))) {
    // The values asked for so far go to the pair-by-pair road, and the region's name with them.
    markers_->setCurrent(start);
    return false;
  }
  if (renamed != nullptr) {
    settleRegionName(true);
  }
  evaluatedAhead_.clear();
  generationStart_ = regionEnd;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    settleAfterValue();
    reportProgress();
  }
  return true;
}
