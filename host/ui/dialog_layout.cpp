/*
 * Turns the text lines of a dialog's resource section into a DialogLayout. loadDialogLayout finds
 * the section and parseDialogLayout walks its lines, handing control lines to parseControl; both
 * of these parsers read style fields through parseStyles. Errors travel up through string
 * parameters, and the callers add where they happened: first the line number, then the dialog's
 * id. The first fault ends the parse without a layout. Lines may come in any order, but exactly
 * one must give the size.
 */
#include "host/ui/dialog_layout.h"

#include "host/ui/list_control.h"
#include "host/ui/resource_fields.h"
#include "host/ui/tree_control.h"

#include <map>

namespace host::ui {
namespace {

// Serves both as a set of bits to add and as a mask of bits to take away; a name fills one half
// and leaves the other 0.
struct StyleBits {
  DWORD style = 0;
  DWORD exStyle = 0;
};

// Built once, on the first call. The transparent std::less<> lets find take a string_view without
// making a std::string for each token.
const std::map<std::string, StyleBits, std::less<>> &styleNames() {
  static const std::map<std::string, StyleBits, std::less<>> names = {
      {"WS_OVERLAPPED", {WS_OVERLAPPED}},
      {"WS_TABSTOP", {WS_TABSTOP}},
      {"WS_GROUP", {WS_GROUP}},
      {"WS_THICKFRAME", {WS_THICKFRAME}},
      {"WS_SYSMENU", {WS_SYSMENU}},
      {"WS_HSCROLL", {WS_HSCROLL}},
      {"WS_VSCROLL", {WS_VSCROLL}},
      {"WS_DLGFRAME", {WS_DLGFRAME}},
      {"WS_BORDER", {WS_BORDER}},
      {"WS_CAPTION", {WS_CAPTION}},
      {"WS_DISABLED", {WS_DISABLED}},
      {"WS_VISIBLE", {WS_VISIBLE}},
      {"WS_CHILD", {WS_CHILD}},
      {"WS_POPUP", {WS_POPUP}},
      {"WS_OVERLAPPEDWINDOW", {WS_OVERLAPPEDWINDOW}},
      {"WS_EX_CLIENTEDGE", {0, WS_EX_CLIENTEDGE}},
      {"DS_MODALFRAME", {DS_MODALFRAME}},
      {"DS_CENTER", {DS_CENTER}},
      {"SS_LEFT", {SS_LEFT}},
      {"SS_CENTER", {SS_CENTER}},
      {"SS_RIGHT", {SS_RIGHT}},
      {"SS_ICON", {SS_ICON}},
      {"SS_BLACKRECT", {SS_BLACKRECT}},
      {"SS_BLACKFRAME", {SS_BLACKFRAME}},
      {"SS_BITMAP", {SS_BITMAP}},
      {"SS_ETCHEDFRAME", {SS_ETCHEDFRAME}},
      {"SS_NOTIFY", {SS_NOTIFY}},
      {"BS_PUSHBUTTON", {BS_PUSHBUTTON}},
      {"BS_DEFPUSHBUTTON", {BS_DEFPUSHBUTTON}},
      {"BS_CHECKBOX", {BS_CHECKBOX}},
      {"BS_AUTOCHECKBOX", {BS_AUTOCHECKBOX}},
      {"BS_RADIOBUTTON", {BS_RADIOBUTTON}},
      {"BS_3STATE", {BS_3STATE}},
      {"BS_AUTO3STATE", {BS_AUTO3STATE}},
      {"BS_GROUPBOX", {BS_GROUPBOX}},
      {"BS_AUTORADIOBUTTON", {BS_AUTORADIOBUTTON}},
      {"BS_NOTIFY", {BS_NOTIFY}},
      {"ES_LEFT", {ES_LEFT}},
      {"ES_CENTER", {ES_CENTER}},
      {"ES_RIGHT", {ES_RIGHT}},
      {"ES_MULTILINE", {ES_MULTILINE}},
      {"ES_PASSWORD", {ES_PASSWORD}},
      {"ES_AUTOHSCROLL", {ES_AUTOHSCROLL}},
      {"ES_READONLY", {ES_READONLY}},
      {"ES_WANTRETURN", {ES_WANTRETURN}},
      {"ES_NUMBER", {ES_NUMBER}},
      {"LBS_NOTIFY", {LBS_NOTIFY}},
      {"LBS_SORT", {LBS_SORT}},
      {"CBS_SIMPLE", {CBS_SIMPLE}},
      {"CBS_DROPDOWN", {CBS_DROPDOWN}},
      {"CBS_DROPDOWNLIST", {CBS_DROPDOWNLIST}},
      {"CBS_SORT", {CBS_SORT}},
      {"TVS_HASBUTTONS", {TVS_HASBUTTONS}},
      {"TVS_HASLINES", {TVS_HASLINES}},
      {"TVS_LINESATROOT", {TVS_LINESATROOT}},
      {"TVS_EDITLABELS", {TVS_EDITLABELS}},
      {"TVS_DISABLEDRAGDROP", {TVS_DISABLEDRAGDROP}},
      {"TVS_SHOWSELALWAYS", {TVS_SHOWSELALWAYS}},
      {"LVS_REPORT", {LVS_REPORT}},
      {"LVS_SINGLESEL", {LVS_SINGLESEL}},
      {"LVS_SHOWSELALWAYS", {LVS_SHOWSELALWAYS}},
      {"LVS_SHAREIMAGELISTS", {LVS_SHAREIMAGELISTS}},
      {"LVS_OWNERDRAWFIXED", {LVS_OWNERDRAWFIXED}},
      {"LVS_NOCOLUMNHEADER", {LVS_NOCOLUMNHEADER}},
      {"LVS_NOSORTHEADER", {LVS_NOSORTHEADER}},
  };
  return names;
}

// Adds the styles of a field to `bits`; `removed` collects those after '~'.
bool parseStyles(std::string_view field, StyleBits &bits, StyleBits &removed, std::string &error) {
  for (std::string_view token : splitFields(field, '|')) {
    token = trimBlanks(token);
    StyleBits *target = &bits;
    if (token.starts_with('~')) {
      token = trimBlanks(token.substr(1));
      target = &removed;
    }
    // Names are tried before numbers. A number goes into the ordinary style only, so extended
    // styles can be given by name alone.
    long long number = 0;
    if (auto named = styleNames().find(token); named != styleNames().end()) {
      target->style |= named->second.style;
      target->exStyle |= named->second.exStyle;
    } else if (parseResourceNumber(token, 0, 0xFFFFFFFFLL, number)) {
      // An empty token without '~' is passed over, so an empty field or a stray '|' adds nothing;
      // one left empty after '~' is refused here.
      target->style |= static_cast<DWORD>(number);
    } else if (!token.empty() || target == &removed) {
      error = "unknown style \"" + std::string(token) + "\"";
      return false;
    }
  }
  return true;
}

bool parseControl(const std::vector<std::string_view> &fields, ControlLayout &control,
                  std::string &error) {
  // The keyword itself counts as field 0, so eight fields are a control without a text and nine
  // are one with it.
  if (fields.size() < 8 || fields.size() > 9) {
    error = "a control line reads control, id, class, styles, x, y, width, height and text";
    return false;
  }
  // CreateLayoutControls later turns a negative id into 0xFFFF, so -1 and 65535 end up as the same
  // window id.
  long long id = 0;
  if (!parseResourceNumber(fields[1], -1, 0xFFFF, id)) {
    error = "the control id \"" + std::string(fields[1]) + "\" is not -1 or 0 to 65535";
    return false;
  }
  control.id = static_cast<int>(id);
  control.className = std::string(trimBlanks(fields[2]));
  if (control.className.empty()) {
    error = "a control needs a class";
    return false;
  }
  // Controls start as visible children, so a hidden one has to say ~WS_VISIBLE in its styles.
  StyleBits bits{WS_CHILD | WS_VISIBLE, 0};
  StyleBits removed;
  if (!parseStyles(fields[3], bits, removed, error))
    return false;
  // Removal comes after all additions, so '~' wins wherever it stands in the field:
  // "~WS_VISIBLE|WS_TABSTOP" leaves WS_CHILD and WS_TABSTOP.
  control.style = bits.style & ~removed.style;
  control.exStyle = bits.exStyle & ~removed.exStyle;
  long long geometry[4];
  for (int i = 0; i < 4; ++i) {
    if (!parseResourceNumber(fields[4 + static_cast<std::size_t>(i)], 0, 32767, geometry[i])) {
      error = "the control's x, y, width and height are numbers from 0 to 32767";
      return false;
    }
  }
  // The line gives a width and height but the rectangle holds edges: x 10, y 20, width 50, height
  // 14 become left 10, top 20, right 60, bottom 34. The largest edge is 32767 + 32767 = 65534.
  control.rect = {static_cast<LONG>(geometry[0]), static_cast<LONG>(geometry[1]),
                  static_cast<LONG>(geometry[0] + geometry[2]),
                  static_cast<LONG>(geometry[1] + geometry[3])};
  return fields.size() < 9 || host::win32::unescapeResourceText(fields[8], control.text, error);
}

} // namespace

std::optional<DialogLayout> parseDialogLayout(const std::vector<host::win32::ResourceLine> &lines,
                                              std::string &error) {
  DialogLayout layout;
  bool sized = false;
  for (const host::win32::ResourceLine &line : lines) {
    std::vector<std::string_view> fields = splitFields(line.text, '\t');
    // front() relies on splitFields answering at least one field, even for an empty line.
    const std::string_view keyword = fields.front();
    std::string fault;
    // A known keyword with the wrong number of fields fails its branch's test and drops to the
    // last one, which names the expected forms. Control lines go to parseControl whatever their
    // count, as it checks that itself.
    if (keyword == "caption" && fields.size() == 2) {
      host::win32::unescapeResourceText(fields[1], layout.caption, fault);
    } else if (keyword == "style" && fields.size() == 2) {
      StyleBits bits;
      StyleBits removed;
      if (parseStyles(fields[1], bits, removed, fault)) {
        // This assigns rather than adds, so a second style line replaces the bits of the first.
        layout.style = bits.style & ~removed.style;
        layout.exStyle = bits.exStyle & ~removed.exStyle;
      }
    } else if (keyword == "size" && fields.size() == 3) {
      long long width = 0;
      long long height = 0;
      if (sized)
        fault = "the size is given twice";
      else if (!parseResourceNumber(fields[1], 1, 32767, width) ||
               !parseResourceNumber(fields[2], 1, 32767, height))
        fault = "the width and height are numbers from 1 to 32767";
      // On a fault these may hold 0 or half-read values, which does no harm because the check
      // below drops the whole layout.
      layout.width = static_cast<int>(width);
      layout.height = static_cast<int>(height);
      sized = true;
    } else if (keyword == "control") {
      ControlLayout control;
      if (parseControl(fields, control, fault))
        layout.controls.push_back(std::move(control));
    } else {
      fault = "a line reads caption, style, size or control with its tab-separated fields";
    }
    // The branches report through `fault` alone; it starts empty for each line, and any text in it
    // stops the parse here.
    if (!fault.empty()) {
      error = "line " + std::to_string(line.number) + ": " + fault;
      return std::nullopt;
    }
  }
  if (!sized) {
    // No single line is to blame for a missing size, so the section's first line is named, or 0
    // when the section is empty.
    error = "line " + std::to_string(lines.empty() ? 0 : lines.front().number) +
            ": the dialog has no size";
    return std::nullopt;
  }
  return layout;
}

std::optional<DialogLayout> loadDialogLayout(host::win32::HINSTANCE module, UINT id,
                                             std::string &error) {
  const auto *lines = resourceSection(module, "dialog", id, error);
  if (lines == nullptr) {
    error = "no layout [dialog " + std::to_string(id) + "] in the resource library";
    return std::nullopt;
  }
  std::optional<DialogLayout> layout = parseDialogLayout(*lines, error);
  if (!layout)
    error = "[dialog " + std::to_string(id) + "] " + error;
  return layout;
}

} // namespace host::ui
