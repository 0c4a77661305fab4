// InlineShapes, InlineShape, PictureFormat and LinkFormat: the inline pictures of the main
// story, embedded or linked to their file through an INCLUDEPICTURE field.
//
// A picture's scale is its shown size over its natural size; setting one sets the other.
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"
#include "host/word/model/image_header.h"
#include "host/word/model/picture_file.h"

#include <filesystem>

namespace host::word::automation {

namespace {

// Looks the picture up by id on each call, so an object that outlives its picture fails with
// kObjectDeleted instead of following a stale pointer. Use the reference within one call and do
// not store it.
ModelPicture &livePicture(const DocumentRef &ref, std::uint64_t id) {
  ModelPicture *picture = ref.model().pictureById(id);
  if (picture == nullptr) {
    fail(kObjectDeleted, u"Object has been deleted.");
  }
  return *picture;
}

// The file's bytes; a file that is no regular file, or too large for a document, fails naming it.
std::shared_ptr<const std::vector<std::uint8_t>> pictureBytes(const std::string &file) {
  // Read problems come back as text in the result, not as an exception; the bytes count only when
  // that text is empty.
  PictureFileRead read = readPictureFile(file);
  if (!read.problem.empty()) {
    failUtf8(kFileError, read.problem);
  }
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(read.bytes));
}

// A picture of the given file, sized as its header says.
PictureData pictureFromFile(const std::string &file, bool link, bool saveWithDocument) {
  PictureData data;
  // The file is read even for a link that will not keep its bytes, because the size comes from the
  // header. Linking to a missing file therefore fails here.
  auto bytes = pictureBytes(file);
  std::optional<ImageHeader> header = readImageHeader(*bytes);
  if (!header) {
    failUtf8(kFileError, "This file is not a picture of a known kind (PNG, JPEG, GIF, BMP, EMF, "
                         "or WMF with a placeable header), or its header is cut short: " +
                             file);
  }
  data.contentType = header->contentType;
  data.naturalWidth = header->widthPoints;
  data.naturalHeight = header->heightPoints;
  // The shown size starts equal to the natural one, so a new picture stands at a scale of 100
  // percent.
  data.width = data.naturalWidth;
  data.height = data.naturalHeight;
  if (link) {
    // The stored path must not depend on the working directory: "pics/../a.png" given in /work is
    // kept as /work/a.png. The normalizing works on the text of the path alone and follows no
    // symbolic links.
    data.linkedFile = std::filesystem::absolute(file).lexically_normal().string();
    data.savedWithDocument = saveWithDocument;
  }
  // Only a link that is not saved with the document ends up without bytes. LinkFormatObject tests
  // for that null pointer and reads the file again when it needs them.
  if (!link || saveWithDocument) {
    data.bytes = std::move(bytes);
  }
  return data;
}

// Holds no crop values of its own. The four pairs of accessors share get and set, which take the
// field as a pointer to member, so a further crop field needs only another pair of one-line
// accessors.
class PictureFormatObject final : public WordObject<PictureFormat> {
public:
  PictureFormatObject(DocumentRef document, std::uint64_t id)
      : ref_(std::move(document)), id_(id) {}

  HRESULT get_CropLeft(FLOAT *points) override { return get(points, &PictureData::cropLeft); }
  HRESULT put_CropLeft(FLOAT points) override { return set(points, &PictureData::cropLeft); }
  HRESULT get_CropRight(FLOAT *points) override { return get(points, &PictureData::cropRight); }
  HRESULT put_CropRight(FLOAT points) override { return set(points, &PictureData::cropRight); }
  HRESULT get_CropTop(FLOAT *points) override { return get(points, &PictureData::cropTop); }
  HRESULT put_CropTop(FLOAT points) override { return set(points, &PictureData::cropTop); }
  HRESULT get_CropBottom(FLOAT *points) override { return get(points, &PictureData::cropBottom); }
  HRESULT put_CropBottom(FLOAT points) override { return set(points, &PictureData::cropBottom); }

private:
  HRESULT get(FLOAT *out, double PictureData::*crop) {
    return member([&] { slot(out) = static_cast<FLOAT>(livePicture(ref_, id_).data.*crop); });
  }
  // The value is written straight into the model's picture, so the model has to be told through
  // propertiesChanged. The other setters in these classes end the same way.
  HRESULT set(FLOAT value, double PictureData::*crop) {
    return member([&] {
      ModelPicture &picture = livePicture(ref_, id_);
      picture.data.*crop = value;
      ref_.model().propertiesChanged(picture);
    });
  }
  DocumentRef ref_;
  std::uint64_t id_;
};

// Can be made for any live picture, linked or not; linked() decides on each call, so an embedded
// picture yields an object whose members fail with kCommandFailed.
class LinkFormatObject final : public WordObject<LinkFormat> {
public:
  LinkFormatObject(DocumentRef document, std::uint64_t id) : ref_(std::move(document)), id_(id) {}

  HRESULT get_SourceFullName(BSTR *name) override {
    return member([&] { putText(name, utf16FromUtf8(linked().data.linkedFile)); });
  }
  HRESULT get_SavePictureWithDocument(VARIANT_BOOL *save) override {
    return member([&] { slot(save) = fromBool(linked().data.savedWithDocument); });
  }
  HRESULT put_SavePictureWithDocument(VARIANT_BOOL save) override {
    return member([&] {
      ModelPicture &picture = linked();
      // Any nonzero value counts as true, not only VARIANT_TRUE, which is -1.
      picture.data.savedWithDocument = save != VARIANT_FALSE;
      // A link made without saving holds no bytes, so switching saving on has to fetch them from
      // the linked file. Bytes already held are kept and the file is not read again.
      if (picture.data.savedWithDocument && !picture.data.bytes) {
        picture.data.bytes = pictureBytes(picture.data.linkedFile);
      }
      ref_.model().propertiesChanged(picture);
    });
  }
  // The INCLUDEPICTURE field gives way to the picture itself, embedded.
  HRESULT BreakLink() override {
    return member([&] {
      ModelDocument &model = ref_.model();
      ModelPicture &picture = linked();
      // Works on a copy, because the field is deleted before the picture is inserted again and the
      // reference into the model must not be used after that.
      PictureData data = picture.data;
      // The file is read before the document is touched: if it has gone missing, the call fails
      // with the field and its picture still in place.
      if (!data.bytes) {
        data.bytes = pictureBytes(data.linkedFile);
      }
      data.linkedFile.clear();
      data.savedWithDocument = true;
      const ModelField *field = model.linkField(picture);
      // The position has to be taken while the field exists. Deleting text from there on does not
      // shift the start: a field that began at 10 leaves its picture at 10.
      const Position at = model.fieldBounds(*field).begin;
      model.deleteField(*field);
      // The inserted picture has an id of its own. Without taking it over, this object would go on
      // asking for the picture that went with the field.
      id_ = model.insertPicture(at, std::move(data)).id;
    });
  }

private:
  // The model's field decides whether a picture is linked, not the stored path. A deleted picture
  // fails earlier, in livePicture, with a different error.
  ModelPicture &linked() const {
    ModelPicture &picture = livePicture(ref_, id_);
    if (ref_.model().linkField(picture) == nullptr) {
      fail(kCommandFailed, u"This picture is not linked to a file.");
    }
    return picture;
  }
  DocumentRef ref_;
  std::uint64_t id_;
};

// Keeps only the document and the picture's id, so several objects for one picture see each
// other's changes. Width and height are set independently; neither setter adjusts the other to
// keep the proportions.
class InlineShapeObject final : public WordObject<InlineShape> {
public:
  InlineShapeObject(DocumentRef document, std::uint64_t id) : ref_(std::move(document)), id_(id) {}

  HRESULT get_Width(FLOAT *width) override {
    return member([&] { slot(width) = static_cast<FLOAT>(data().width); });
  }
  HRESULT put_Width(FLOAT width) override {
    return resize([&](PictureData &d) { d.width = positive(width); });
  }
  HRESULT get_Height(FLOAT *height) override {
    return member([&] { slot(height) = static_cast<FLOAT>(data().height); });
  }
  HRESULT put_Height(FLOAT height) override {
    return resize([&](PictureData &d) { d.height = positive(height); });
  }
  HRESULT get_ScaleWidth(FLOAT *percent) override {
    return member([&] { slot(percent) = static_cast<FLOAT>(data().scaleWidth()); });
  }
  HRESULT put_ScaleWidth(FLOAT percent) override {
    return resize([&](PictureData &d) {
      // Scales from the natural size, so repeating a call changes nothing: natural 200 at 50
      // percent is 100 each time. With no natural size the shown one is the base, and 50 percent
      // takes 80 to 40, then to 20.
      d.width = natural(d.naturalWidth, d.width) * positive(percent) / 100.0;
    });
  }
  HRESULT get_ScaleHeight(FLOAT *percent) override {
    return member([&] { slot(percent) = static_cast<FLOAT>(data().scaleHeight()); });
  }
  HRESULT put_ScaleHeight(FLOAT percent) override {
    return resize([&](PictureData &d) {
      // Works as for the width, from the height's own base: a natural height of 120 at 25 percent
      // becomes 30, and the width stays as it is.
      d.height = natural(d.naturalHeight, d.height) * positive(percent) / 100.0;
    });
  }
  HRESULT get_PictureFormat(PictureFormat **format) override {
    return member([&] {
      // Called only for its check, so that a deleted picture fails here and not at the first use
      // of the new object.
      data();
      putObject(format, ComPtr<PictureFormat>(makeComObject<PictureFormatObject>(ref_, id_)));
    });
  }
  HRESULT get_LinkFormat(LinkFormat **format) override {
    return member([&] {
      // Checks that the picture still exists, but not that it is linked; LinkFormatObject tests
      // that itself.
      data();
      putObject(format, ComPtr<LinkFormat>(makeComObject<LinkFormatObject>(ref_, id_)));
    });
  }
  HRESULT get_Borders(Borders **borders) override {
    return member([&] { putObject(borders, makeBorders(pictureBorders(ref_, id_))); });
  }
  HRESULT get_Range(Range **range) override {
    return member([&] { putObject(range, makeRange(ref_, StoryKind::Main, place())); });
  }
  HRESULT Select() override {
    return member([&] {
      // The document becomes the active one before its selection is set, the same order as in
      // Range.Select.
      ref_.engine->activate(ref_.shared());
      selectRange(ref_, place());
    });
  }
  HRESULT Delete() override {
    return member([&] { ref_.model().deletePicture(livePicture(ref_, id_)); });
  }

private:
  PictureData &data() const { return livePicture(ref_, id_).data; }
  // A picture takes up one character of the story, so one at position 12 has the range 12 to 13.
  TextRange place() const {
    const Position at = ref_.model().picturePosition(livePicture(ref_, id_));
    return {at, at + 1};
  }
  static double positive(FLOAT value) {
    // Written as a negated test so that NaN is refused along with zero and negative values; value
    // <= 0 would let NaN through.
    if (!(value > 0)) {
      fail(kValueOutOfRange, u"Value out of range.");
    }
    return value;
  }
  // Without a natural size the shown size stands for it.
  static double natural(double naturalSize, double shown) {
    return naturalSize > 0 ? naturalSize : shown;
  }
  // Changes the size and then tells the model. A value refused by positive throws before the
  // assignment, so the old size stays and no change is reported.
  template <class Change> HRESULT resize(Change change) {
    return member([&] {
      change(data());
      ref_.model().propertiesChanged(livePicture(ref_, id_));
    });
  }
  DocumentRef ref_;
  std::uint64_t id_;
};

// Keeps no list of pictures: each call gathers them afresh, so Count and the indexes follow edits,
// and an index can mean another picture after an insertion or deletion. The bounds are plain
// positions taken when the collection was made.
class InlineShapesObject final : public WordObject<InlineShapes> {
public:
  InlineShapesObject(DocumentRef document, std::optional<TextRange> within)
      : ref_(std::move(document)), within_(within) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(list().size()); });
  }
  HRESULT Item(LONG Index, InlineShape **shape) override {
    return member([&] {
      std::vector<ModelPicture *> pictures = list();
      // Indexes start at 1: with three pictures, 1 to 3 are valid and 3 is pictures[2]. The lower
      // test is what stops 0, which would pass the upper one and then wrap around in the
      // subtraction.
      if (Index < 1 || static_cast<std::size_t>(Index) > pictures.size()) {
        fail(kNoSuchMember, u"The requested member of the collection does not exist.");
      }
      putObject(shape, makeInlineShape(ref_, *pictures[static_cast<std::size_t>(Index) - 1]));
    });
  }
  // The picture replaces the range; without one it goes to the start of the collection's range.
  HRESULT AddPicture(BSTR FileName, VARIANT *LinkToFile, VARIANT *SaveWithDocument, VARIANT *Range,
                     InlineShape **shape) override {
    return member([&] {
      ModelDocument &model = ref_.model();
      // An empty range, so nothing is replaced by default. A collection without bounds puts the
      // picture at position 0.
      TextRange target{within_ ? within_->start : 0, within_ ? within_->start : 0};
      if (Range != nullptr && !isMissingArgument(*Range)) {
        Variant given = Variant(*Range).as(VT_DISPATCH);
        ComPtr<automation::Range> range;
        // The null test must come first, since QueryInterface is called through the pointer. An
        // object that is no Range gets the same error as a null one.
        if (given.pdispVal == nullptr ||
            FAILED(given.pdispVal->QueryInterface(automation::Range::iid, range.putVoid()))) {
          fail(kBadParameter, u"The picture's range must be a Range.");
        }
        target = rangeArgument(range.get(), ref_);
      }
      const bool link = optionalBool(LinkToFile).value_or(false);
      // Saving defaults to the opposite of linking: an embedded picture keeps its bytes, a linked
      // one does not unless asked. The file is read before any text is deleted, so a bad file
      // leaves the range's text intact.
      PictureData data = pictureFromFile(normalFileName(textOf(FileName)), link,
                                         optionalBool(SaveWithDocument).value_or(!link));
      const Position at =
          target.start == target.end ? target.start : model.deleteRange(target).start;
      ModelPicture &added = link ? model.insertLinkedPicture(at, std::move(data))
                                 : model.insertPicture(at, std::move(data));
      putObject(shape, makeInlineShape(ref_, added));
    });
  }

private:
  // The end of the bounds is exclusive: 5 to 8 takes pictures at 5, 6 and 7 but not at 8, and an
  // empty range takes none. The pointers are meant for the call that asked for them.
  std::vector<ModelPicture *> list() const {
    ModelDocument &model = ref_.model();
    std::vector<ModelPicture *> pictures;
    for (std::size_t i = 1; i <= model.pictureCount(); ++i) {
      ModelPicture &picture = model.pictureByIndex(i);
      const Position at = model.picturePosition(picture);
      if (!within_ || (at >= within_->start && at < within_->end)) {
        pictures.push_back(&picture);
      }
    }
    return pictures;
  }
  DocumentRef ref_;
  std::optional<TextRange> within_;
};

} // namespace

// The two functions capture the document and the id by value because they outlive this call. Each
// looks the picture up when it runs, so a deletion in between shows up as kObjectDeleted.
BordersTarget pictureBorders(DocumentRef document, std::uint64_t pictureId) {
  BordersTarget target;
  target.count = 4;
  // The side asked for is ignored: all four read the same border.
  target.get = [document, pictureId](int) {
    const PictureBorder &border = livePicture(document, pictureId).data.border;
    return host::word::Border{border.lineStyle, border.lineWidth, border.color};
  };
  // One border runs all round a picture: setting any side sets it.
  target.set = [document, pictureId](int, const host::word::Border &border) {
    ModelPicture &picture = livePicture(document, pictureId);
    picture.data.border = {border.lineStyle, border.lineWidth, border.color};
    document.model().propertiesChanged(picture);
  };
  return target;
}

// A property listed with a getter alone is read-only, as Count is. Members that answer through a
// last out parameter are listed as functions, those without one as statements. The table is built
// on the first call and then shared.
template <> const MemberTable<InlineShapes> &memberTable<InlineShapes>() {
  static const MemberTable<InlineShapes> table{
      property<&InlineShapes::get_Count>(u"Count"),
      function<&InlineShapes::Item>(u"Item"),
      function<&InlineShapes::AddPicture>(u"AddPicture"),
  };
  return table;
}

template <> const MemberTable<InlineShape> &memberTable<InlineShape>() {
  using S = InlineShape;
  static const MemberTable<S> table{
      property<&S::get_Width, &S::put_Width>(u"Width"),
      property<&S::get_Height, &S::put_Height>(u"Height"),
      property<&S::get_ScaleWidth, &S::put_ScaleWidth>(u"ScaleWidth"),
      property<&S::get_ScaleHeight, &S::put_ScaleHeight>(u"ScaleHeight"),
      property<&S::get_PictureFormat>(u"PictureFormat"),
      property<&S::get_LinkFormat>(u"LinkFormat"),
      property<&S::get_Borders>(u"Borders"),
      property<&S::get_Range>(u"Range"),
      statement<&S::Select>(u"Select"),
      statement<&S::Delete>(u"Delete"),
  };
  return table;
}

template <> const MemberTable<PictureFormat> &memberTable<PictureFormat>() {
  using P = PictureFormat;
  static const MemberTable<P> table{
      property<&P::get_CropLeft, &P::put_CropLeft>(u"CropLeft"),
      property<&P::get_CropRight, &P::put_CropRight>(u"CropRight"),
      property<&P::get_CropTop, &P::put_CropTop>(u"CropTop"),
      property<&P::get_CropBottom, &P::put_CropBottom>(u"CropBottom"),
  };
  return table;
}

template <> const MemberTable<LinkFormat> &memberTable<LinkFormat>() {
  using L = LinkFormat;
  static const MemberTable<L> table{
      property<&L::get_SourceFullName>(u"SourceFullName"),
      property<&L::get_SavePictureWithDocument, &L::put_SavePictureWithDocument>(
          u"SavePictureWithDocument"),
      statement<&L::BreakLink>(u"BreakLink"),
  };
  return table;
}

// Takes only the id from the picture, so the reference need not stay valid after the call.
ComPtr<InlineShape> makeInlineShape(DocumentRef document, const ModelPicture &picture) {
  return makeComObject<InlineShapeObject>(std::move(document), picture.id);
}

// Without bounds the collection covers the whole main story; Range.InlineShapes passes its own
// range.
ComPtr<InlineShapes> makeInlineShapes(DocumentRef document, std::optional<TextRange> within) {
  return makeComObject<InlineShapesObject>(std::move(document), within);
}

} // namespace host::word::automation
