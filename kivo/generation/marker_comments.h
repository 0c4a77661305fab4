// The comments behind a marker list read from their texts alone (the command context reads the
// comments before a place that way): where a marker's comment is, and whether its mark is an
// END mark. Found only when asked, by one walk of the comments in step with the markers, which
// are the command comments in their order.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/word/services/marker_record.h"

#include <optional>
#include <unordered_map>

class KivoMarkerComments {
public:
  explicit KivoMarkerComments(host::com::ComPtr<host::word::automation::Comments> comments)
      : comments_(std::move(comments)) {}

  // True when the marker's comment has an END mark, and also when its comment cannot be found
  // (a marker then counts as an END, as equal markers always did).
  bool isEnd(const KivoMarker &marker);
  // The position of the marker's comment mark: the marker's own when it has one; -1 when the
  // comment cannot be found.
  int positionOf(const KivoMarker &marker);

private:
  host::com::ComPtr<host::word::automation::Comment> commentOf(const KivoMarker &marker);

  host::com::ComPtr<host::word::automation::Comments> comments_;
  std::optional<std::unordered_map<const KivoMarker *, host::com::LONG>> indexes_;
};
