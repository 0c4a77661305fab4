#include "kivo/foundation/platform/property_bag.h"

#include "kivo/foundation/com_text.h"
#include "kivo/foundation/platform/parameter_tokens.h"

#include <bitset>
#include <vector>

namespace {

using Kind = KivoParameterTokenKind;

[[noreturn]] void fail(KivoPropertyBagError error) { throw static_cast<int>(error); }

std::string bytesOf(host::com::BSTR value) { return bstrToKivoString(value).str(); }

// Backslashes doubled first, then quotes escaped, so that reading gives the value back.
std::string escapedValue(const std::string &value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\' || c == '\'')
      out += '\\';
    out += c;
  }
  return out;
}

// The kinds of token the parser accepts next.
class Expected {
public:
  Expected(std::initializer_list<Kind> kinds) {
    for (const Kind kind : kinds)
      set.set(static_cast<std::size_t>(kind));
  }
  bool accepts(Kind kind) const { return set.test(static_cast<std::size_t>(kind)); }

private:
  std::bitset<5> set;
};

} // namespace

KivoPropertyBag::KivoPropertyBag(const char *text) {
  if (text != nullptr)
    parse(text);
}

KivoPropertyBag::KivoPropertyBag(host::com::BSTR text) {
  if (text != nullptr)
    parse(bstrToKivoString(text).str());
}

// Four states: 0 between groups, 1 inside a group, 2 at a key, 3 at a value.
void KivoPropertyBag::parse(const std::string &text) {
  const std::vector<KivoParameterToken> tokens = tokenizeParameterString(text);
  int state = 0;
  Expected expected{Kind::Blank, Kind::Name};
  std::string key;
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    const KivoParameterToken &token = tokens[at];
    if (!expected.accepts(token.kind))
      fail(KivoPropertyBagError::UnexpectedToken);
    const bool blank = token.kind == Kind::Blank;
    const auto isMark = [&](char mark) {
      return token.kind == Kind::Punctuation && token.text[0] == mark;
    };
    switch (state) {
    case 0:
      if (blank) {
        // Blanks between groups are allowed only at the end of the text.
        expected = {};
      } else if (token.kind == Kind::Name) {
        if (!hasGroup(token.text))
          groups[token.text];
        currentGroup = &groups[token.text];
        state = 1;
        expected = {Kind::Blank, Kind::Punctuation};
      } else if (isMark('|')) {
        expected = {Kind::Blank, Kind::Name};
      } else {
        fail(KivoPropertyBagError::UnexpectedToken);
      }
      break;
    case 1:
      if (blank) {
        expected = {Kind::Name};
      } else if (token.kind == Kind::Name) {
        --at; // read again as the key
        state = 2;
        expected = {Kind::Name};
      } else if (isMark('(')) {
        expected = {Kind::Blank, Kind::Name, Kind::Punctuation};
      } else if (isMark(')')) {
        state = 0;
        expected = {Kind::Blank, Kind::Name, Kind::Punctuation};
      } else {
        fail(KivoPropertyBagError::UnexpectedToken);
      }
      break;
    case 2:
      if (blank) {
        expected = {Kind::Name};
      } else if (token.kind == Kind::Name) {
        key = token.text;
        expected = {Kind::Blank, Kind::Punctuation};
      } else if (isMark('=')) {
        state = 3;
        expected = {Kind::Blank, Kind::Value};
      } else {
        fail(KivoPropertyBagError::UnexpectedToken);
      }
      break;
    default:
      if (blank) {
        expected = {Kind::Value};
      } else if (isMark('=')) {
        expected = {Kind::Value, Kind::Blank};
      } else if (token.kind == Kind::Value) {
        (*currentGroup)[key] = token.text;
        if (at + 1 < tokens.size() &&
            (tokens[at + 1].kind == Kind::Blank ||
             (tokens[at + 1].kind == Kind::Punctuation && tokens[at + 1].text == ",")))
          ++at;
        state = 1;
        expected = {Kind::Name, Kind::Punctuation};
      } else {
        fail(KivoPropertyBagError::UnexpectedToken);
      }
      break;
    }
  }
  if (state != 0)
    fail(KivoPropertyBagError::BadText);
}

const host::com::Bstr &KivoPropertyBag::toText() {
  std::string text;
  for (const auto &[name, properties] : groups) {
    if (!text.empty())
      text += '|';
    text += name + '(';
    bool first = true;
    for (const auto &[key, value] : properties) {
      if (!first)
        text += ' ';
      first = false;
      text += key + "='" + escapedValue(value) + '\'';
    }
    text += ')';
  }
  cached = kivoStringToBstr(text);
  cachedBytes = std::move(text);
  return cached;
}

void KivoPropertyBag::addGroup(const KivoString &name, bool makeCurrent) {
  const auto [group, added] = groups.try_emplace(name.str());
  if (!added)
    fail(KivoPropertyBagError::Membership);
  if (makeCurrent)
    currentGroup = &group->second;
}

void KivoPropertyBag::selectGroup(const KivoString &name) { currentGroup = &groupNamed(name); }

bool KivoPropertyBag::hasGroup(const KivoString &name) const {
  return groups.find(name.str()) != groups.end();
}

KivoPropertyBag::Properties &KivoPropertyBag::groupNamed(const KivoString &name) {
  const auto found = groups.find(name.str());
  if (found == groups.end())
    fail(KivoPropertyBagError::Membership);
  return found->second;
}

const KivoPropertyBag::Properties &KivoPropertyBag::groupNamed(const KivoString &name) const {
  return const_cast<KivoPropertyBag &>(*this).groupNamed(name);
}

KivoPropertyBag::Properties &KivoPropertyBag::current() const {
  if (currentGroup == nullptr)
    fail(KivoPropertyBagError::Membership);
  return *currentGroup;
}

namespace {

void addProperty(std::map<std::string, std::string> &properties, const KivoString &key,
                 host::com::BSTR value) {
  if (!properties.try_emplace(key.str(), bytesOf(value)).second)
    fail(KivoPropertyBagError::Membership);
}

void changeProperty(std::map<std::string, std::string> &properties, const KivoString &key,
                    host::com::BSTR value) {
  const auto found = properties.find(key.str());
  if (found == properties.end())
    fail(KivoPropertyBagError::Membership);
  found->second = bytesOf(value);
}

void readProperty(const std::map<std::string, std::string> &properties, const KivoString &key,
                  host::com::Bstr &value) {
  const auto found = properties.find(key.str());
  if (found == properties.end())
    fail(KivoPropertyBagError::Membership);
  value = kivoStringToBstr(found->second);
}

} // namespace

void KivoPropertyBag::setProperty(const KivoString &group, const KivoString &key,
                                  host::com::BSTR value) {
  addProperty(groupNamed(group), key, value);
}

void KivoPropertyBag::setProperty(const KivoString &key, host::com::BSTR value) {
  addProperty(current(), key, value);
}

void KivoPropertyBag::replaceProperty(const KivoString &group, const KivoString &key,
                                      host::com::BSTR value) {
  changeProperty(groupNamed(group), key, value);
}

void KivoPropertyBag::replaceProperty(const KivoString &key, host::com::BSTR value) {
  changeProperty(current(), key, value);
}

void KivoPropertyBag::getProperty(const KivoString &group, const KivoString &key,
                                  host::com::Bstr &value) const {
  readProperty(groupNamed(group), key, value);
}

void KivoPropertyBag::getProperty(const KivoString &key, host::com::Bstr &value) const {
  readProperty(current(), key, value);
}

bool KivoPropertyBag::hasProperty(const KivoString &group, const KivoString &key) const {
  const auto found = groups.find(group.str());
  return found != groups.end() && found->second.count(key.str()) != 0;
}

bool KivoPropertyBag::hasProperty(const KivoString &key) const {
  return current().count(key.str()) != 0;
}
