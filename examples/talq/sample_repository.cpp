/*
 * Builds a small sample repository from fixed data. The public function first declares types,
 * attributes and relationships with the store builder, then adds artifacts and links them; the
 * number that an add call answers is the handle later calls take, which fixes the order of the
 * steps. A local table drives the requirements, and a helper makes a BMP picture in memory for
 * each of them.
 */
#include "sample_repository.h"

#include "host/talq/interfaces/talq_interfaces.h"
#include "host/talq/store_builder.h"

#include <cstdint>

namespace {

// A picture of w x h pixels of one colour, as a 24-bit BMP file.
std::string bitmap(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // A BMP row is padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as 16,
  // while the 8 pixels used below take 24 and need no padding.
  const int row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixels = static_cast<std::uint32_t>(row * height);
  std::string bytes;
  // Writes the low byte first, as BMP requires: put(54, 4) appends the bytes 54, 0, 0, 0.
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes += "BM";
  // The pixels start at byte 54, after a file header of 14 bytes and an information header of 40.
  // An 8 by 4 picture has 96 pixel bytes, so its file is 150 bytes long.
  put(54 + pixels, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(pixels, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // BMP stores a pixel as blue, green, red.
      bytes += static_cast<char>(blue);
      bytes += static_cast<char>(green);
      bytes += static_cast<char>(red);
    }
    bytes.append(static_cast<std::size_t>(row - width * 3), '\0');
  }
  return bytes;
}

} // namespace

std::string writeSampleRepository(const std::string &dataFolder) {
  using namespace host::talq;
  const std::string path = dataFolder + "/Holmex/sample.talq";
  StoreBuilder store = StoreBuilder::create(path, "Holmex", "Sample");
  const std::int64_t project = store.containerType();
  const std::int64_t person = store.addType("Person");
  const std::int64_t test = store.addType("TestCase");
  const std::int64_t requirement = store.addType("Requirement", std::nullopt, "Document");
  const std::int64_t safety = store.addType("SafetyRequirement", requirement);
  store.addAttribute(project, "Title", "text");
  store.addRelationship(project, "Requirements", kNaryRelationship, requirement);
  store.addRelationship(project, "People", kNaryRelationship, person);
  store.addAttribute(person, "Email", "text");
  store.addAttribute(test, "Passed", "boolean");
  store.addAttribute(requirement, "Status", "text");
  store.addAttribute(requirement, "Priority", "number");
  store.addAttribute(requirement, "Due", "date");
  store.addAttribute(requirement, "Approved", "boolean");
  store.addAttribute(requirement, "Document", "text");
  store.addRelationship(requirement, "Owner", kUnaryRelationship, person);
  store.addRelationship(requirement, "Tests", kNaryRelationship, test);
  store.addImageFormat(requirement, "BMP");
  store.addAttribute(safety, "Level", "text");

  const std::int64_t top = store.container();
  store.setText(top, "Title", "Sample project");
  const std::int64_t ann = store.addArtifact(person, "Ann");
  store.setText(ann, "Email", "ann@example.org");
  const std::int64_t bob = store.addArtifact(person, "Bob");
  store.setText(bob, "Email", "bob@example.org");
  store.relate(top, "People", ann);
  store.relate(top, "People", bob);

  // One row of the table; a null level makes a plain requirement, any other value a safety
  // requirement with that Level.
  struct Requirement {
    const char *name, *status;
    double priority;
    const char *due;
    bool approved;
    std::int64_t owner;
    const char *level;
  };
  const Requirement requirements[] = {
      {"Login", "open", 1, "2026-03-31 12:00:00", true, ann, nullptr},
      {"Backup", "done", 2, "2026-01-15 09:30:00", true, bob, nullptr},
      {"Audit trail", "open", 3, "2026-06-30 17:00:00", false, ann, "SIL2"},
  };
  for (const Requirement &row : requirements) {
    const std::int64_t id = store.addArtifact(row.level ? safety : requirement, row.name);
    store.setText(id, "Status", row.status);
    store.setNumber(id, "Priority", row.priority);
    store.setDate(id, "Due", row.due);
    store.setBoolean(id, "Approved", row.approved);
    if (row.level)
      store.setText(id, "Level", row.level);
    store.relate(top, "Requirements", id);
    store.relate(id, "Owner", row.owner);
    const std::int64_t check = store.addArtifact(test, std::string(row.name) + " test");
    store.setBoolean(check, "Passed", row.approved);
    store.relate(id, "Tests", check);
    // Approved requirements get a green picture, the others a red one; 8 by 4 pixels and 800 by
    // 400 have the same two to one shape.
    store.addImage(id, "BMP", bitmap(8, 4, row.approved ? 40 : 200, row.approved ? 160 : 60, 60),
                   800, 400);
  }
  return path;
}
