#include "host/ui/user_action.h"

#include "host/ui/window_messages.h"

#include <cctype>
#include <charconv>
#include <map>

namespace host::ui {
namespace {

const std::map<std::string_view, ActionKind> &keywords() {
  static const std::map<std::string_view, ActionKind> words = {
      {"set", ActionKind::Set},
      {"type", ActionKind::Type},
      {"click", ActionKind::Click},
      {"tick", ActionKind::Tick},
      {"untick", ActionKind::Untick},
      {"choose", ActionKind::Choose},
      {"double-click", ActionKind::DoubleClick},
      {"focus", ActionKind::Focus},
      {"enter", ActionKind::Enter},
      {"escape", ActionKind::Escape},
      {"tab", ActionKind::Tab},
      {"shift-tab", ActionKind::ShiftTab},
      {"close", ActionKind::Close},
      {"answer", ActionKind::Answer},
      {"pick", ActionKind::Pick},
      {"menu", ActionKind::Menu},
      {"expand", ActionKind::Expand},
      {"collapse", ActionKind::Collapse},
      {"drag", ActionKind::Drag},
  };
  return words;
}

const std::pair<int, std::string_view> answers[] = {
    {IDOK, "OK"},       {IDCANCEL, "Cancel"},     {IDABORT, "Abort"},
    {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"},     {IDYES, "Yes"},
    {IDNO, "No"},       {IDTRYAGAIN, "TryAgain"}, {IDCONTINUE, "Continue"},
};

// A tokenizer over one line: bare words and quoted texts.
class Tokens {
public:
  explicit Tokens(std::string_view line) : rest_(line) {}

  void skipBlanks() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
      rest_.remove_prefix(1);
  }
  bool atEnd() {
    skipBlanks();
    return rest_.empty();
  }
  bool quotedNext() {
    skipBlanks();
    return !rest_.empty() && rest_.front() == '"';
  }
  std::string_view word() {
    skipBlanks();
    std::size_t end = 0;
    while (end < rest_.size() && rest_[end] != ' ' && rest_[end] != '\t' && rest_[end] != '"')
      ++end;
    std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }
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

bool parseInt(std::string_view text, int low, int high, int &value) {
  auto [stop, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && status == std::errc() && stop == text.data() + text.size() &&
         value >= low && value <= high;
}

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
  if (!word.starts_with('#') || !parseInt(word.substr(1), 0, 0x7FFFFFFF, index)) {
    error = "an item reads \"text\" or #index";
    return false;
  }
  action.index = index;
  return true;
}

std::string quote(const std::string &text) {
  std::string quoted = "\"";
  for (char c : text) {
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
  return std::to_string(button);
}

int answerFromName(std::string_view name) {
  for (const auto &[code, word] : answers) {
    if (word.size() != name.size())
      continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i)
      same = same && std::tolower(static_cast<unsigned char>(word[i])) ==
                         std::tolower(static_cast<unsigned char>(name[i]));
    if (same)
      return code;
  }
  return 0;
}

std::optional<UserAction> parseUserAction(std::string_view line, std::string &error) {
  error.clear();
  Tokens tokens(line);
  if (tokens.atEnd() || tokens.word().starts_with('#'))
    return std::nullopt;
  tokens = Tokens(line);
  std::string_view keyword = tokens.word();
  auto found = keywords().find(keyword);
  if (found == keywords().end()) {
    error = keyword.empty() ? "an action starts with its name"
                            : "unknown action \"" + std::string(keyword) + "\"";
    return std::nullopt;
  }
  UserAction action;
  action.kind = found->second;
  bool good = true;
  switch (action.kind) {
  case ActionKind::Set:
  case ActionKind::Type:
    good = parseControl(tokens, action.control, error) && tokens.quoted(action.text, error);
    break;
  case ActionKind::Click:
  case ActionKind::Tick:
  case ActionKind::Untick:
    good = parseControl(tokens, action.control, error);
    break;
  case ActionKind::Choose:
    good = parseControl(tokens, action.control, error) && parseItem(tokens, action, error);
    break;
  case ActionKind::DoubleClick:
    good = parseControl(tokens, action.control, error) &&
           (tokens.atEnd() || parseItem(tokens, action, error));
    break;
  case ActionKind::Focus:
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
    good = parseControl(tokens, action.control, error) && tokens.quoted(action.text, error);
    break;
  case ActionKind::Drag:
    good = parseControl(tokens, action.control, error) && tokens.quoted(action.text, error) &&
           tokens.quoted(action.target, error);
    break;
  default:
    break;
  }
  if (good && !tokens.atEnd()) {
    error = "unexpected text after the action";
    good = false;
  }
  if (!good)
    return std::nullopt;
  return action;
}

std::optional<std::vector<UserAction>> parseUserScript(std::string_view script,
                                                       std::string &error) {
  std::vector<UserAction> actions;
  int number = 0;
  while (!script.empty()) {
    ++number;
    std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    std::string fault;
    std::optional<UserAction> action = parseUserAction(line, fault);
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

std::string UserAction::describe() const {
  std::string name;
  for (const auto &[word, which] : keywords())
    if (which == kind)
      name = word;
  std::string where = control.id ? std::to_string(*control.id)
                                  : (control.text ? quote(*control.text) : std::string("none"));
  std::string item = index ? "#" + std::to_string(*index) : quote(text);
  switch (kind) {
  case ActionKind::Set:
  case ActionKind::Type:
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
    return name + " " + (cancel ? std::string("cancel") : index ? std::to_string(*index) : quote(text));
  case ActionKind::Expand:
  case ActionKind::Collapse:
    return name + " " + where + " " + quote(text);
  case ActionKind::Drag:
    return name + " " + where + " " + quote(text) + " " + quote(target);
  default:
    return name;
  }
}

} // namespace host::ui
