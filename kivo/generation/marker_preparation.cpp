/*
 * Rewrites command texts in a template's marker list before generation, in two passes. One fills
 * OPEN commands that have empty arguments from the remote argument text, or through the editor
 * when their class is not named there. The other asks for prompted condition values, encodes the
 * command anew and carries the new text to the END partner and to the MASTER of a REPEAT. Both
 * walk the list by its own cursor, so a helper that moves the cursor has to put it back.
 */
#include "kivo/generation/marker_preparation.h"

#include "kivo/command/connector.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/generation/condition_prompt.h"
#include "kivo/generation/generation_services.h"
#include "kivo/generation/generator.h"
#include "kivo/generation/marker_search.h"

#include <string>

namespace {

// The entry of the argument text that names the class, as "domain:class:items"; empty when the
// text names no such class.
std::string entryForClass(const std::string &text, const std::string &className) {
  // Here at is the delimiter before the class name, not the name itself. For "D:A:x=1|B:y=2" and
  // class B, ":B:" is not found and "|B:" is at 7, which gives "D:B:y=2"; class A is found at 1,
  // before the bar, and gives "D:A:x=1". A later entry takes the domain of the first one.
  std::size_t at = text.find(':' + className + ':');
  if (at == std::string::npos) {
    at = text.find('|' + className + ':');
  }
  if (at == std::string::npos) {
    return {};
  }
  const std::size_t bar = text.find('|');
  if (bar == std::string::npos || bar == 0) {
    return text;
  }
  if (at + 1 < bar) {
    return text.substr(0, bar);
  }
  const std::size_t entryEnd = text.find('|', at + 1);
  return text.substr(0, text.find(':')) + ':' +
         text.substr(at + 1, entryEnd == std::string::npos ? std::string::npos
                                                           : entryEnd - at - 1);
}

bool sameIgnoringCase(const KivoString &left, const KivoString &right) {
  return toUpper(left) == toUpper(right);
}

// The OPEN command with the entry's arguments; false when the entry does not fit the command.
bool fillArguments(Connector &open, KivoString entry) {
  KivoString domainName;
  KivoString className;
  cutAtFirst(entry, domainName, ':');
  cutAtFirst(entry, className, ':');
  const KivoClass objectClass = open.getClass();
  if (!sameIgnoringCase(domainName, objectClass.getDomain().getName())) {
    return false;
  }
  const QX_TUnboundedSequence<KivoAttribute> &attributes =
      Connector::getArgumentAttributes(objectClass);
  nameRemoteArguments(entry, attributes);
  KivoAssignments arguments;
  // The loop relies on Assignment taking its own item off the front of entry. The arguments are
  // gathered apart from the command, so an item that does not decode leaves the command unchanged.
  while (!entry.isEmpty()) {
    KivoStatus decoding;
    const Assignment argument(decoding, entry, attributes, objectClass);
    if (!decoding.isOk()) {
      return false;
    }
    arguments.Append(argument);
  }
  if (arguments.Length() == 0) {
    return false;
  }
  open.setArguments(arguments);
  return true;
}

// The new START text into the marker and its END partner.
void setPairText(KivoMarker *marker, const KivoString &text) {
  marker->setText(text);
  if (KivoMarker *partner = marker->getPartner()) {
    partner->setText(text);
  }
}

// The REPEAT's MASTER, found back from the REPEAT, takes the new text with the rest of its own
// (a TABLEINFO tail) after it.
void renameMaster(KivoMarkerList &markers, KivoMarker *repeat, const std::string &oldText,
                  const KivoString &newRepeatText) {
  markers.setCurrent(repeat);
  if (findEnclosingMaster(markers) == 1) {
    KivoMarker *master = &markers.current();
    const std::string masterText = master->getText();
    // The first letter tells the two commands apart, so the texts are compared from the second on.
    // With old "R:a:b", new "R:a:c" and master "M:a:b:T", the rest is ":T" and the master becomes
    // "M:a:c:T".
    const std::string oldTail = oldText.substr(1);
    if (masterText.compare(1, oldTail.size(), oldTail) == 0) {
      std::string renamed = "M" + newRepeatText.str().substr(1);
      std::string rest = masterText.substr(1 + oldTail.size());
      // Needed when the old text ended in ':' and the new one does not: the rest then starts
      // without a separator and would run into the last item.
      if (!rest.empty() && rest.front() != ':' && !renamed.empty() && renamed.back() != ':') {
        renamed += ':';
      }
      setPairText(master, KivoString(renamed + rest));
    }
  }
  // The search moved the cursor, and the loop in promptMarkerConditions goes on from it with
  // next().
  markers.setCurrent(repeat);
}

enum class PromptOutcome { NoPrompts, Answered, Cancelled };

// Asks for the values of the command's prompted comparisons and encodes it with them; a
// command that does not decode leaves its failure in the status.
template <class Command, class Encoder>
PromptOutcome promptCommand(KivoStatus &status, const std::string &text, KivoString &encoded,
                            Encoder encode) {
  Command command(status, KivoString(text));
  // NoPrompts is returned for a failed decode too, so the caller has to look at the status before
  // the outcome. The same holds for Answered, since encoding can fail as well.
  if (!status.isOk()) {
    return PromptOutcome::NoPrompts;
  }
  KivoConditionPrompt prompt(command);
  if (!prompt.hasPrompts()) {
    return PromptOutcome::NoPrompts;
  }
  if (!prompt.run()) {
    return PromptOutcome::Cancelled;
  }
  encoded = encode(command, status);
  return PromptOutcome::Answered;
}

} // namespace

void nameRemoteArguments(KivoString &text, const QX_TUnboundedSequence<KivoAttribute> &attributes) {
  KivoString named;
  // Position decides the alias, and an item without '=' still uses up its place: "x=1,y,z=3" with
  // aliases a, b, c becomes "a=1,c=3". Items beyond the last attribute are dropped.
  for (std::uint32_t index = 0; index < attributes.Length() && !text.isEmpty(); ++index) {
    KivoString item;
    cutAtFirst(text, item, ',');
    KivoString name;
    if (!cutAtFirst(item, name, '=')) {
      continue;
    }
    named += attributes[index].getAlias().str();
    named += "=";
    named += item.str();
    if (!text.isEmpty()) {
      named += ",";
    }
  }
  // A comma is added while text remains, so it is left hanging when the items after it are
  // dropped, as in "x=1,y".
  if (!named.isEmpty() && named.str().back() == ',') {
    named.deleteFrom(named.length() - 1);
  }
  text = named;
}

void applyRemoteArgumentsTo(KivoMarkerList &markers, const KivoString &argumentText) {
  markers.reset();
  for (KivoMarker *m = &markers.current(); !m->isEmpty(); m = &markers.next()) {
    if (!m->isOpen()) {
      continue;
    }
    KivoStatus decoding;
    Connector open(decoding, m->getText());
    // A command that does not decode or has no empty argument keeps its text.
    if (!decoding.isOk() || open.countEmptyArguments() == 0) {
      continue;
    }
    const std::string entry = entryForClass(argumentText.str(), open.getClass().getName().str());
    if (entry.empty()) {
      KivoString text = m->getText();
      if (runOpenEditor(text)) {
        m->setText(text);
      }
      continue;
    }
    if (fillArguments(open, KivoString(entry))) {
      KivoStatus encoding;
      const KivoString text = open.encode(encoding);
      if (encoding.isOk()) {
        m->setText(text);
      }
    }
  }
}

bool promptMarkerConditions(KivoMarkerList &markers, KivoStatus &status,
                            const std::function<bool()> &cancelled) {
  const bool wasEmpty = markers.getCount() == 0;
  markers.reset();
  for (KivoMarker *m = &markers.current(); !m->isEmpty(); m = &markers.next()) {
    if (cancelled()) {
      return false;
    }
    // END markers are skipped because setPairText gives them their text together with their START.
    if (m->getEndFlag() != 0 || !(m->isRepeat() || m->isLimit())) {
      continue;
    }
    const std::string oldText = m->getText();
    KivoString newText;
    const PromptOutcome outcome =
        m->isRepeat() ? promptCommand<Replicator>(status, oldText, newText,
                                                  [](const Replicator &repeat, KivoStatus &s) {
                                                    return repeat.encodeWithNested(s);
                                                  })
                      : promptCommand<Stipulator>(status, oldText, newText,
                                                  [](const Stipulator &limit, KivoStatus &s) {
                                                    return limit.encode(s);
                                                  });
    // True here means only that nobody cancelled; the failure is in the status. Stopping before
    // the texts are set keeps a failed encoding out of the list.
    if (!status.isOk()) {
      return true;
    }
    if (outcome == PromptOutcome::Cancelled) {
      return false;
    }
    if (outcome == PromptOutcome::Answered) {
      // The MASTER has to be renamed first: findEnclosingMaster looks for it by the text the
      // REPEAT still holds, and would miss it once setPairText has replaced that text.
      if (m->isRepeat()) {
        renameMaster(markers, m, oldText, newText);
      }
      setPairText(m, newText);
    }
  }
  if (wasEmpty) {
    markers.clearCursor();
  }
  return true;
}

void KivoGeneratorCore::applyRemoteArguments() { applyRemoteArgumentsTo(*markers_, argumentText_); }

void KivoGeneratorCore::promptConditions() {
  // Cancel in a prompt cancels the run: comparing with the prompt marker would be no answer.
  if (!promptMarkerConditions(*markers_, status_, [this] { return isCancelled() != 0; })) {
    cancelled_ = 1;
  }
}
