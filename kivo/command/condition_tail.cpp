/*
 * Tells a text cut short by its own colon from other leftovers after a condition. It steps back
 * from the leftover to the operand before it, then tries the leftover as a sort order and as a
 * further condition, and builds the status when neither reading fits.
 */
#include "kivo/command/condition_tail.h"

#include "kivo/command/expression.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"

std::optional<KivoStatus> colonCutTextStatus(std::string_view written, std::string_view left) {
  if (left.empty() || left.front() == ':' || left.size() >= written.size() ||
      !written.ends_with(left))
    return std::nullopt;
  std::string_view condition = written.substr(0, written.size() - left.size());
  if (!condition.ends_with(':'))
    return std::nullopt;
  condition.remove_suffix(1);
  // With "SLe:eds" written and "eds" left, the condition is now "SLe"; it has no further colon, so
  // all of it is the operand.
  const std::size_t colon = condition.rfind(':');
  const std::string_view operand =
      colon == std::string_view::npos ? condition : condition.substr(colon + 1);
  if (!operand.starts_with('S'))
    return std::nullopt;
  // What is left may be a sort order a colon short ("NR:FileSys:..."), or a further condition:
  // mistakes of their own, told as such.
  const std::size_t flagsEnd = left.find(':');
  if (flagsEnd != std::string_view::npos) {
    // "NR:FileSys:x" gives "FileSys"; without a second colon substr stops at the end of the text.
    const std::string_view domainName =
        left.substr(flagsEnd + 1, left.find(':', flagsEnd + 1) - flagsEnd - 1);
    KivoStatus lookup;
    const KivoDomain domain{KivoString(std::string(domainName)), lookup};
    if (lookup.isOk())
      return std::nullopt;
  }
  KivoString further{std::string(left)};
  KivoStatus trial;
  const GeneralPredicate decoded(trial, further);
  if (trial.isOk())
    return std::nullopt;
  const std::string_view rest = left.substr(0, left.find(':'));
  return KivoStatus(kMalformedFormCode,
                    loadString(kMsgTextCutByColon, KivoString(operand), KivoString(rest)));
}
