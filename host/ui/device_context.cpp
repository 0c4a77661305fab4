/*
 * Keeps an in-memory recording for each handle that CreateRecordingDC gives out: the drawing calls
 * append operations to it, and DrawnOn hands back a copy of them in call order. The recordings sit
 * in one process-wide map behind one mutex, and the drawing and colour calls reach them through
 * withRecording. A text is stored with the text colour set at that moment, so SetTextColor has to
 * come before the text it is meant for.
 */
#include "host/ui/device_context.h"

#include "host/ui/window_system.h"

#include <map>
#include <mutex>
#include <utility>

namespace host::ui {
namespace {

struct Recording {
  std::vector<DrawOperation> operations;
  COLORREF textColor = 0;
  COLORREF backColor = 0xFFFFFF;
};

struct Recordings {
  std::mutex mutex;
  std::map<HDC, Recording> contexts;
  // Handles count up from 1, so the 0 of a default CDC matches no recording.
  HDC next = 1;
};

Recordings &recordings() {
  static Recordings all;
  return all;
}

// Runs the call on the context's recording under the lock; false for an unknown context.
template <class Call> bool withRecording(HDC dc, Call &&call) {
  auto &all = recordings();
  std::lock_guard guard(all.mutex);
  auto found = all.contexts.find(dc);
  if (found == all.contexts.end())
    return false;
  // The call runs with the mutex held, and std::mutex is not recursive: calling DrawnOn or a
  // drawing function from inside it would lock twice.
  call(found->second);
  return true;
}

} // namespace

HDC CreateRecordingDC() {
  auto &all = recordings();
  std::lock_guard guard(all.mutex);
  const HDC dc = all.next++;
  all.contexts[dc];
  return dc;
}

bool DeleteDC(HDC dc) {
  auto &all = recordings();
  std::lock_guard guard(all.mutex);
  return all.contexts.erase(dc) > 0;
}

std::vector<DrawOperation> DrawnOn(HDC dc) {
  std::vector<DrawOperation> operations;
  withRecording(dc, [&](Recording &recording) { operations = recording.operations; });
  return operations;
}

int DrawText(HDC dc, const std::string &text, RECT *rect, UINT format) {
  if (rect == nullptr)
    return 0;
  // The result is ignored here, so an unknown context still answers ROW_HEIGHT; only a null
  // rectangle answers 0.
  withRecording(dc, [&](Recording &recording) {
    recording.operations.push_back(
        {DrawOperation::Kind::Text, *rect, text, recording.textColor, format, -1});
  });
  return ROW_HEIGHT;
}

bool TextOut(HDC dc, int x, int y, const std::string &text) {
  RECT rect{x, y, x + TextWidth(text), y + ROW_HEIGHT};
  return withRecording(dc, [&](Recording &recording) {
    recording.operations.push_back(
        {DrawOperation::Kind::Text, rect, text, recording.textColor, DT_LEFT, -1});
  });
}

bool FillSolidRect(HDC dc, const RECT &rect, COLORREF color) {
  return withRecording(dc, [&](Recording &recording) {
    recording.operations.push_back({DrawOperation::Kind::Fill, rect, {}, color, 0, -1});
  });
}

bool DrawImage(HDC dc, int image, POINT at, int width, int height) {
  RECT rect{at.x, at.y, at.x + width, at.y + height};
  return withRecording(dc, [&](Recording &recording) {
    recording.operations.push_back({DrawOperation::Kind::Image, rect, {}, 0, 0, image});
  });
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  COLORREF before = 0;
  withRecording(dc, [&](Recording &recording) { before = std::exchange(recording.textColor, color); });
  return before;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  COLORREF before = 0;
  withRecording(dc, [&](Recording &recording) { before = std::exchange(recording.backColor, color); });
  return before;
}

POINT CDC::GetTextExtent(const std::string &text) const { return {TextWidth(text), ROW_HEIGHT}; }

} // namespace host::ui
