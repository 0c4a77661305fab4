#include "kivo/command/condition_tail.h"

#include "kivo/command/stored_form.h"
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
  const std::size_t colon = condition.rfind(':');
  const std::string_view operand =
      colon == std::string_view::npos ? condition : condition.substr(colon + 1);
  if (!operand.starts_with('S'))
    return std::nullopt;
  const std::string_view rest = left.substr(0, left.find(':'));
  return KivoStatus(kMalformedFormCode,
                    loadString(kMsgTextCutByColon, KivoString(operand), KivoString(rest)));
}
