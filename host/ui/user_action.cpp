/*
 * Translates between lines of the action language and UserAction values. A script is cut into
 * lines; the first word of a line is looked up in a map built from the help table, and the
 * action's kind then decides which operands are read, left to right, through a small cursor over
 * the line. The reading helpers answer false with an error text, and callers tell a skipped line
 * from a faulty one by whether that text is empty. The reverse path writes an action with the same
 * words and escapes, so its text can be parsed again. Help is printed from the same table, so a
 * new action needs a row there as well as its parsing and describing cases.
 */
#include "host/ui/user_action.h"

#include "host/ui/accelerators.h"
#include "host/ui/window_messages.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace host::ui {
namespace {

// One line of the language's own summary: the action's word, its kind, its form and what it does.
struct HelpLine {
  // The word as typed, matched with its exact case. The keyword map keeps views of these literals,
  // which live as long as the program.
  const char *name;
  ActionKind kind;
  const char *form;
  const char *text;
};

// Every action of the language, in the order a person meets them; `help` lists them all.
constexpr HelpLine helpLines[] = {
    {"set", ActionKind::Set, "set CONTROL \"text\"",
     "replaces an edit box's text (\"\" empties it)"},
    {"clear", ActionKind::Clear, "clear CONTROL", "empties an edit box"},
    {"type", ActionKind::Type, "type [CONTROL] \"text\"",
     "types at the edit box's caret; in the document, without a control, at the insertion point"},
    {"click", ActionKind::Click, "click CONTROL", "clicks a button (or into another control)"},
    {"tick", ActionKind::Tick, "tick CONTROL", "ticks a check box (or chooses a radio button)"},
    {"untick", ActionKind::Untick, "untick CONTROL", "clears a check box"},
    {"choose", ActionKind::Choose, "choose CONTROL \"item\" | #N",
     "chooses a list, combo box, tree (\"Branch > Item\" opens the branch) or grid row, a "
     "tab, or a toolbar's button (by its tooltip), by its text or 0-based index"},
    {"double-click", ActionKind::DoubleClick, "double-click CONTROL [\"item\" | #N]",
     "double-clicks a control or item"},
    {"expand", ActionKind::Expand, "expand CONTROL \"item\" | #N", "opens a tree item's branch"},
    {"collapse", ActionKind::Collapse, "collapse CONTROL \"item\" | #N",
     "closes a tree item's branch"},
    {"drag", ActionKind::Drag, "drag CONTROL \"item\" \"target\" [above]",
     "drags a tree item onto another, dropped on its lower half (or its upper half)"},
    {"context", ActionKind::Context, "context CONTROL [\"item\" | #N]",
     "right-clicks a control (or a tree's item): its context menu opens"},
    {"key", ActionKind::Key, "key \"Ctrl+E\"",
     "presses a key with its modifiers: the window's accelerators or the focused control take it; "
     "in the document, Backspace, Delete, Enter, the arrows, Home and End (with Shift to select); "
     "beside a window left open (the Section Wizard's), Ctrl+Z and Ctrl+Y undo and redo in the "
     "document"},
    {"set-cell", ActionKind::SetCell, "set-cell GRID ROW COLUMN \"text\"",
     "clicks a grid cell and types the text into the box it opens (rows, columns from 1)"},
    {"click-cell", ActionKind::ClickCell, "click-cell GRID ROW COLUMN",
     "clicks a grid cell: a toggle changes, a check flips, a Browse button is pressed"},
    {"choose-cell", ActionKind::ChooseCell, "choose-cell GRID ROW COLUMN \"item\" | #N",
     "clicks a grid cell and chooses in the list or tree it opens (\"Branch > Item\")"},
    {"scroll", ActionKind::Scroll, "scroll GRID ROW",
     "scrolls a grid so that the row (from 1) is the first in view, as its scroll box does"},
    {"focus", ActionKind::Focus, "focus CONTROL | focus none",
     "gives the focus to a control, or to no control"},
    {"enter", ActionKind::Enter, "enter", "presses Enter: the default button"},
    {"escape", ActionKind::Escape, "escape", "presses Escape: Cancel"},
    {"tab", ActionKind::Tab, "tab", "moves the focus to the next control"},
    {"shift-tab", ActionKind::ShiftTab, "shift-tab", "moves the focus to the previous control"},
    {"close", ActionKind::Close, "close", "closes the window (its close box), or the document"},
    {"answer", ActionKind::Answer, "answer OK|Cancel|Yes|No|Abort|Retry|Ignore|TryAgain|Continue",
     "answers a message box"},
    {"pick", ActionKind::Pick, "pick \"path\" | pick cancel", "answers a folder or file picker"},
    {"menu", ActionKind::Menu, "menu \"Text\" | menu ID | menu cancel",
     "takes a menu item by its text (\"Popup > Item\") or id; in the document, the Kivo menu's "
     "control by its tag or caption"},
    {"save", ActionKind::Save, "save", "saves the active document"},
    {"save-as", ActionKind::SaveAs, "save-as \"path\"",
     "saves the active document under a new name"},
    {"goto", ActionKind::Goto, "goto \"text\" [N]",
     "puts the insertion point before the N-th occurrence of the text (1 the first)"},
    {"goto-command", ActionKind::GotoCommand, "goto-command N | goto-command KEYWORD [N]",
     "puts the insertion point after the N-th command marker (of that keyword)"},
    {"paragraph-start", ActionKind::ParagraphStart, "paragraph-start N",
     "puts the insertion point at paragraph N's start"},
    {"paragraph-end", ActionKind::ParagraphEnd, "paragraph-end N",
     "puts the insertion point at paragraph N's end, before its mark"},
    {"select-to", ActionKind::SelectTo, "select-to \"text\" [N]",
     "extends the selection from where it starts over the N-th occurrence of the text (\\n "
     "for a paragraph mark)"},
    {"help", ActionKind::Help, "help [ACTION]", "lists the actions, or tells one action's form"},
};

// Built on the first call and unchanged afterwards; C++ makes the initialization of a local static
// safe when several threads arrive at once. Parsing looks up by word, while UserAction::describe
// searches the same map by kind, so two words for one kind would make its output depend on map
// order.
const std::map<std::string_view, ActionKind> &keywords() {
  static const std::map<std::string_view, ActionKind> words = [] {
    std::map<std::string_view, ActionKind> all;
    for (const HelpLine &line : helpLines)
      all.emplace(line.name, line.kind);
    return all;
  }();
  return words;
}

// Read in both directions, by answerName and answerFromName. No code here may be 0, because
// answerFromName uses 0 for an unknown word.
const std::pair<int, std::string_view> answers[] = {
    {IDOK, "OK"},       {IDCANCEL, "Cancel"},     {IDABORT, "Abort"},
    {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"},     {IDYES, "Yes"},
    {IDNO, "No"},       {IDTRYAGAIN, "TryAgain"}, {IDCONTINUE, "Continue"},
};

// A tokenizer over one line: bare words and quoted texts.
class Tokens {
public:
  // Holds a view and copies no characters, so the line must outlive the cursor and the words taken
  // from it. Copying a Tokens is cheap, and the parser uses that to look ahead: it reads from a
  // copy and assigns the copy back once the word fits.
  explicit Tokens(std::string_view line) : rest_(line) {}

  void skipBlanks() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
      rest_.remove_prefix(1);
  }
  // Blanks are dropped first, so trailing spaces or tabs do not count as further text.
  bool atEnd() {
    skipBlanks();
    return rest_.empty();
  }
  bool quotedNext() {
    skipBlanks();
    return !rest_.empty() && rest_.front() == '"';
  }
  // Stops at a blank or a quote and handles no escapes. The result is empty at the end of the line
  // and also when a quoted text comes next, which is how callers notice a missing bare word. For
  // 1001"x" it gives 1001 and leaves the quoted part.
  std::string_view word() {
    skipBlanks();
    std::size_t end = 0;
    while (end < rest_.size() && rest_[end] != ' ' && rest_[end] != '\t' && rest_[end] != '"')
      ++end;
    std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }
  // Decodes a quoted text into `text` and moves past its closing quote: from "a\"b" 2 it takes a"b
  // and leaves the blank and the 2. On failure the cursor stays at the opening quote and `text`
  // may hold a part of the content, so the caller must discard it.
  bool quoted(std::string &text, std::string &error) {
    skipBlanks();
    text.clear();
    if (rest_.empty() || rest_.front() != '"') {
      error = "a text in double quotes is missing";
      return false;
    }
    for (std::size_t i = 1; i < rest_.size(); ++i) {
      char c = rest_[i];
      if (c == '"') {
        rest_.remove_prefix(i + 1);
        return true;
      }
      if (c != '\\') {
        text += c;
        continue;
      }
      // A backslash as the last character has nothing to escape; leaving the loop here reports the
      // missing closing quote and avoids reading past the end.
      if (++i == rest_.size())
        break;
      switch (rest_[i]) {
      case '"':
      case '\\':
        text += rest_[i];
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      // Unknown escapes are refused rather than copied, so a Windows path in quotes needs doubled
      // backslashes: "C:\docs" fails at \d, while "C:\\docs" is read as C:\docs.
      default:
        error = std::string("unknown escape \\") + rest_[i];
        return false;
      }
    }
    error = "a quoted text has no closing quote";
    return false;
  }

private:
  std::string_view rest_;
};

// Succeeds when the whole text is one decimal number within low and high, both included. "12x",
// "+5" and a number too large for int are refused. `value` may already have been written when the
// range check fails, so it counts only after a true result.
bool parseInt(std::string_view text, int low, int high, int &value) {
  auto [stop, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && status == std::errc() && stop == text.data() + text.size() &&
         value >= low && value <= high;
}

// Reads a number counted from 1; `what` names it in the message, as in "0" is no row number (1 or
// more). A quoted text in this place yields an empty word and is therefore reported as a missing
// number.
bool parseNumber(Tokens &tokens, const char *what, int &value, std::string &error) {
  std::string_view word = tokens.word();
  if (!parseInt(word, 1, 0x7FFFFFFF, value)) {
    error = word.empty() ? "a " + std::string(what) + " is missing"
                         : "\"" + std::string(word) + "\" is no " + what + " (1 or more)";
    return false;
  }
  return true;
}

// An optional trailing number (an occurrence); `value` stays unset without one.
bool parseOptionalNumber(Tokens &tokens, const char *what, std::optional<int> &value,
                         std::string &error) {
  // Nothing left on the line is a success without a number. Anything that is left must be a valid
  // number, otherwise the whole action is faulty.
  if (tokens.atEnd())
    return true;
  int number = 0;
  if (!parseNumber(tokens, what, number, error))
    return false;
  value = number;
  return true;
}

// Fills exactly one half of the reference on success: the text for a quoted operand, the id for a
// bare number from -1 to 65535. Leaving both unset is how the callers express that there is no
// control.
bool parseControl(Tokens &tokens, ControlRef &control, std::string &error) {
  if (tokens.quotedNext()) {
    std::string text;
    if (!tokens.quoted(text, error))
      return false;
    control.text = text;
    return true;
  }
  std::string_view word = tokens.word();
  int id = 0;
  if (!parseInt(word, -1, 65535, id)) {
    error = word.empty() ? "a control id or a quoted control text is missing"
                         : "\"" + std::string(word) + "\" is no control id";
    return false;
  }
  control.id = id;
  return true;
}

// An item by quoted text or #index.
bool parseItem(Tokens &tokens, UserAction &action, std::string &error) {
  if (tokens.quotedNext())
    return tokens.quoted(action.text, error);
  std::string_view word = tokens.word();
  int index = 0;
  // The '#' is tested first, so substr(1) is not reached for an empty word. "#0" is the first
  // item; "#" alone and "# 3" fail because the digits must follow directly.
  if (!word.starts_with('#') || !parseInt(word.substr(1), 0, 0x7FFFFFFF, index)) {
    error = "an item reads \"text\" or #index";
    return false;
  }
  action.index = index;
  return true;
}

// The inverse of Tokens::quoted: the escapes written here are the ones it decodes. Escaping the
// newline also keeps a described action on one line, which parseUserScript needs because it splits
// at newlines.
std::string quote(const std::string &text) {
  std::string quoted = "\"";
  for (char c : text) {
    // This adds just the backslash; the character itself follows through the last branch below.
    if (c == '"' || c == '\\')
      quoted += '\\';
    if (c == '\n')
      quoted += "\\n";
    else if (c == '\t')
      quoted += "\\t";
    else
      quoted += c;
  }
  return quoted + '"';
}

} // namespace

std::string answerName(int button) {
  for (const auto &[code, name] : answers)
    if (code == button)
      return std::string(name);
  // A code without a word is shown as its number, which answerFromName does not read back.
  return std::to_string(button);
}

// Compares without regard to case, so "tryagain" finds TryAgain. An empty name matches nothing and
// gives 0.
int answerFromName(std::string_view name) {
  for (const auto &[code, word] : answers) {
    // Equal lengths make the indexing below valid for both words and keep a mere beginning such as
    // "Can" from matching.
    if (word.size() != name.size())
      continue;
    bool same = true;
    // The casts are needed because std::tolower has undefined behaviour for a negative char.
    for (std::size_t i = 0; i < name.size(); ++i)
      same = same && std::tolower(static_cast<unsigned char>(word[i])) ==
                         std::tolower(static_cast<unsigned char>(name[i]));
    if (same)
      return code;
  }
  return 0;
}

// An empty result has two meanings, told apart by `error`: empty for a blank or comment line, set
// for a fault. It is cleared first so that a message from an earlier call cannot be mistaken for a
// new one.
std::optional<UserAction> parseUserAction(std::string_view line, std::string &error) {
  error.clear();
  Tokens tokens(line);
  if (tokens.atEnd() || tokens.word().starts_with('#'))
    return std::nullopt;
  // The comment test above consumed the first word, so reading starts over from the whole line.
  tokens = Tokens(line);
  std::string_view keyword = tokens.word();
  auto found = keywords().find(keyword);
  if (found == keywords().end()) {
    // The keyword is empty when the line starts with a quote, since blank lines have already
    // returned.
    error = keyword.empty() ? "an action starts with its name"
                            : "unknown action \"" + std::string(keyword) + "\"";
    return std::nullopt;
  }
  UserAction action;
  action.kind = found->second;
  bool good = true;
  switch (action.kind) {
  case ActionKind::Set:
    good = parseControl(tokens, action.control, error) && tokens.quoted(action.text, error);
    break;
  case ActionKind::Type:
    // The first operand is ambiguous until the next one is seen. In type "abc" it is first stored
    // as a control's text and then moved to the action's text; in type "Name" "abc" it stays the
    // control and the second text is typed.
    good = parseControl(tokens, action.control, error);
    // One quoted text alone is the text, typed where the insertion point is.
    if (good && action.control.text && tokens.atEnd()) {
      action.text = *action.control.text;
      // Must follow the copy above, which reads from this reference. The emptied control marks
      // typing at the insertion point, and describe checks for it.
      action.control = {};
    } else if (good) {
      good = tokens.quoted(action.text, error);
    }
    break;
  case ActionKind::Click:
  case ActionKind::Tick:
  case ActionKind::Untick:
  case ActionKind::Clear:
    good = parseControl(tokens, action.control, error);
    break;
  case ActionKind::SetCell:
  case ActionKind::ClickCell:
  case ActionKind::ChooseCell:
    // The && chain reads the operands in the order they are written and stops at the first
    // failure, so `error` keeps the message for that operand.
    good = parseControl(tokens, action.control, error) &&
           parseNumber(tokens, "row number", action.row, error) &&
           parseNumber(tokens, "column number", action.column, error);
    if (good && action.kind == ActionKind::SetCell)
      good = tokens.quoted(action.text, error);
    else if (good && action.kind == ActionKind::ChooseCell)
      good = parseItem(tokens, action, error);
    break;
  case ActionKind::Scroll:
    good = parseControl(tokens, action.control, error) &&
           parseNumber(tokens, "row number", action.row, error);
    break;
  case ActionKind::SaveAs:
    if (tokens.quotedNext()) {
      good = tokens.quoted(action.text, error);
    } else {
      // A bare path ends at the first blank and keeps its backslashes as they are; a path with
      // spaces has to be quoted and then follows the escape rules.
      action.text = std::string(tokens.word());
      if (action.text.empty()) {
        error = "save-as takes the path to save to";
        good = false;
      }
    }
    break;
  case ActionKind::Goto:
  case ActionKind::SelectTo:
    good = tokens.quoted(action.text, error) &&
           parseOptionalNumber(tokens, "occurrence number", action.index, error);
    break;
  case ActionKind::GotoCommand: {
    // Looks at the next word on a copy to decide between the two forms: "goto-command 3" sets
    // index 3 with no text, and "goto-command end 2" sets the text END and index 2.
    Tokens peek = tokens;
    std::string_view word = peek.word();
    int number = 0;
    if (parseInt(word, 1, 0x7FFFFFFF, number)) {
      tokens = peek;
      action.index = number;
    } else if (!word.empty() &&
               word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                      "abcdefghijklmnopqrstuvwxyz") == std::string_view::npos) {
      tokens = peek;
      // Keywords are stored in upper case, so the spelling in a script does not matter.
      // Restricting them to ASCII letters keeps a word such as "3x" from passing as a keyword.
      for (char c : word)
        action.text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      good = parseOptionalNumber(tokens, "occurrence number", action.index, error);
    } else {
      error = "goto-command takes a marker's number or a keyword (OPEN, REPEAT, END, ...)";
      good = false;
    }
    break;
  }
  case ActionKind::ParagraphStart:
  case ActionKind::ParagraphEnd: {
    int number = 0;
    good = parseNumber(tokens, "paragraph number", number, error);
    // Also runs when the number was faulty, which does no harm because the action is dropped below
    // once `good` is false.
    action.index = number;
    break;
  }
  case ActionKind::Help:
    // The word is not checked against the table here; ActionHelp answers an unknown one with an
    // empty text.
    action.text = std::string(tokens.word());
    break;
  case ActionKind::Choose:
    good = parseControl(tokens, action.control, error) && parseItem(tokens, action, error);
    break;
  case ActionKind::DoubleClick:
    // The item is optional, so the end of the line is tested before parseItem, which would report
    // a missing item as a fault.
    good = parseControl(tokens, action.control, error) &&
           (tokens.atEnd() || parseItem(tokens, action, error));
    break;
  case ActionKind::Focus:
    // The bare word none leaves the control reference empty and so means no control, whereas focus
    // "none" looks for a control with that text.
    if (!tokens.quotedNext()) {
      Tokens peek = tokens;
      if (peek.word() == "none") {
        tokens = peek;
        break;
      }
    }
    good = parseControl(tokens, action.control, error);
    break;
  case ActionKind::Answer: {
    std::string_view word = tokens.word();
    action.answer = answerFromName(word);
    if (action.answer == 0) {
      error = "answer takes OK, Cancel, Yes, No, Abort, Retry, Ignore, TryAgain or Continue";
      good = false;
    }
    break;
  }
  case ActionKind::Pick:
    if (!tokens.quotedNext() && tokens.word() == "cancel")
      action.cancel = true;
    else
      good = tokens.quoted(action.text, error);
    break;
  case ActionKind::Menu: {
    // A quoted text is an item's text even if it reads "cancel"; the bare word closes the menu. A
    // bare number from 0 to 65535 is a command id, kept in `index` and written without '#'.
    if (tokens.quotedNext()) {
      good = tokens.quoted(action.text, error);
      break;
    }
    std::string_view word = tokens.word();
    int id = 0;
    if (word == "cancel") {
      action.cancel = true;
    } else if (parseInt(word, 0, 65535, id)) {
      action.index = id;
    } else {
      error = "menu takes an item's \"text\", its command id or cancel";
      good = false;
    }
    break;
  }
  case ActionKind::Expand:
  case ActionKind::Collapse:
    good = parseControl(tokens, action.control, error) && parseItem(tokens, action, error);
    break;
  case ActionKind::Drag:
    good = parseControl(tokens, action.control, error) && tokens.quoted(action.text, error) &&
           tokens.quoted(action.target, error);
    if (good && !tokens.atEnd()) {
      // Reads ahead on a copy so that a word other than "above" stays unread and is reported as
      // unexpected text below.
      Tokens peek = tokens;
      if (peek.word() == "above") {
        tokens = peek;
        action.above = true;
      }
    }
    break;
  case ActionKind::Context:
    good = parseControl(tokens, action.control, error) &&
           (tokens.atEnd() || parseItem(tokens, action, error));
    break;
  case ActionKind::Key:
    // The key is parsed here so that a bad one is refused while the script is read. The parsed
    // result is dropped; the action carries the text.
    good = tokens.quoted(action.text, error) && parseAcceleratorKey(action.text, error).has_value();
    break;
  // The kinds that end up here, such as enter, tab, close and save, take no operands.
  default:
    break;
  }
  // One check for every kind, so the cases above need not look for leftovers. It also means that a
  // comment cannot follow an action on its line. Testing `good` first keeps an earlier message
  // from being replaced.
  if (good && !tokens.atEnd()) {
    error = "unexpected text after the action";
    good = false;
  }
  if (!good)
    return std::nullopt;
  return action;
}

// All or nothing: the first fault discards the actions already read. A script with nothing but
// blank lines and comments gives an empty list, which is not a fault.
std::optional<std::vector<UserAction>> parseUserScript(std::string_view script,
                                                       std::string &error) {
  std::vector<UserAction> actions;
  int number = 0;
  while (!script.empty()) {
    // Counts skipped lines too, so the number matches the line a person sees in an editor.
    ++number;
    std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    // The last line may lack a newline; then the rest is removed whole, because adding 1 to npos
    // would wrap to 0 and the loop would not end.
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    // Scripts with CRLF line ends leave a carriage return, which would otherwise become part of
    // the last word or count as unexpected text.
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    std::string fault;
    std::optional<UserAction> action = parseUserAction(line, fault);
    // The fault text decides, not the missing action, since a blank or comment line gives no
    // action either.
    if (!fault.empty()) {
      error = "line " + std::to_string(number) + ": " + fault;
      return std::nullopt;
    }
    if (action) {
      action->line = number;
      actions.push_back(std::move(*action));
    }
  }
  return actions;
}

// Texts are written out in full, including one meant for a password edit; DescribeAction is the
// form for echoes that must mask them.
std::string UserAction::describe() const {
  std::string name;
  for (const auto &[word, which] : keywords())
    if (which == kind)
      name = word;
  // An id takes precedence over a text, and neither gives "none", the form that focus reads back.
  std::string where = control.id ? std::to_string(*control.id)
                                 : (control.text ? quote(*control.text) : std::string("none"));
  // An item written as #N or as quoted text, with the index taking precedence. Menu ids and
  // occurrence numbers do not use this, because their syntax has no '#'.
  std::string item = index ? "#" + std::to_string(*index) : quote(text);
  switch (kind) {
  case ActionKind::Type:
    if (!control.id && !control.text)
      return name + " " + quote(text);
    return name + " " + where + " " + quote(text);
  case ActionKind::Set:
    return name + " " + where + " " + quote(text);
  case ActionKind::Click:
  case ActionKind::Tick:
  case ActionKind::Untick:
  case ActionKind::Focus:
    return name + " " + where;
  case ActionKind::Choose:
    return name + " " + where + " " + item;
  case ActionKind::DoubleClick:
    return name + " " + where + (index || !text.empty() ? " " + item : std::string());
  case ActionKind::Answer:
    return name + " " + answerName(answer);
  case ActionKind::Pick:
    return name + " " + (cancel ? std::string("cancel") : quote(text));
  case ActionKind::Menu:
    return name + " " +
           (cancel  ? std::string("cancel")
            : index ? std::to_string(*index)
                    : quote(text));
  case ActionKind::Expand:
  case ActionKind::Collapse:
    return name + " " + where + " " + item;
  case ActionKind::Drag:
    return name + " " + where + " " + quote(text) + " " + quote(target) + (above ? " above" : "");
  case ActionKind::Context:
    return name + " " + where + (index || !text.empty() ? " " + item : std::string());
  case ActionKind::Key:
    return name + " " + quote(text);
  case ActionKind::Clear:
    return name + " " + where;
  case ActionKind::SetCell:
  case ActionKind::ClickCell:
  case ActionKind::ChooseCell: {
    std::string cell =
        name + " " + where + " " + std::to_string(row) + " " + std::to_string(column);
    if (kind == ActionKind::SetCell)
      return cell + " " + quote(text);
    return kind == ActionKind::ChooseCell ? cell + " " + item : cell;
  }
  case ActionKind::Scroll:
    return name + " " + where + " " + std::to_string(row);
  case ActionKind::SaveAs:
    return name + " " + quote(text);
  case ActionKind::Goto:
  case ActionKind::SelectTo:
    return name + " " + quote(text) + (index ? " " + std::to_string(*index) : std::string());
  case ActionKind::GotoCommand:
    return name + (text.empty() ? std::string() : " " + text) +
           (index ? " " + std::to_string(*index) : std::string());
  case ActionKind::ParagraphStart:
  case ActionKind::ParagraphEnd:
    // The parser sets an index of 1 or more; the 0 stands in for an action built in code without
    // one, and it would not parse again.
    return name + " " + std::to_string(index.value_or(0));
  case ActionKind::Help:
    return name + (text.empty() ? std::string() : " " + text);
  default:
    return name;
  }
}

// Type, Menu and Key answer false here although they can also be aimed at the document, because
// they work on other prompts too. A new kind falls to false until it is listed.
bool IsDocumentAction(ActionKind kind) {
  switch (kind) {
  case ActionKind::Save:
  case ActionKind::SaveAs:
  case ActionKind::Goto:
  case ActionKind::GotoCommand:
  case ActionKind::ParagraphStart:
  case ActionKind::ParagraphEnd:
  case ActionKind::SelectTo:
    return true;
  default:
    return false;
  }
}

std::string ActionHelp(const std::string &action) {
  std::string text;
  if (action.empty()) {
    // The longest name sets the column: with "paragraph-start" at 15 characters the texts start 17
    // after the indent, so "set" gets 14 blanks. Since the width is the maximum, the unsigned
    // subtraction below cannot wrap.
    std::size_t width = 0;
    for (const HelpLine &line : helpLines)
      width = std::max(width, std::string_view(line.name).size());
    for (const HelpLine &line : helpLines)
      text += "  " + std::string(line.name) +
              std::string(width + 2 - std::string_view(line.name).size(), ' ') + line.text + "\n";
    return "Actions (help ACTION tells one's form):\n" + text;
  }
  for (const HelpLine &line : helpLines)
    if (action == line.name)
      return std::string(line.form) + "\n  " + line.text + "\n";
  // Still empty at this point, which tells the caller that the action is unknown.
  return text;
}

} // namespace host::ui
