// Options, AddIns, AddIn and Template: Word's settings, its add-ins list and a document's
// attached template.
#include "host/word/automation/objects.h"
#include "host/word/automation/word_object.h"

#include <algorithm>
#include <filesystem>

namespace host::word::automation {

namespace {

// Has no settings of its own: the members read and write the engine's `options`, so two Options
// objects on one engine see each other's changes at once. The shared pointer keeps the engine
// alive as long as a caller holds the object.
class OptionsObject final : public WordObject<Options> {
public:
  explicit OptionsObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

  HRESULT get_SaveInterval(LONG *minutes) override { return get(minutes, options().saveInterval); }
  HRESULT put_SaveInterval(LONG minutes) override {
    return member([&] {
      // Both 0 and 120 are accepted. A value outside fails before the assignment, so the former
      // interval stays in force.
      if (minutes < 0 || minutes > 120) {
        fail(kValueOutOfRange, u"The save interval must lie between 0 and 120 minutes.");
      }
      options().saveInterval = minutes;
    });
  }
  HRESULT get_SavePropertiesPrompt(VARIANT_BOOL *prompt) override {
    return flag(prompt, options().savePropertiesPrompt);
  }
  HRESULT put_SavePropertiesPrompt(VARIANT_BOOL prompt) override {
    // Passes a reference to the engine's own field, which `set` then writes; the other on/off
    // settings go the same way.
    return set(options().savePropertiesPrompt, prompt);
  }
  HRESULT get_Pagination(VARIANT_BOOL *on) override { return flag(on, options().pagination); }
  HRESULT put_Pagination(VARIANT_BOOL on) override { return set(options().pagination, on); }
  HRESULT get_BackgroundSave(VARIANT_BOOL *on) override {
    return flag(on, options().backgroundSave);
  }
  HRESULT put_BackgroundSave(VARIANT_BOOL on) override { return set(options().backgroundSave, on); }
  HRESULT get_SmartCutPaste(VARIANT_BOOL *on) override { return flag(on, options().smartCutPaste); }
  HRESULT put_SmartCutPaste(VARIANT_BOOL on) override { return set(options().smartCutPaste, on); }
  HRESULT get_MeasurementUnit(LONG *unit) override { return get(unit, options().measurementUnit); }
  HRESULT put_MeasurementUnit(LONG unit) override {
    return member([&] {
      // The five values 0 to 4 are taken, and a refused one leaves the stored unit alone.
      if (unit < 0 || unit > 4) {
        fail(kValueOutOfRange, u"The measurement unit must lie between 0 and 4.");
      }
      options().measurementUnit = unit;
    });
  }
  HRESULT get_DefaultBorderLineStyle(LONG *style) override {
    return get(style, options().defaultBorderLineStyle);
  }
  HRESULT put_DefaultBorderLineStyle(LONG style) override {
    return member([&] { options().defaultBorderLineStyle = style; });
  }
  HRESULT get_DefaultFilePath(LONG Path, BSTR *folder) override {
    return member([&] {
      // Has to come before the choice below, which sends any number but 2 to the documents folder;
      // without it an unknown path would be answered as if it were 0.
      checkPath(Path);
      putText(folder, Path == kUserTemplatesPath ? options().templatesFolder
                                                 : engine_->documentsFolder());
    });
  }
  HRESULT put_DefaultFilePath(LONG Path, BSTR folder) override {
    return member([&] {
      // The conditional below picks which of the two fields is assigned, so the number must be
      // known to be 0 or 2 first. Writing the documents folder sets the option field, while
      // reading it asks the engine's documentsFolder().
      checkPath(Path);
      (Path == kUserTemplatesPath ? options().templatesFolder : options().documentsFolder) =
          textOf(folder);
    });
  }

private:
  // Const, yet it hands out a modifiable reference: the constness covers the pointer held here,
  // not the engine behind it.
  OptionSettings &options() const { return engine_->options; }
  static constexpr LONG kUserTemplatesPath = 2;
  static void checkPath(LONG path) {
    if (path != 0 && path != kUserTemplatesPath) {
      fail(kBadParameter, u"Only the documents folder (0) and the templates folder (2) are kept.");
    }
  }
  // The value is read by the caller before `member` runs; what happens inside is the write to the
  // out parameter.
  HRESULT get(LONG *out, int value) {
    return member([&] { slot(out) = value; });
  }
  HRESULT flag(VARIANT_BOOL *out, bool value) {
    return member([&] { slot(out) = fromBool(value); });
  }
  // Anything but VARIANT_FALSE counts as true, so a caller that passes 1 instead of VARIANT_TRUE
  // (-1) still switches the setting on.
  HRESULT set(bool &target, VARIANT_BOOL value) {
    return member([&] { target = value != VARIANT_FALSE; });
  }
  std::shared_ptr<WordEngine> engine_;
};

// An add-in of the list by its name; the object fails once the add-in is gone.
class AddInObject final : public WordObject<AddIn> {
public:
  // Keeps the name instead of a pointer or index, because adding to or erasing from the engine's
  // vector can move the records. The members look the record up afresh, so several objects for one
  // add-in share its state.
  AddInObject(std::shared_ptr<WordEngine> engine, std::u16string name)
      : engine_(std::move(engine)), name_(std::move(name)) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] { putText(name, record().name); });
  }
  HRESULT get_Path(BSTR *path) override {
    return member([&] { putText(path, record().path); });
  }
  HRESULT get_Installed(VARIANT_BOOL *installed) override {
    return member([&] { slot(installed) = fromBool(record().installed); });
  }
  HRESULT put_Installed(VARIANT_BOOL installed) override {
    // Changes the flag in the engine's list, where the other objects of this add-in read it too.
    return member([&] { record().installed = installed != VARIANT_FALSE; });
  }
  HRESULT Delete() override {
    return member([&] {
      // Vector storage is contiguous, so the record's address minus data() is its index: the third
      // entry gives 2. Erasing moves later entries down, so what was Item(4) becomes Item(3).
      // `found` must not be used after this line.
      AddInRecord &found = record();
      engine_->addIns.erase(engine_->addIns.begin() + (&found - engine_->addIns.data()));
    });
  }

private:
  // Returns a reference into the engine's vector, good until the list next changes, so callers use
  // it at once and do not store it. Names are compared exactly. If the name is added again after a
  // Delete, an old object finds the new record and works once more.
  AddInRecord &record() const {
    for (AddInRecord &entry : engine_->addIns) {
      if (entry.name == name_) {
        return entry;
      }
    }
    // fail does not return, which is why no value follows the loop.
    fail(kObjectDeleted, u"Object has been deleted.");
  }
  std::shared_ptr<WordEngine> engine_;
  std::u16string name_;
};

class AddInsObject final : public WordObject<AddIns> {
public:
  explicit AddInsObject(std::shared_ptr<WordEngine> engine) : engine_(std::move(engine)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(engine_->addIns.size()); });
  }
  HRESULT Item(VARIANT *Index, AddIn **addIn) override {
    return member([&] {
      const auto &list = engine_->addIns;
      std::optional<LONG> number = optionalLong(Index);
      // Items count from 1, so a list of three takes 1 to 3. An index that yields no number gets
      // the same error as one out of range. The test for less than 1 comes before the cast, which
      // would turn a negative number into a huge size.
      if (!number || *number < 1 || static_cast<std::size_t>(*number) > list.size()) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      // Hands over the name, not the number, so the object stays with its add-in when entries
      // before it are deleted.
      putObject(addIn, object(list[static_cast<std::size_t>(*number) - 1].name));
    });
  }
  // Adding a file already in the list updates its Installed state.
  HRESULT Add(BSTR FileName, VARIANT *Install, AddIn **addIn) override {
    return member([&] {
      // The file name without its folder is the add-in's identity, and the folder is stored apart
      // as its Path. A path that ends in a separator has no file name and is refused below.
      std::filesystem::path file = normalFileName(textOf(FileName));
      std::u16string name = utf16FromUtf8(file.filename().string());
      if (name.empty()) {
        fail(kBadParameter, u"Add needs the add-in's file name.");
      }
      // Leaving Install out means true, so a plain Add also installs the add-in.
      bool install = optionalBool(Install).value_or(true);
      // This search keeps names unique in the list, which the lookup by name in AddInObject
      // depends on. A match has just its Installed flag changed and keeps the path and position it
      // had.
      auto found = std::find_if(engine_->addIns.begin(), engine_->addIns.end(),
                                [&](const AddInRecord &entry) { return entry.name == name; });
      if (found == engine_->addIns.end()) {
        engine_->addIns.push_back({name, utf16FromUtf8(file.parent_path().string()), install});
      } else {
        found->installed = install;
      }
      // The object is made from the name after the list is settled, so it serves a new entry and
      // an existing one alike.
      putObject(addIn, object(name));
    });
  }

private:
  // Makes a new object per request; nothing is cached, as the state lives in the engine's record.
  ComPtr<AddIn> object(const std::u16string &name) const {
    return makeComObject<AddInObject>(engine_, name);
  }
  std::shared_ptr<WordEngine> engine_;
};

// Sees the template through the document it is attached to. The reference to the document is weak,
// so the members fail once that document is closed.
class TemplateObject final : public WordObject<Template> {
public:
  explicit TemplateObject(DocumentRef document) : ref_(std::move(document)) {}

  HRESULT get_Name(BSTR *name) override {
    return member([&] {
      // The name is the last component of the full path, worked out on each call, so it cannot
      // drift from FullName.
      putText(name, utf16FromUtf8(std::filesystem::path(fullName()).filename().string()));
    });
  }
  HRESULT get_FullName(BSTR *name) override {
    return member([&] { putText(name, utf16FromUtf8(fullName())); });
  }
  HRESULT get_Saved(VARIANT_BOOL *saved) override {
    return member([&] { slot(saved) = fromBool(ref_.open().templateSaved); });
  }
  HRESULT put_Saved(VARIANT_BOOL saved) override {
    // Sets the flag and writes no file. The flag belongs to the open document, so two documents
    // attached to one template each have their own.
    return member([&] { ref_.open().templateSaved = saved != VARIANT_FALSE; });
  }

private:
  // Refers to the string inside the document's model and is used within the same call, while the
  // document is known to be open.
  const std::string &fullName() const { return ref_.model().attachedTemplate; }
  DocumentRef ref_;
};

} // namespace

template <> const MemberTable<Options> &memberTable<Options>() {
  using O = Options;
  static const MemberTable<O> table{
      property<&O::get_SaveInterval, &O::put_SaveInterval>(u"SaveInterval"),
      property<&O::get_SavePropertiesPrompt, &O::put_SavePropertiesPrompt>(u"SavePropertiesPrompt"),
      property<&O::get_Pagination, &O::put_Pagination>(u"Pagination"),
      property<&O::get_BackgroundSave, &O::put_BackgroundSave>(u"BackgroundSave"),
      property<&O::get_SmartCutPaste, &O::put_SmartCutPaste>(u"SmartCutPaste"),
      property<&O::get_MeasurementUnit, &O::put_MeasurementUnit>(u"MeasurementUnit"),
      property<&O::get_DefaultBorderLineStyle, &O::put_DefaultBorderLineStyle>(
          u"DefaultBorderLineStyle"),
      property<&O::get_DefaultFilePath, &O::put_DefaultFilePath>(u"DefaultFilePath"),
  };
  return table;
}

// Item and Add are entered as functions because they give back an AddIn through their last
// parameter. Count has a getter alone, since the list changes through Add and an add-in's Delete.
template <> const MemberTable<AddIns> &memberTable<AddIns>() {
  static const MemberTable<AddIns> table{
      property<&AddIns::get_Count>(u"Count"),
      function<&AddIns::Item>(u"Item"),
      function<&AddIns::Add>(u"Add"),
  };
  return table;
}

// Installed is the one member here that can be assigned; Name and Path are fixed when the record
// is added. Delete yields no result, so it is entered as a statement.
template <> const MemberTable<AddIn> &memberTable<AddIn>() {
  static const MemberTable<AddIn> table{
      property<&AddIn::get_Name>(u"Name"),
      property<&AddIn::get_Path>(u"Path"),
      property<&AddIn::get_Installed, &AddIn::put_Installed>(u"Installed"),
      statement<&AddIn::Delete>(u"Delete"),
  };
  return table;
}

// Name and FullName are read-only, so another template cannot be attached through this object.
template <> const MemberTable<Template> &memberTable<Template>() {
  static const MemberTable<Template> table{
      property<&Template::get_Name>(u"Name"),
      property<&Template::get_FullName>(u"FullName"),
      property<&Template::get_Saved, &Template::put_Saved>(u"Saved"),
  };
  return table;
}

// Each call gives a new object over the same engine, so a caller may drop it and ask again without
// losing a setting.
ComPtr<Options> makeOptions(std::shared_ptr<WordEngine> engine) {
  return makeComObject<OptionsObject>(std::move(engine));
}
ComPtr<AddIns> makeAddIns(std::shared_ptr<WordEngine> engine) {
  return makeComObject<AddInsObject>(std::move(engine));
}
ComPtr<Template> makeTemplate(DocumentRef document) {
  return makeComObject<TemplateObject>(std::move(document));
}

} // namespace host::word::automation
