// Shop.so: the sample domain library. It serves the Shop domain (Shop.dom) from a SQLite data
// file that it opens read-only: the file the Store's Database argument names, or the sample data
// set. Identifiers are the class name, a backslash and the row's key ("Customer\2",
// "OrderLine\101.2"), so that the class of every identifier is plain to see.
#include "shop_data.h"
#include "shop_paths.h"

#include "kivo/domains/query_response.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

QueryResponse response;
ShopData data;
// The data file the library works on: the last one a Store was opened with.
std::string currentDatabase = SHOP_DEFAULT_DATABASE;

struct Identifier {
  std::string className;
  std::string key;
};

std::vector<std::string> splitWords(const char *request) {
  std::vector<std::string> words;
  std::istringstream in(request);
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9')
    return digit - '0';
  if (digit >= 'a' && digit <= 'f')
    return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F')
    return digit - 'A' + 10;
  return -1;
}

// Request arguments come with white space and backslashes written as "\xHH".
std::string unescape(const std::string &text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\\' && at + 3 < text.size() && text[at + 1] == 'x' &&
        hexValue(text[at + 2]) >= 0 && hexValue(text[at + 3]) >= 0) {
      plain += static_cast<char>(hexValue(text[at + 2]) * 16 + hexValue(text[at + 3]));
      at += 3;
    } else {
      plain += text[at];
    }
  }
  return plain;
}

// Answers that the system decodes are written the same way.
std::string escape(const std::string &text) {
  std::string escaped;
  for (const char character : text) {
    if (character == '\\' || std::isspace(static_cast<unsigned char>(character))) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(character));
      escaped += code;
    } else {
      escaped += character;
    }
  }
  return escaped;
}

Identifier parseIdentifier(const std::string &identifier) {
  const std::size_t slash = identifier.find('\\');
  if (slash == std::string::npos)
    return {identifier, ""};
  return {identifier.substr(0, slash), identifier.substr(slash + 1)};
}

// The key's parts, which the statements take as parameters: "101.2" gives 101 and 2.
std::vector<std::string> keyParts(const std::string &key) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', start)) {
    parts.push_back(key.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(key.substr(start));
  return parts;
}

bool openData(const std::string &path) {
  std::string error;
  if (data.open(path, error)) {
    currentDatabase = path;
    return true;
  }
  response.appendError(("The shop data file " + path + " cannot be opened: " + error).c_str());
  return false;
}

bool ensureData() { return data.isOpen() || openData(currentDatabase); }

// The statement that proves a row of the class exists.
const std::map<std::string, const char *> kExists = {
    {"Store", "SELECT 1 FROM store WHERE ? = 'main'"},
    {"Customer", "SELECT 1 FROM customer WHERE id = ?"},
    {"Order", "SELECT 1 FROM orders WHERE id = ?"},
    {"OrderLine", "SELECT 1 FROM order_line WHERE order_id = ? AND line = ?"},
    {"Part", "SELECT 1 FROM part WHERE code = ?"},
    {"Assembly", "SELECT 1 FROM part WHERE code = ? AND code IN (SELECT parent FROM part)"},
};

// The statement of each member, by class and member name. Relationship statements answer
// identifiers; the graphic attribute answers the picture's file.
const std::map<std::pair<std::string, std::string>, const char *> kMembers = {
    {{"Store", "Name"}, "SELECT name FROM store WHERE ? = 'main' LIMIT 1"},
    {{"Store", "Customers"},
     "SELECT 'Customer\\' || id FROM customer WHERE ? = 'main' ORDER BY id"},
    {{"Store", "Parts"},
     "SELECT 'Part\\' || code FROM part WHERE ? = 'main' AND parent IS NULL ORDER BY position"},
    {{"Store", "Orders"}, "SELECT 'Order\\' || id FROM orders WHERE ? = 'main' ORDER BY id"},
    {{"Customer", "Number"}, "SELECT id FROM customer WHERE id = ?"},
    {{"Customer", "Name"}, "SELECT name FROM customer WHERE id = ?"},
    {{"Customer", "City"}, "SELECT city FROM customer WHERE id = ?"},
    {{"Customer", "Orders"}, "SELECT 'Order\\' || id FROM orders WHERE customer = ? ORDER BY id"},
    {{"Order", "Number"}, "SELECT id FROM orders WHERE id = ?"},
    {{"Order", "Placed"}, "SELECT placed FROM orders WHERE id = ?"},
    {{"Order", "Customer"}, "SELECT 'Customer\\' || customer FROM orders WHERE id = ?"},
    {{"Order", "Lines"},
     "SELECT 'OrderLine\\' || order_id || '.' || line FROM order_line WHERE order_id = ? "
     "ORDER BY line"},
    {{"Order", "Total"},
     "SELECT printf('%.2f', SUM(l.quantity * p.price)) FROM order_line l "
     "JOIN part p ON p.code = l.part WHERE l.order_id = ?"},
    {{"OrderLine", "Line"}, "SELECT line FROM order_line WHERE order_id = ? AND line = ?"},
    {{"OrderLine", "Quantity"}, "SELECT quantity FROM order_line WHERE order_id = ? AND line = ?"},
    {{"OrderLine", "Amount"},
     "SELECT printf('%.2f', l.quantity * p.price) FROM order_line l JOIN part p "
     "ON p.code = l.part WHERE l.order_id = ? AND l.line = ?"},
    {{"OrderLine", "Part"},
     "SELECT 'Part\\' || part FROM order_line WHERE order_id = ? AND line = ?"},
    {{"OrderLine", "Order"},
     "SELECT 'Order\\' || order_id FROM order_line WHERE order_id = ? AND line = ?"},
    {{"Part", "Code"}, "SELECT code FROM part WHERE code = ?"},
    {{"Part", "Name"}, "SELECT name FROM part WHERE code = ?"},
    {{"Part", "Price"}, "SELECT price FROM part WHERE code = ?"},
    {{"Part", "Picture"}, "SELECT picture FROM part WHERE code = ? AND picture IS NOT NULL"},
    {{"Part", "SubParts"}, "SELECT 'Part\\' || code FROM part WHERE parent = ? ORDER BY position"},
    {{"Part", "Assembly"},
     "SELECT 'Part\\' || parent FROM part WHERE code = ? AND parent IS NOT NULL"},
    {{"Part", "PartCount"}, "SELECT COUNT(*) FROM part WHERE parent = ?"},
};

bool exists(const Identifier &object) {
  const auto statement = kExists.find(object.className);
  if (statement == kExists.end())
    return false;
  std::string error;
  return data.value(statement->second, keyParts(object.key), error).has_value();
}

// A new object: a Store opens its data file, any other class names the row by its arguments.
void construct(const std::vector<std::string> &words) {
  if (words.size() < 2) {
    response.appendError("The request names no class.");
    return;
  }
  const std::string &className = words[1];
  if (className == "Store") {
    const std::string path = words.size() > 2 ? unescape(words[2]) : "";
    if (!openData(path.empty() ? std::string(SHOP_DEFAULT_DATABASE) : path))
      return;
    response.appendResult("Store\\main");
    return;
  }
  if (!ensureData())
    return;
  std::string key;
  for (std::size_t at = 2; at < words.size(); ++at)
    key += (at > 2 ? "." : "") + unescape(words[at]);
  const Identifier object{className == "Assembly" ? "Part" : className, key};
  if (!exists(object)) {
    response.appendError(("The shop has no " + className + " " + key + ".").c_str());
    return;
  }
  response.appendResult((object.className + "\\" + key).c_str());
}

// Parts made of other parts are Assemblies.
void derivedClass(const std::vector<std::string> &words) {
  if (words.size() < 2 || !ensureData())
    return response.appendError("The request names no object.");
  const Identifier object = parseIdentifier(words[1]);
  if (!exists(object))
    return response.appendError(("The shop has no object " + words[1] + ".").c_str());
  if (object.className == "Part" && exists({"Assembly", object.key}))
    return response.appendResult("Assembly");
  response.appendResult(object.className.c_str());
}

void decompose(const std::vector<std::string> &words) {
  if (words.size() < 2 || !ensureData())
    return response.appendError("The request names no object.");
  const Identifier object = parseIdentifier(words[1]);
  if (object.className == "Store")
    return response.appendResult(escape(currentDatabase).c_str());
  for (const std::string &part : keyParts(object.key))
    response.appendResult(escape(part).c_str());
}

void selected() {
  if (!ensureData())
    return;
  std::string error;
  const std::vector<std::string> rows =
      data.column("SELECT class || '\\' || key FROM selected ORDER BY position", {}, error);
  if (!error.empty())
    return response.appendError(error.c_str());
  // An empty first line tells that nothing is selected.
  if (rows.empty())
    response.appendResult("");
  for (const std::string &row : rows)
    response.appendResult(row.c_str());
}

// A data file may come with a schema of its own: "<file>.dom" beside it.
void schema(const std::vector<std::string> &words) {
  if (words.size() < 2 || words[1] != "Store")
    return;
  const std::string path = words.size() > 2 ? unescape(words[2]) : "";
  if (path.empty())
    return;
  fs::path own(path);
  own.replace_extension(".dom");
  std::error_code error;
  if (fs::is_regular_file(own, error))
    response.appendResult(own.string().c_str());
}

// The picture's file, in the size asked for, or one inch square when none was asked for. The
// request ends with the size asked for: width, height and unit code.
void picture(const std::string &file, const std::vector<std::string> &words) {
  const fs::path full = fs::path(currentDatabase).parent_path() / file;
  std::string size = "1 1 0";
  const std::size_t count = words.size();
  if (count >= 5 && std::atof(words[count - 3].c_str()) > 0 &&
      std::atof(words[count - 2].c_str()) > 0)
    size = words[count - 3] + " " + words[count - 2] + " " + words[count - 1];
  response.appendResult((escape(full.string()) + " png " + size).c_str());
}

void member(const std::vector<std::string> &words) {
  if (words.size() < 2)
    return response.appendError(("The request " + words[0] + " names no object.").c_str());
  if (!ensureData())
    return;
  const Identifier object = parseIdentifier(words[1]);
  auto statement = kMembers.find({object.className, words[0]});
  if (statement == kMembers.end())
    return response.appendError(
        ("The class " + object.className + " has no member " + words[0] + ".").c_str());
  std::string error;
  const std::vector<std::string> rows = data.column(statement->second, keyParts(object.key), error);
  if (!error.empty())
    return response.appendError(error.c_str());
  if (words[0] == "Picture") {
    if (!rows.empty())
      picture(rows.front(), words);
    return;
  }
  for (const std::string &row : rows)
    response.appendResult(row.c_str());
}

void answer(const char *request) {
  response.clear();
  const std::vector<std::string> words = splitWords(request);
  if (words.empty())
    return response.appendError("The request is empty.");
  const std::string &operation = words[0];
  if (operation == "#Construct#" || operation == "#Connect#")
    construct(words);
  else if (operation == "#Construct2#")
    response.appendError("Shop objects are made in one way only.");
  else if (operation == "#GetClass#")
    derivedClass(words);
  else if (operation == "#Decompose#")
    decompose(words);
  else if (operation == "#Display#")
    return; // The shop has no application of its own to show an object in.
  else if (operation == "#Refresh#" || operation == "#Clean#")
    data.close(); // The next request reads the data file afresh.
  else if (operation == "#GetSelected#")
    selected();
  else if (operation == "#GetSchema#")
    schema(words);
  else
    member(words);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Query(const char *request, char *header,
                                                             const char **body, int *length) {
  answer(request);
  response.hand(header, body, length);
}
