// Device contexts that record what is drawn on them instead of drawing: owner-drawn controls
// paint through one, and tests read back the texts, fills and images in the order drawn.
#pragma once

#include "host/ui/window_messages.h"

#include <string>
#include <vector>

namespace host::ui {

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

struct DrawOperation {
  enum class Kind { Text, Fill, Image };
  Kind kind = Kind::Text;
  RECT rect;
  std::string text;      // Text
  COLORREF color = 0;    // the text colour, or the fill's
  UINT format = 0;       // DT_ flags of a text
  int image = -1;        // Image: the index in its list
  bool operator==(const DrawOperation &) const = default;
};

[[nodiscard]] HDC CreateRecordingDC();
bool DeleteDC(HDC dc);
// What was drawn so far.
[[nodiscard]] std::vector<DrawOperation> DrawnOn(HDC dc);

// Answers the text's height in pixels.
int DrawText(HDC dc, const std::string &text, RECT *rect, UINT format);
bool TextOut(HDC dc, int x, int y, const std::string &text);
bool FillSolidRect(HDC dc, const RECT &rect, COLORREF color);
bool DrawImage(HDC dc, int image, POINT at, int width, int height);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);

// The MFC wrapper, made for a handle for the length of a paint.
class CDC {
public:
  explicit CDC(HDC dc = 0) : m_hDC(dc) {}
  HDC m_hDC;
  [[nodiscard]] HDC GetSafeHdc() const { return m_hDC; }
  int DrawText(const std::string &text, RECT *rect, UINT format) {
    return host::ui::DrawText(m_hDC, text, rect, format);
  }
  bool TextOut(int x, int y, const std::string &text) { return host::ui::TextOut(m_hDC, x, y, text); }
  void FillSolidRect(const RECT *rect, COLORREF color) {
    host::ui::FillSolidRect(m_hDC, *rect, color);
  }
  COLORREF SetTextColor(COLORREF color) { return host::ui::SetTextColor(m_hDC, color); }
  COLORREF SetBkColor(COLORREF color) { return host::ui::SetBkColor(m_hDC, color); }
  // The text's extent in the toolkit's fixed metrics.
  [[nodiscard]] POINT GetTextExtent(const std::string &text) const;
};

} // namespace host::ui
