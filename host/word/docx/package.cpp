/*
 * Holds a zip package part by part and writes it out again. A part read from a file starts as
 * deflated data or plain bytes, and becomes an XML tree once xml() is asked for it; save takes
 * each part in the form it has by then. Inflating, parsing and replacing a part adjust what it
 * counts against the package's memory budget. Long text can stay outside a tree, at a placeholder
 * node, and is joined in when the part is serialized. Content types and relationships are parsed
 * at opening into objects of their own, from which save writes them afresh.
 */
#include "host/word/docx/package.h"

#include "host/word/docx/docx_error.h"
#include "host/word/docx/xml_part.h"
#include "host/word/docx/xml_slices.h"
#include "host/word/docx/zip_archive.h"
#include "host/word/docx/zip_writer.h"

#include <optional>
#include <utility>

namespace host::word::docx {

// `held` and `xml` are never set together: xml() inflates a part before parsing it, and setBytes
// clears both. A placeholder is set only while there is a tree for it to belong to.
struct Package::Part {
  std::string name;
  // The part's bytes; once `xml` is parsed, the storage of its names and text, which lives and
  // dies with it.
  std::string bytes;
  // Instead of `bytes`, until they are asked for: the part as the file deflated it.
  std::optional<DeflatedText> held;
  // Whether `held` was inflated whole and found sound; it is checked so the first time.
  mutable bool checked = false;
  // Declared after `bytes`, so that destroying a part drops the tree before the storage it points
  // into.
  std::unique_ptr<pugi::xml_document> xml;
  // What reading the part counted against the package's budget: its bytes as inflated and its
  // tree as parsed, given back when they are dropped.
  std::uint64_t charged = 0;
  // Text written in place of this node of `xml`, when it is set: held, or held deflated.
  pugi::xml_node placeholder;
  // Used one at a time: setTextAt either fills the pieces or passes empty ones and then sets
  // `deflated`.
  TextPieces text;
  std::optional<DeflatedText> deflated;

  // Only forgets the text; the placeholder node stays in the tree. Callers that want it gone drop
  // the tree or remove the node themselves.
  void dropText() {
    placeholder = {};
    text = {};
    deflated.reset();
  }

  std::string serialized() const {
    if (!placeholder)
      return serializeXmlPart(*xml);
    // The views in `made` are joined into one string, whose size is added up first so that it is
    // allocated once.
    const ZipBytes made = zipBytes();
    std::string whole;
    std::size_t size = made.deflated ? made.deflated->size : 0;
    for (const std::string_view piece : made.pieces)
      size += piece.size();
    whole.reserve(size);
    // The deflated text goes in front of the piece numbered `deflatedBefore`. With no text pieces,
    // the markup before the placeholder is piece 0 and the markup after it piece 1, so the text is
    // inflated between them when i is 1.
    for (std::size_t i = 0; i < made.pieces.size(); ++i) {
      if (made.deflated && i == made.deflatedBefore)
        inflateText(*made.deflated, [&](std::string_view text) { whole.append(text); });
      whole.append(made.pieces[i]);
    }
    return whole;
  }

  // The part's bytes for the zip step, which takes held text where it is.
  ZipBytes zipBytes() const {
    // The result may point into this part, to its deflated text for one, so it is good only while
    // the part stays unchanged.
    if (!placeholder)
      return ownedBytes(serializeXmlPart(*xml));
    ZipBytes made;
    PartAround around = serializeXmlPartAround(*xml, placeholder);
    // The string is moved to its final place before views of it are taken. A short string carries
    // its characters inside itself, so views taken before the move would be left dangling.
    made.owned.push_back(std::move(around.bytes));
    const std::string_view rest = made.owned.front();
    made.pieces.push_back(rest.substr(0, around.at));
    for (const std::string &piece : text.pieces())
      made.pieces.push_back(piece);
    if (deflated) {
      made.deflated = &*deflated;
      made.deflatedBefore = made.pieces.size();
    }
    made.pieces.push_back(rest.substr(around.at));
    return made;
  }
};

namespace {

constexpr const char *kContentTypesUri =
    "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char *kRelationshipsUri =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// Runs `parse`, the parse of the part `partName`, with its tree counted against `budget`: a tree
// that would pass it is refused as such, not as bad XML.
template <class Parse>
void parseCharged(const Parse &parse, const std::string &partName, MemoryBudget &budget) {
  // Stands outside the try block so that the handler can still ask whether a charge was refused. A
  // failed allocation reaches it as a DocxError from the parse, just as malformed XML does.
  ChargedXmlTrees charged(budget);
  try {
    parse();
  } catch (const DocxError &) {
    if (charged.refused())
      budget.refuse("part " + partName);
    throw;
  }
}

// Content types name a part "/word/document.xml", the zip entry "word/document.xml"; the package
// uses the second form throughout. writeContentTypes puts the slash back.
std::string partNameFromUri(std::string uri) { return uri.starts_with('/') ? uri.substr(1) : uri; }

ContentTypes parseContentTypes(const std::string &bytes, const std::string &file,
                               const PackageLimits &limits, MemoryBudget &budget) {
  pugi::xml_document document;
  parseCharged([&] { parseXmlPart(document, bytes, file, kContentTypesPart, limits); },
               kContentTypesPart, budget);
  ContentTypes types;
  for (pugi::xml_node node : document.document_element().children()) {
    const std::string_view name = node.name();
    if (name == "Default")
      types.setDefault(node.attribute("Extension").value(), node.attribute("ContentType").value());
    else if (name == "Override")
      types.setOverride(partNameFromUri(node.attribute("PartName").value()),
                        node.attribute("ContentType").value());
  }
  return types;
}

Relationships parseRelationships(const std::string &bytes, const std::string &file,
                                 const std::string &partName, const PackageLimits &limits,
                                 MemoryBudget &budget) {
  pugi::xml_document document;
  parseCharged([&] { parseXmlPart(document, bytes, file, partName, limits); }, partName, budget);
  Relationships relationships;
  for (pugi::xml_node node : document.document_element().children("Relationship")) {
    Relationship item{node.attribute("Id").value(), node.attribute("Type").value(),
                      node.attribute("Target").value(),
                      std::string_view(node.attribute("TargetMode").value()) == "External"};
    // Other parts refer to a relationship by its id, so an empty or repeated one would leave open
    // which target is meant. Such a package is refused.
    if (item.id.empty() || relationships.byId(item.id))
      throw DocxError(file, "part " + partName + " holds a missing or repeated relationship id \"" +
                                item.id + "\"");
    relationships.add(std::move(item));
  }
  return relationships;
}

std::string writeContentTypes(const ContentTypes &types) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Types");
  root.append_attribute("xmlns") = kContentTypesUri;
  for (const auto &[extension, type] : types.defaults()) {
    pugi::xml_node node = root.append_child("Default");
    node.append_attribute("Extension") = extension.c_str();
    node.append_attribute("ContentType") = type.c_str();
  }
  for (const auto &[part, type] : types.overrides()) {
    pugi::xml_node node = root.append_child("Override");
    node.append_attribute("PartName") = ("/" + part).c_str();
    node.append_attribute("ContentType") = type.c_str();
  }
  return serializeXmlPart(document);
}

std::string writeRelationships(const Relationships &relationships) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Relationships");
  root.append_attribute("xmlns") = kRelationshipsUri;
  for (const Relationship &item : relationships.all()) {
    pugi::xml_node node = root.append_child("Relationship");
    node.append_attribute("Id") = item.id.c_str();
    node.append_attribute("Type") = item.type.c_str();
    node.append_attribute("Target") = item.target.c_str();
    // Reading takes a missing TargetMode as internal, so only external targets need the attribute.
    if (item.external)
      node.append_attribute("TargetMode") = "External";
  }
  return serializeXmlPart(document);
}

} // namespace

// These are defaulted here and not in the class because they need the full definition of Part.
Package::Package() = default;
Package::Package(Package &&) noexcept = default;
Package &Package::operator=(Package &&) noexcept = default;
Package::~Package() = default;

// The bytes come from `source` when it is given, while `path` is the name the package keeps and
// uses in messages. Content types and relationships are parsed at once; other parts wait as bytes
// or, from kHeldDeflatedFrom on, as deflated data.
Package Package::open(const std::filesystem::path &path, const PackageLimits &limits,
                      const std::filesystem::path &source) {
  Package package;
  package.file_ = path.string();
  package.limits_ = limits;
  package.budget_ = MemoryBudget(package.file_, limits.maxMemory);
  const ZipReader zip(source.empty() ? path : source, limits, package.file_);
  bool typed = false;
  for (const ZipReader::Entry &item : zip.entries()) {
    std::string source;
    if (item.name != kContentTypesPart && !relationshipsSource(item.name, source) &&
        item.deflated && item.size >= kHeldDeflatedFrom) {
      // Inflated, and checked, when someone asks: a part nobody reads takes its deflated size.
      Part &part = package.addPart(item.name);
      part.held = zip.readDeflated(item);
      package.budget_.charge(part.held->deflated, "part " + item.name);
      part.charged = part.held->deflated;
      continue;
    }
    // The read itself counts the bytes against the budget. For an ordinary part the amount is
    // noted on the part after setBytes, because setBytes sets it to zero.
    ZipEntry entry{item.name, zip.read(item, package.budget_)};
    if (entry.name == kContentTypesPart) {
      package.contentTypes_ = parseContentTypes(entry.data, package.file_, limits, package.budget_);
      typed = true;
    } else if (relationshipsSource(entry.name, source)) {
      package.relationships_[source] =
          parseRelationships(entry.data, package.file_, entry.name, limits, package.budget_);
    } else {
      package.setBytes(entry.name, std::move(entry.data));
      package.find(entry.name)->charged = item.size;
    }
  }
  // Checked after the loop, since the content types may be any entry of the zip.
  if (!typed)
    throw DocxError(
        package.file_,
        "the file is not a Word document (a zip package without [Content_Types].xml, "
        "as an OpenDocument file is): " +
            saveAsWordDocument(std::filesystem::path(package.file_).filename().string()));
  // mainPart only resolves the relationship's target, so whether that part is there is asked
  // separately.
  const std::string main = package.mainPart();
  if (main.empty() || !package.hasPart(main))
    throw DocxError(package.file_, "the package has no main document part (word/document.xml)");
  return package;
}

// Null when there is no such part. The pointer stays good while other parts are added, as
// `byName_` itself relies on lasting positions in `parts_`.
Package::Part *Package::find(const std::string &name) {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : &*found->second;
}

const Package::Part *Package::find(const std::string &name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : &*found->second;
}

std::vector<std::string> Package::partNames() const {
  std::vector<std::string> names;
  names.reserve(parts_.size());
  for (const Part &part : parts_)
    names.push_back(part.name);
  return names;
}

bool Package::hasPart(const std::string &name) const { return find(name) != nullptr; }

// Returns a copy and leaves the part in its present form. A held part is inflated anew on each
// call, and a tree is serialized anew.
std::string Package::bytes(const std::string &name) const {
  const Part *part = find(name);
  if (!part)
    throw DocxError(file_, "the package has no part " + name);
  if (part->held)
    return inflatedBytes(*part);
  return part->xml ? part->serialized() : part->bytes;
}

std::size_t Package::partSize(const std::string &name) const {
  const Part *part = find(name);
  if (!part)
    throw DocxError(file_, "the package has no part " + name);
  // The inflated size is known without inflating, whereas a tree has to be serialized to be
  // measured.
  if (part->held)
    return part->held->size;
  return part->xml ? part->serialized().size() : part->bytes.size();
}

bool Package::holds(const std::string &name, std::string_view text, std::size_t within) const {
  const Part *part = find(name);
  if (!part)
    throw DocxError(file_, "the package has no part " + name);
  if (part->xml)
    return std::string_view(part->serialized()).substr(0, within).find(text) !=
           std::string_view::npos;
  if (part->held) {
    // Looked for as the text is inflated, in what was inflated last and the end of what came
    // before, where `text` may begin; no further than it is found.
    bool found = false;
    std::size_t seen = 0;
    std::string window;
    inflateHeld(*part, [&](std::string_view piece) {
      // `seen` is below `within` at each call, since the return value stops the inflating once it
      // is reached; the subtraction cannot wrap.
      piece = piece.substr(0, within - seen);
      seen += piece.size();
      window.append(piece);
      found = window.find(text) != std::string::npos;
      // Only the last characters that could begin a match are kept, one fewer than `text` has.
      // Looking for "w:ins", a piece that ends in "<w:i" leaves those four characters, and a next
      // piece starting with "ns" completes the match.
      if (window.size() >= text.size())
        window.erase(0, window.size() - text.size() + 1);
      return !found && seen < within;
    });
    return found;
  }
  return std::string_view(part->bytes).substr(0, within).find(text) != std::string_view::npos;
}

// Parts already checked are passed over, so saving a second time does not inflate them again for
// this.
void Package::checkHeldParts() const {
  for (const Part &part : parts_)
    if (part.held && !part.checked)
      inflateHeld(part, [](std::string_view) { return true; });
}

bool Package::inflateHeld(const Part &part,
                          const std::function<bool(std::string_view)> &take) const {
  const bool whole = inflateHeldPart(*part.held, file_, part.name, take);
  // An inflation that `take` stopped early proves nothing about the rest, so it does not set the
  // flag, but neither does it undo an earlier full check.
  part.checked = part.checked || whole;
  return whole;
}

// The copy has a budget of its own with the same limit, and making it throws if its parts would
// pass that. Trees are not copied: a parsed part arrives as its serialized bytes and is parsed
// again when asked for.
Package Package::copy(const std::filesystem::path &file) const {
  Package copied;
  copied.file_ = file.string();
  copied.limits_ = limits_;
  copied.budget_ = MemoryBudget(copied.file_, limits_.maxMemory);
  for (const auto &[extension, type] : contentTypes_.defaults())
    copied.contentTypes_.setDefault(extension, type);
  for (const auto &[part, type] : contentTypes_.overrides())
    copied.contentTypes_.setOverride(part, type);
  copied.relationships_ = relationships_;
  for (const Part &part : parts_) {
    Part &copy = copied.addPart(part.name);
    if (part.xml) {
      copy.bytes = part.serialized();
    } else if (part.held) {
      copy.held = part.held;
      copy.checked = part.checked;
    } else {
      copy.bytes = part.bytes;
    }
    copy.charged = part.held ? part.held->deflated : copy.bytes.size();
    copied.budget_.charge(copy.charged, "part " + part.name);
  }
  return copied;
}

// New parts go to the end, and partNames and save follow that order.
Package::Part &Package::addPart(const std::string &name) {
  const auto added = parts_.emplace(parts_.end());
  added->name = name;
  byName_[name] = added;
  return *added;
}

std::string Package::inflatedBytes(const Part &part) const {
  std::string bytes = inflatedHeldPart(*part.held, file_, part.name);
  part.checked = true;
  return bytes;
}

// Changes a part from deflated to plain bytes, and does nothing for one that is not held. The full
// size is counted before it is taken, and the deflated size is given back afterwards: for 10 KB
// that inflate to 60 KB, the count rises by 60 and falls by 10, and `charged` goes from 10 to 60.
void Package::inflate(Part &part) {
  if (!part.held)
    return;
  budget_.charge(part.held->size, "part " + part.name);
  // Inflated into a local string, so that a part whose inflation throws is still held.
  std::string bytes = inflatedBytes(part);
  budget_.release(part.held->deflated);
  part.charged += part.held->size - part.held->deflated;
  part.held.reset();
  part.bytes = std::move(bytes);
}

// Puts new content in place of whatever form the part had, or adds the part. The tree goes before
// the bytes it lies in are replaced, so nodes and documents handed out earlier for this part are
// no longer valid. The new bytes are not counted against the budget here.
void Package::setBytes(const std::string &name, std::string bytes, const std::string &contentType) {
  Part *part = find(name);
  if (!part)
    part = &addPart(name);
  part->held.reset();
  part->xml.reset();
  part->dropText();
  part->bytes = std::move(bytes);
  budget_.release(std::exchange(part->charged, 0));
  // An override is written only if the type the package already gives this name, by default or
  // override, is a different one.
  if (!contentType.empty() && contentTypes_.typeOf(name) != contentType)
    contentTypes_.setOverride(name, contentType);
}

pugi::xml_document &Package::xml(const std::string &name) {
  Part *part = find(name);
  if (!part)
    throw DocxError(file_, "the package has no part " + name);
  // The caller is to see the whole content, so text held aside is written into the markup and all
  // of it is parsed anew. It is serialized first, since that reads both the tree and the text
  // dropped next. References to the former tree end here.
  if (part->placeholder) {
    std::string bytes = part->serialized();
    part->xml.reset();
    part->dropText();
    part->bytes = std::move(bytes);
  }
  if (!part->xml) {
    inflate(*part);
    auto document = std::make_unique<pugi::xml_document>();
    // Parsed where the bytes lie; they are counted once more, as the copy a parse would take.
    const std::uint64_t before = budget_.used();
    budget_.charge(part->bytes.size(), "part " + name);
    parseCharged([&] { parseXmlPartInPlace(*document, part->bytes, file_, name, limits_); }, name,
                 budget_);
    // Stored only after the parse succeeded, so a part never has a half-built tree.
    part->xml = std::move(document);
    // Takes in both the second count of the bytes and the tree. If the bytes were counted as 100
    // and the tree takes 300, `charged` goes from 100 to 500.
    part->charged += budget_.used() - before;
  }
  return *part->xml;
}

// Shows the part to `visit` as a series of small documents, so that a long part never needs its
// whole tree at once. Afterwards the part is left without the content that was read. A part that
// already has a tree, or that cannot be cut, is visited whole.
void Package::readXmlInSlices(const std::string &name, std::string_view child,
                              const std::function<void(const pugi::xml_document &)> &visit,
                              std::size_t sliceBytes) {
  Part *part = find(name);
  if (!part)
    throw DocxError(file_, "the package has no part " + name);
  inflate(*part);
  const std::optional<XmlSlices> slices =
      part->xml ? std::nullopt : sliceXmlPartAfter(part->bytes, sliceBytes, child);
  if (!slices) {
    pugi::xml_document &document = xml(name);
    visit(document);
    document.document_element().remove_children();
    // The argument is serialized before setBytes drops the tree, and dropping it gives the part's
    // charge back.
    setBytes(name, part->serialized());
    return;
  }
  // A slice is parsed as a part of its own and visited; what is wrong with one that does not
  // parse comes back.
  auto visitSlice = [&](std::string bytes) -> std::optional<DocxError> {
    const std::uint64_t before = budget_.used();
    budget_.charge(bytes.size(), "part " + name);
    pugi::xml_document document;
    {
      // Counting ends with this inner block, so what `visit` allocates through pugixml is not
      // taken for part of the slice's tree.
      ChargedXmlTrees charged(budget_);
      try {
        parseXmlPartInPlace(document, bytes, file_, name, limits_);
      } catch (const DocxError &fault) {
        if (charged.refused())
          budget_.refuse("part " + name);
        budget_.release(budget_.used() - before);
        return fault;
      }
    }
    visit(document);
    // The tree is freed before its charge is given back, so each slice starts from the same count.
    document.reset();
    budget_.release(budget_.used() - before);
    return std::nullopt;
  };
  // What is wrong is told as for the whole part, at its offset there.
  auto tell = [&](const DocxError &fault) {
    pugi::xml_document whole;
    parseCharged([&] { parseXmlPart(whole, part->bytes, file_, name, limits_); }, name, budget_);
    // Reached only if the whole part parses although the slice did not.
    throw fault;
  };
  std::size_t i = 0;
  // Stops at the first slice that does not parse. That one was never visited, so if slice 2 fails,
  // slices 0 and 1 are done and the reading goes on from the start of slice 2 without showing
  // anything twice.
  while (i < slices->starts.size() && !visitSlice(slices->slice(part->bytes, i)))
    ++i;
  if (i < slices->starts.size()) {
    // The slices before were cut where children end, and so is this one's start; its end was
    // the end tag of a child only in looks, in a comment say. The rest is cut by its markup.
    std::string rest = slices->from(part->bytes, i);
    const std::optional<XmlSlices> walked = sliceXmlPart(rest, sliceBytes);
    if (!walked) {
      if (const std::optional<DocxError> fault = visitSlice(std::move(rest)))
        tell(*fault);
    } else {
      for (std::size_t j = 0; j < walked->starts.size(); ++j)
        if (const std::optional<DocxError> fault = visitSlice(walked->slice(rest, j)))
          tell(*fault);
    }
  }
  setBytes(name, slices->emptied(part->bytes));
}

// The placeholder must be a node of the part's present tree, so xml() or createXml comes first. A
// part has one placeholder at a time, and a new one replaces the text set before.
void Package::setTextAt(const std::string &name, pugi::xml_node placeholder, TextPieces text) {
  Part *part = find(name);
  if (!part || !part->xml)
    throw DocxError(file_, "the package has no XML part " + name);
  namePlaceholder(*part->xml, placeholder);
  part->dropText();
  part->placeholder = placeholder;
  part->text = std::move(text);
}

void Package::setTextAt(const std::string &name, pugi::xml_node placeholder, DeflatedText text) {
  setTextAt(name, placeholder, TextPieces());
  // Set after the call above, which clears any deflated text. That call throws if the part is
  // missing, so find cannot give null here.
  find(name)->deflated = std::move(text);
}

pugi::xml_document &Package::xmlWithoutText(const std::string &name) {
  Part *part = find(name);
  if (part && part->placeholder) {
    // The node is removed while its handle is still known, as dropText clears it. With no
    // placeholder left, xml() returns the same tree without serializing and parsing it again.
    part->placeholder.parent().remove_child(part->placeholder);
    part->dropText();
  }
  return xml(name);
}

pugi::xml_document &Package::createXml(const std::string &name, const std::string &contentType) {
  // Clears an existing part or adds a new one, so the find that follows succeeds.
  setBytes(name, {}, contentType);
  Part *part = find(name);
  part->xml = std::make_unique<pugi::xml_document>();
  return *part->xml;
}

// Does nothing for an unknown name. Relationships of other parts that point here are left alone,
// and relatedPart then answers with an empty name for them.
void Package::removePart(const std::string &name) {
  const auto found = byName_.find(name);
  if (found == byName_.end())
    return;
  budget_.release(found->second->charged);
  parts_.erase(found->second);
  byName_.erase(found);
  contentTypes_.removeOverride(name);
  relationships_.erase(name);
}

// Adds an empty set when the part has none, which is harmless to the saved file because save skips
// empty sets. findRelationships looks without adding.
Relationships &Package::relationships(const std::string &sourcePart) {
  return relationships_[sourcePart];
}

const Relationships *Package::findRelationships(const std::string &sourcePart) const {
  auto found = relationships_.find(sourcePart);
  return found == relationships_.end() ? nullptr : &found->second;
}

std::string Package::relatedPart(const std::string &sourcePart, const std::string &type) const {
  const Relationships *relationships = findRelationships(sourcePart);
  const Relationship *item = relationships ? relationships->byType(type) : nullptr;
  // An external target lies outside the package and so names no part.
  if (!item || item->external)
    return {};
  const std::string part = resolveTarget(sourcePart, item->target);
  return hasPart(part) ? part : std::string();
}

// The empty source name stands for the package itself, whose relationships lead to the main part.
std::string Package::mainPart() const {
  const Relationships *root = findRelationships("");
  const Relationship *main = root ? root->byType(reltype::kOfficeDocument) : nullptr;
  return main && !main->external ? resolveTarget("", main->target) : std::string();
}

std::string Package::save(const std::filesystem::path &path, int level, Reopening reopening) const {
  // Whatever was read was checked; a package saved unread has its held parts checked here, so
  // that a damaged one is told as such rather than written.
  checkHeldParts();
  // Parts held as bytes are written from where they are; XML is serialized part by part as the
  // zip step reaches it.
  std::vector<ZipPart> entries;
  entries.reserve(parts_.size() + relationships_.size() + 1);
  // The entries refer to this package's members and produce their bytes later, so nothing in the
  // package may change before writeZipEntries returns.
  entries.push_back(
      {kContentTypesPart, {}, [&] { return ownedBytes(writeContentTypes(contentTypes_)); }});
  // Relationships whose source part is not in the package are left out, while those of the package
  // itself have no source part to look for.
  for (const auto &[source, relationships] : relationships_)
    if (!relationships.empty() && (source.empty() || hasPart(source)))
      entries.push_back({relationshipsPartName(source), {}, [&relationships = relationships] {
                           return ownedBytes(writeRelationships(relationships));
                         }});
  for (const Part &part : parts_) {
    if (part.xml)
      entries.push_back({part.name, {}, [&part] { return part.zipBytes(); }});
    else if (part.held)
      entries.push_back({part.name, {}, [&part] {
                           ZipBytes made;
                           made.deflated = &*part.held;
                           // The deflated data is placed in front of a piece, as in zipBytes, so
                           // one empty piece is added for it to precede.
                           made.pieces.emplace_back();
                           return made;
                         }});
    else
      entries.push_back({part.name, part.bytes, {}});
  }
  return writeZipEntries(path, entries, level, limits_, reopening);
}

} // namespace host::word::docx
