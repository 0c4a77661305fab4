/*
 * Turns a request body into a typed PageRequest or a sentence saying why it is refused.
 * readPageRequest has the body parsed, looks its kind up in kKinds and runs that row's reader,
 * which pulls each field through Fields. Readers chain their calls with &&, so the first failure
 * stops the rest and leaves its reason in the one `why` string they share. Fields that a kind does
 * not read are ignored.
 */
#include "host/studio/page_request.h"

#include "host/studio/request_body.h"

#include <limits>
#include <utility>

namespace host::studio {

using nlohmann::json;

namespace {

// Reads the fields of one request's body, each by its type; the first that does not fit says
// why and ends the reading.
class Fields {
public:
  // The body and `why` are held by reference and must outlive this object; the kind is copied, as
  // callers pass a temporary string. It serves as the subject of the messages.
  Fields(const json &body, const std::string &kind, std::string &why)
      : body_(body), kind_(kind), why_(why) {}

  bool text(const char *name, std::string &into) {
    const json *field = find(name);
    if (field == nullptr)
      return false;
    if (!field->is_string())
      return wrong(name, "is text");
    into = field->get<std::string>();
    return true;
  }

  // A field that may be left out (false then).
  bool flag(const char *name, bool &into) {
    // Looks in the body directly, since find() would record a missing field as an error. When the
    // field is absent `into` keeps its value, so the default comes from PageRequest.
    const auto field = body_.find(name);
    if (field == body_.end())
      return true;
    if (!field->is_boolean())
      return wrong(name, "is true or false");
    into = field->get<bool>();
    return true;
  }

  // Accepts whole numbers that fit Number, and leaves `into` alone otherwise. For a std::uint32_t,
  // -1 is refused by in_range before the cast could wrap it to 4294967295; 3.0 is refused too,
  // because the parser stores it as a floating-point value and neither branch takes it.
  template <typename Number>
  bool number(const char *name, Number &into, Number least = std::numeric_limits<Number>::min()) {
    const json *field = find(name);
    if (field == nullptr)
      return false;
    std::optional<Number> value;
    // Asked first because is_number_integer() is also true for unsigned values, and one above the
    // std::int64_t maximum would not survive being read as signed.
    if (field->is_number_unsigned()) {
      if (const auto given = field->get<std::uint64_t>(); std::in_range<Number>(given))
        value = static_cast<Number>(given);
    } else if (field->is_number_integer()) {
      if (const auto given = field->get<std::int64_t>(); std::in_range<Number>(given))
        value = static_cast<Number>(given);
    }
    if (!value || *value < least)
      return wrong(name, "is a whole number from " + std::to_string(least) + " to " +
                             std::to_string(std::numeric_limits<Number>::max()));
    into = *value;
    return true;
  }

  bool link(PageLink &into) {
    const json *field = find("link");
    if (field == nullptr)
      return false;
    if (!field->is_object())
      return wrong("link", "is a link");
    // The inner reader writes to the same `why`, so its failure needs no passing on. A missing
    // address reads "The follow request's link has no address."
    Fields inner(*field, kind_ + "'s link", why_);
    // The two optional parts are cleared so that one left out is empty whatever `into` held
    // before.
    into.subAddress.clear();
    into.screenTip.clear();
    return inner.text("address", into.address) &&
           (!field->contains("subAddress") || inner.text("subAddress", into.subAddress)) &&
           (!field->contains("screenTip") || inner.text("screenTip", into.screenTip));
  }

  bool action(std::optional<host::ui::UserAction> &into) {
    std::string line;
    if (!text("action", line))
      return false;
    std::string error;
    into = host::ui::parseUserAction(line, error);
    // A parse can fail without an error text; the fallback keeps the refusal from being an empty
    // string.
    if (!into)
      why_ = error.empty() ? "No action was given." : error;
    return into.has_value();
  }

  // A field read whole whose value the kind does not take.
  bool refuse(const char *name, const std::string &what) { return wrong(name, what); }

private:
  // The pointer leads into the body and is valid only as long as that is. On null, `why` is
  // already set, so callers just return false.
  const json *find(const char *name) {
    const auto field = body_.find(name);
    if (field != body_.end())
      return &*field;
    why_ = "The " + kind_ + " has no " + name + ".";
    return nullptr;
  }

  // Returns false so that a reader can end with `return wrong(...)`. A negative caret start gives
  // "The caret request's start is a whole number from 0 to 9223372036854775807."
  bool wrong(const char *name, const std::string &what) {
    why_ = "The " + kind_ + "'s " + name + " " + what + ".";
    return false;
  }

  const json &body_;
  std::string kind_;
  std::string &why_;
};

using ReadKind = bool (*)(Fields &, PageRequest &);

// One row of the request table. The readers capture nothing, so they convert to plain function
// pointers and the table can be constexpr.
struct Kind {
  std::string_view name;
  ReadKind read;
};

bool nothingMore(Fields &, PageRequest &) { return true; }

// Every request the page makes, with the fields of each.
constexpr Kind kKinds[] = {
    {"menu", [](Fields &f, PageRequest &r) { return f.text("tag", r.tag); }},
    {"caret",
     [](Fields &f, PageRequest &r) {
       // The type is spelled out because the literal 0 is an int and would conflict with the
       // std::int64_t deduced from the field.
       return f.number<std::int64_t>("start", r.start, 0) && f.number<std::int64_t>("end", r.end, 0);
     }},
    {"select",
     [](Fields &f, PageRequest &r) {
       // The "at" field lands in `start`, and `end` keeps its 0. The unit's value is tested only
       // after text() has filled it.
       return f.number<std::int64_t>("at", r.start, 0) && f.text("unit", r.unit) &&
              (r.unit == "word" || r.unit == "paragraph" ||
               f.refuse("unit", "is \"word\" or \"paragraph\""));
     }},
    {"type", [](Fields &f, PageRequest &r) { return f.text("text", r.text); }},
    {"paste", [](Fields &f, PageRequest &r) { return f.text("text", r.text); }},
    {"key", [](Fields &f, PageRequest &r) { return f.text("key", r.key) && f.flag("shift", r.shift); }},
    {"activate", [](Fields &f, PageRequest &r) { return f.number<std::uint64_t>("index", r.index); }},
    {"new", [](Fields &f, PageRequest &r) { return f.text("template", r.templateName); }},
    {"open", [](Fields &f, PageRequest &r) { return f.text("path", r.path); }},
    {"save", nothingMore},
    {"saveas", [](Fields &f, PageRequest &r) { return f.text("path", r.path); }},
    {"follow", [](Fields &f, PageRequest &r) { return f.link(r.link); }},
    {"close", nothingMore},
    {"exit", nothingMore},
    {"action", [](Fields &f, PageRequest &r) { return f.action(r.action); }},
    {"frame-action",
     [](Fields &f, PageRequest &r) {
       return f.number<std::uint32_t>("window", r.window) && f.action(r.action);
     }},
    {"frame-size",
     [](Fields &f, PageRequest &r) {
       return f.number<std::uint32_t>("window", r.window) && f.number<int>("width", r.width) &&
              f.number<int>("height", r.height);
     }},
    {"progress-action",
     [](Fields &f, PageRequest &r) {
       return f.number<std::uint32_t>("window", r.window) && f.action(r.action);
     }},
};

} // namespace

std::variant<PageRequest, std::string> readPageRequest(std::string_view body) {
  std::string why;
  const std::optional<json> parsed = parseRequestBody(body, why);
  if (!parsed)
    return why;
  PageRequest request;
  // parseRequestBody returns a value only when "kind" is present and a string, so neither the
  // lookup nor the conversion can fail.
  request.kind = (*parsed)["kind"].get<std::string>();
  for (const Kind &kind : kKinds)
    if (kind.name == request.kind) {
      Fields fields(*parsed, request.kind + " request", why);
      if (!kind.read(fields, request))
        return why;
      return request;
    }
  // Reached when no row matches exactly; case counts, so "Save" is unknown.
  return "The studio does not know the request " + request.kind + ".";
}

} // namespace host::studio
