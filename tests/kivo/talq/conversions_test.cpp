// The facade's conversions: COM values as texts, locator arguments filled from constructor
// arguments and logins, login locators, password masks and constructor arguments read back.
#include "talq_facade_fixture.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/foundation/com_text.h"

#include "host/com/dispatch_object.h"
#include "host/com/variant_date.h"

#include <cstdlib>

namespace talq_facade_test {
namespace {

// Locators of data sources the session server does not serve (Word, Fennmark's extra fields)
// and chains of login-bearing containers.
template <class I> class Fake : public DispatchObject<I> {
protected:
  // The fakes are called through their interfaces directly. They publish no names for late
  // binding, and a call by dispatch id ends in "member not found", so a road that used it would
  // show up at once.
  std::span<const DispatchName> dispatchNames() const override { return {}; }
  void invokeMember(DISPID, WORD, const DispatchArguments &, Variant &) override {
    raiseComError(DISP_E_MEMBERNOTFOUND);
  }
};

class FakeSource : public Fake<TALQLocatorSource> {
public:
  explicit FakeSource(std::u16string name) : name_(std::move(name)) {}
  HRESULT get_Name(BSTR *name) override {
    *name = Bstr(name_).detach();
    return S_OK;
  }

private:
  std::u16string name_;
};

// An argument that remembers what was put into it. Its value starts empty and is separate from the
// default it offers, so a test can tell an untouched argument from one that was given its default.
class FakeArgument : public Fake<TALQLocatorArgument> {
public:
  FakeArgument(std::u16string typeName, std::u16string name, LONG kind = 0,
               std::u16string fallback = u"default")
      : typeName_(std::move(typeName)), name_(std::move(name)), kind_(kind),
        fallback_(std::move(fallback)) {}
  HRESULT get_Name(BSTR *name) override {
    *name = Bstr(name_).detach();
    return S_OK;
  }
  HRESULT get_TypeName(BSTR *name) override {
    *name = Bstr(typeName_).detach();
    return S_OK;
  }
  // Each fake argument counts as a key, so none is passed over for not being one.
  HRESULT get_IsKey(VARIANT_BOOL *key) override {
    *key = VARIANT_TRUE;
    return S_OK;
  }
  // VariantCopy clears the target before it copies, so the caller has to pass an initialized
  // variant.
  HRESULT get_Value(VARIANT *value) override { return VariantCopy(value, &value_); }
  HRESULT put_Value(VARIANT value) override {
    value_ = Variant(value);
    return S_OK;
  }
  HRESULT get_DefaultValue(VARIANT *value) override {
    *value = Variant(std::u16string_view(fallback_)).detach();
    return S_OK;
  }
  HRESULT get_Kind(LONG *kind) override {
    *kind = kind_;
    return S_OK;
  }
  // Lets a test look at the stored value directly, without going through the COM getter.
  const Variant &value() const { return value_; }

private:
  std::u16string typeName_, name_;
  LONG kind_;
  std::u16string fallback_;
  Variant value_;
};

class FakeArguments : public Fake<TALQLocatorArguments> {
public:
  explicit FakeArguments(std::vector<ComPtr<FakeArgument>> items) : items_(std::move(items)) {}
  HRESULT get_Count(LONG *count) override {
    *count = static_cast<LONG>(items_.size());
    return S_OK;
  }
  // The index is read as a zero-based long whatever type the variant claims; one out of range
  // throws from at().
  HRESULT get_Item(VARIANT index, TALQLocatorArgument **item) override {
    *item = ComPtr<TALQLocatorArgument>(items_.at(static_cast<std::size_t>(index.lVal)).get())
                .detach();
    return S_OK;
  }

private:
  std::vector<ComPtr<FakeArgument>> items_;
};

// A locator with a source name, its own arguments and an optional container. Linked through the
// parent, several of these form the chains that the login search walks.
class FakeLocator : public Fake<TALQLocator> {
public:
  FakeLocator(std::u16string source, std::vector<ComPtr<FakeArgument>> arguments,
              ComPtr<TALQLocator> parent = nullptr)
      : source_(std::move(source)), arguments_(std::move(arguments)), parent_(parent) {}
  HRESULT get_Source(TALQLocatorSource **source) override {
    *source = ComPtr<TALQLocatorSource>(new FakeSource(source_)).detach();
    return S_OK;
  }
  // Copying the pointer before detaching adds the reference that the caller will release. An
  // outermost locator hands out null with S_OK, which ends a walk up the chain.
  HRESULT get_Parent(TALQLocator **parent) override {
    *parent = ComPtr<TALQLocator>(parent_).detach();
    return S_OK;
  }
  // Answers the source name for each requested form, which is enough to tell the fakes apart.
  HRESULT GetText(LONG, BSTR *text) override {
    *text = Bstr(source_).detach();
    return S_OK;
  }
  // The collection is new at each call but holds the same argument objects, so values put through
  // it are visible to the test through its own pointers.
  HRESULT get_Arguments(TALQLocatorArguments **arguments) override {
    *arguments = ComPtr<TALQLocatorArguments>(new FakeArguments(arguments_)).detach();
    return S_OK;
  }

private:
  std::u16string source_;
  std::vector<ComPtr<FakeArgument>> arguments_;
  ComPtr<TALQLocator> parent_;
};

// For values where only the text matters; the date flag and the second date text are dropped.
std::string textOf(const Variant &value) {
  int flag = 0;
  KivoString date;
  return variantToText(value, flag, date).str();
}

class ConversionTest : public TalqFacadeTest {
protected:
  // A requirement's connect arguments with the project file relative.
  KivoArgumentValues relativeArguments() const {
    // The first constructor attribute takes the project file and the second the requirement's
    // name, so the order of appending matters.
    const QX_TUnboundedSequence<KivoAttribute> &attributes =
        holmexClass("Requirement").getConstructorAttributes();
    KivoArgumentValues values;
    values.Append(KivoAttributeValue(attributes[0], KivoString("plan.talq")));
    values.Append(KivoAttributeValue(attributes[1], KivoString("Login")));
    return values;
  }

  // The key locator of a Holmex requirement filled as the facade fills it.
  std::string filled(const KivoArgumentValues &values, const char *folder, const char *userName,
                     const char *password) {
    // A new locator for each call, so values filled in by one row cannot leak into the next.
    const ComPtr<TALQLocator> locator = newLocator(holmexClass("Requirement"), kKeyLocator);
    fillLocatorArguments(locator.get(), values, folder, userName, password);
    return locatorText(locator.get(), kKeyLocator).str();
  }
};

TEST(VariantToText, EachTypeHasItsText) {
  // The day of the week is left at 0. "Thursday" in the expected text therefore has to be worked
  // out from the date.
  SYSTEMTIME time{};
  time.wYear = 2001;
  time.wMonth = 5;
  time.wDay = 31;
  time.wHour = 14;
  time.wMinute = 5;
  DATE date = 0;
  ASSERT_EQ(SystemTimeToVariantTime(&time, &date), 1);
  CY amount{};
  // A currency counts ten-thousandths, so this is 1.2345. It is a real amount, which makes the
  // empty text expected below a matter of type and not of value.
  amount.int64 = 12345;
  Variant currency = Variant::fromCurrency(amount);
  struct Row {
    Variant value;
    const char *text;
  };
  // Floating values get six decimals, and a byte is taken as a character, so 'A' gives "A" and not
  // "65". Null, currency and object values have no text and give an empty one instead of an error.
  const Row rows[] = {
      {Variant(), ""},
      {Variant(SHORT{-12}), "-12"},
      {Variant(LONG{123456}), "123456"},
      {Variant(FLOAT{2.5f}), "2.500000"},
      {Variant(DOUBLE{-3.25}), "-3.250000"},
      {Variant::fromUtf8("Grüße"), "Grüße"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(BYTE{'A'}), "A"},
      {Variant::null(), ""},
      {currency, ""},
      {Variant(static_cast<IDispatch *>(nullptr)), ""},
  };
  for (const Row &row : rows)
    EXPECT_EQ(textOf(row.value), row.text) << row.value.vt;

  // Any non-zero truth word is true.
  Variant odd(true);
  // The usual true value is -1, so a comparison with that alone would call this false.
  odd.boolVal = 1;
  EXPECT_EQ(textOf(odd), "True");

  // The flag tells dates from other values: a long leaves it at 0, while a date sets it to 1 and
  // also fills the second text, which is in year-first order with a 24-hour clock.
  int flag = 0;
  KivoString dateText;
  EXPECT_EQ(variantToText(Variant(LONG{1}), flag, dateText), KivoString("1"));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(variantToText(Variant::fromDate(date), flag, dateText),
            KivoString("5/31/2001 2:05:00 PM"));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(dateText, KivoString("2001-05-31 14:05:00 Thursday"));
}

TEST_F(ConversionTest, ConstructorArgumentsFillTheLocatorInItsOrder) {
  const KivoArgumentValues values = relativeArguments();
  // The same two arguments with the name first, to show that the order of the list matters. Both
  // lists outlive the rows, which hold them by reference.
  KivoArgumentValues reversed;
  reversed.Append(values[1]);
  reversed.Append(values[0]);
  struct Row {
    const char *name;
    const KivoArgumentValues &values;
    const char *folder, *userName, *password;
    std::string text;
  };
  // The arguments are matched in one forward pass over the locator. Reversed, Name is placed
  // first, and Path, which lies before it, is no longer reached and stays empty. A folder is put
  // in front of the relative file name. The characters that separate parts of a locator are
  // escaped in values, so "pw;=|%" becomes "pw%3B%3D%7C%25". A password is placed even without a
  // user name.
  const Row rows[] = {
      {"in order", values, "", "", "",
       "Holmex|Path=plan.talq;UserName=;Password=|Requirement|Name=Login"},
      {"file made absolute", values, "/work/docs", "", "",
       "Holmex|Path=/work/docs/plan.talq;UserName=;Password=|Requirement|Name=Login"},
      {"reversed: the earlier argument is not placed", reversed, "", "", "",
       "Holmex|Path=;UserName=;Password=|Requirement|Name=Login"},
      {"login", values, "", "ann", "pw;=|%",
       "Holmex|Path=plan.talq;UserName=ann;Password=pw%3B%3D%7C%25|Requirement|Name=Login"},
      {"password alone", values, "", "", "pw",
       "Holmex|Path=plan.talq;UserName=;Password=pw|Requirement|Name=Login"},
  };
  for (const Row &row : rows)
    EXPECT_EQ(filled(row.values, row.folder, row.userName, row.password), row.text) << row.name;
}

TEST_F(ConversionTest, WordAndFennmarkLocatorsGetTheirFixedValues) {
  setenv("FennmarkGetExtraFields", "FALSE", 1);
  const auto path = makeComObject<FakeArgument>(u"Document", u"Path");
  const auto format = makeComObject<FakeArgument>(u"Document", u"Format");
  const auto user = makeComObject<FakeArgument>(u"Document", u"User", kUserNameArgument);
  const auto minimize = makeComObject<FakeArgument>(u"FMDatabase", u"MinimizeSpace");
  KivoArgumentValues values;
  // Has the right name but an undefined class, so it must not be taken for the Document argument:
  // Format gets "Clipboard" below and not "x".
  values.Append(KivoAttributeValue(KivoAttribute("Format", STRING, KivoClass()), KivoString("x")));

  // Under Word only Format gets a fixed value. The user name, with no login given, and
  // MinimizeSpace both fall back to their defaults.
  const ComPtr<TALQLocator> word(new FakeLocator(u"Word", {path, format, user, minimize}));
  fillLocatorArguments(word.get(), values, "", "", "");
  EXPECT_EQ(textOf(path->value()), "default");
  EXPECT_EQ(textOf(format->value()), "Clipboard");
  EXPECT_EQ(textOf(user->value()), "default");
  EXPECT_EQ(textOf(minimize->value()), "default");

  const auto fennmarkMinimize = makeComObject<FakeArgument>(u"FMDatabase", u"MinimizeSpace");
  const auto fennmarkFormat = makeComObject<FakeArgument>(u"Document", u"Format");
  // The same argument names under another source swap their roles: MinimizeSpace gets a fixed
  // value and Format its default, so the source's name takes part in the choice.
  const ComPtr<TALQLocator> fennmark(
      new FakeLocator(u"Fennmark", {fennmarkMinimize, fennmarkFormat}));
  fillLocatorArguments(fennmark.get(), {}, "", "", "");
  // The type is checked as well, because a text "True" would read the same through textOf.
  EXPECT_EQ(fennmarkMinimize->value().vt, VT_BOOL);
  EXPECT_EQ(fennmarkMinimize->value().boolVal, VARIANT_TRUE);
  EXPECT_EQ(textOf(fennmarkFormat->value()), "default");
  // Read once: a later change of the setting is not seen.
  setenv("FennmarkGetExtraFields", "true", 1);
  EXPECT_TRUE(fennmarkGetExtraFields());
  unsetenv("FennmarkGetExtraFields");
}

TEST_F(ConversionTest, TheLoginLocatorIsTheOutermostContainerWithALogin) {
  // Makes new arguments at each call, so that no two containers share a login.
  const auto login = [] {
    return std::vector<ComPtr<FakeArgument>>{
        makeComObject<FakeArgument>(u"Server", u"UserName", kUserNameArgument),
        makeComObject<FakeArgument>(u"Server", u"Password", kPasswordArgument)};
  };
  // The item has no login of its own, its container has one, and so does the container above. The
  // search must not stop at the first it meets but go on to the outermost. In the second chain the
  // outermost has none, so the locator below it is the answer.
  const ComPtr<TALQLocator> outer(new FakeLocator(u"outer", login()));
  const ComPtr<TALQLocator> inner(new FakeLocator(u"inner", login(), outer));
  const ComPtr<TALQLocator> item(new FakeLocator(u"item", {}, inner));
  EXPECT_EQ(loginLocator(item.get()).get(), outer.get());
  const ComPtr<TALQLocator> plain(new FakeLocator(u"plain", {}));
  const ComPtr<TALQLocator> below(new FakeLocator(u"below", login(), plain));
  EXPECT_EQ(loginLocator(below.get()).get(), below.get());
  // Without a locator there is nothing to answer, and the call throws instead of returning null.
  EXPECT_THROW((void)loginLocator(nullptr), ComError);

  // A repository's own: the project holds the login of every requirement in it.
  const ComPtr<TALQLocator> requirement = newLocator(holmexClass("Requirement"), kKeyLocator);
  fillLocatorArguments(requirement.get(), relativeArguments(), "", "", "");
  // The key ends at the project and leaves out "Name=Login", so requirements of one project file
  // share a single login entry.
  EXPECT_EQ(credentialKey(requirement.get(), kKeyLocator),
            KivoString("Holmex|Path=plan.talq;UserName=;Password=|Project|"));
}

TEST_F(ConversionTest, PasswordsAreMaskedInLocatorsAndTexts) {
  // The name has to match as a whole but in either case: "PASSWORD" is masked, while "Passwords"
  // is not and keeps the empty value it started with.
  const auto password = makeComObject<FakeArgument>(u"Server", u"Password");
  const auto shouted = makeComObject<FakeArgument>(u"Server", u"PASSWORD");
  const auto other = makeComObject<FakeArgument>(u"Server", u"Passwords");
  const ComPtr<TALQLocator> locator(new FakeLocator(u"Server", {password, shouted, other}));
  maskPasswordArguments(locator.get());
  EXPECT_EQ(textOf(password->value()), "****");
  EXPECT_EQ(textOf(shouted->value()), "****");
  EXPECT_EQ(other->value().vt, VT_EMPTY);

  struct Row {
    const char *text, *masked;
  };
  // In the form with bars, a value ends at the next ";" or "|", and an empty password stays empty.
  // In the form with colons and commas these characters are not escaped, so the mask covers
  // "se;cr|et" whole; stopping at the semicolon would show the rest. Names keep their spelling,
  // and "Password is" is masked like "Password".
  const Row rows[] = {
      {"Fennmark|Name=s;UserName=ann;Password=secret|Customer|Name=Acme",
       "Fennmark|Name=s;UserName=ann;Password=****|Customer|Name=Acme"},
      {"Fennmark|Name=s;UserName=ann;Password=|Customer|Name=Acme",
       "Fennmark|Name=s;UserName=ann;Password=|Customer|Name=Acme"},
      {"Fennmark|PASSWORD=a;password=b|T|Password=c", "Fennmark|PASSWORD=****;password=****|T|Password=****"},
      {"Holmex:Requirement:Login,UserName=ann,Password=se;cr|et", "Holmex:Requirement:Login,UserName=ann,Password=****"},
      {"Holmex:Requirement:Login,UserName=ann,Password is=x", "Holmex:Requirement:Login,UserName=ann,Password is=****"},
      {"no secrets here", "no secrets here"},
  };
  for (const Row &row : rows)
    EXPECT_EQ(maskLocatorText(row.text), KivoString(row.masked)) << row.text;
}

TEST_F(ConversionTest, AnArtifactsKeyArgumentsBecomeConstructorArguments) {
  KivoStatus status;
  KivoString locator;
  // Opened from a file and a name, so that a real artifact of the test plan supplies the key
  // arguments read back below.
  const ComPtr<TALQArtifact> login = KivoTALQFacade::instance().openArtifact(
      1, holmexClass("Requirement"), planArguments("Requirement", "Login"), locator, status);
  ASSERT_TRUE(login) << status.getMessage();
  KivoArgumentValues arguments;
  KivoTALQFacade::instance().getConstructorArguments(login.get(), holmexClass("Requirement"),
                                                     arguments, status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // Asserted because the indexes below need both entries.
  ASSERT_EQ(arguments.Length(), 2u);
  // Containers come before what they hold: the project's path first, then the requirement. The
  // requirement was opened by name but comes back with its id, which is the key the artifact
  // itself carries. Each argument belongs to the class of its own level.
  EXPECT_EQ(arguments[0].writeImage(0), KivoString("Path=" + planFile()));
  EXPECT_EQ(arguments[0].getAttribute().getClass(), holmexClass("Project"));
  EXPECT_EQ(arguments[1].writeImage(0), KivoString("Id=" + std::to_string(plan_.login)));
  EXPECT_EQ(arguments[1].getAttribute().getClass(), holmexClass("Requirement"));

  // A key argument whose type is no class of the domain ends the list there, quietly.
  new TestRepositoryDomain(status, "Partial", nullptr);
  KivoClassRecord record;
  record.name = "Project";
  KivoClass partialProject;
  KivoDomain("Partial", status).getBody()->addClass(partialProject, record);
  KivoArgumentValues partial;
  KivoTALQFacade::instance().getConstructorArguments(login.get(), partialProject, partial, status);
  // The shortened list is not an error, so callers have to look at its length and not only at the
  // status.
  EXPECT_TRUE(status.isOk());
  ASSERT_EQ(partial.Length(), 1u);
  EXPECT_EQ(partial[0].writeImage(0), KivoString("Path=" + planFile()));
}

} // namespace
} // namespace talq_facade_test
