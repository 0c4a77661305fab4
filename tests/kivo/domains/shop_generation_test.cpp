// Templates over the Shop domain, generated with the word engine hosted in the program: the
// Shop domain comes from the build tree's home as start-up finds it, its objects from the real
// library.
#include "kivo/generation/generator_fixture.h"
#include "support/test_paths.h"

#include "host/word/docx/docx_document.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/data_source_services.h"
#include "kivo/domains/domain_schema_loader.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

// Builds on the generator's fixture instead of the Shop one, so it has to set up the home folder,
// the services and the loaded domain itself.
class ShopGeneration : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    // KIVO_HOME is the folder above domains, and it has to be set before loadAll, which finds the
    // schema files through it.
    home_ = std::make_unique<ScopedEnv>("KIVO_HOME", std::string(KIVO_BUILD_HOME_DOMAINS) + "/..");
    installDataSourceServices();
    QX_TUnboundedSequence<KivoStatus> statuses;
    DomainSchemaLoader().loadAll(statuses);
    ASSERT_TRUE(statuses.IsEmpty()) << statuses[0].getMessage();
    KivoStatus status;
    // An empty list of statuses would also come from a home without any schema, so the presence of
    // Shop is checked separately.
    ASSERT_TRUE(KivoDomain("Shop", status).isRemote()) << status.getMessage();
  }
  // Removes the domain first, then the services, then the variable. SetUp may have stopped before
  // Shop was made, hence the check of the status.
  void TearDown() override {
    KivoStatus status;
    const KivoDomain shop("Shop", status);
    if (status.isOk())
      removeDomain(shop);
    installRepositoryServices(nullptr);
    // Dropped by hand because the member would otherwise live on until after the base fixture's
    // TearDown.
    home_.reset();
    GeneratorTest::TearDown();
  }

  static std::string open(const std::string &data = std::string(KIVO_SHOP_DATA) + "/shop.sqlite") {
    return "C:Shop:Shop:Store:Database=^S" + escaped(data);
  }
  // A MASTER carries the text of its REPEAT with another first letter, so "R:Cust:Shop:..."
  // becomes "M:Cust:Shop:...". Deriving it keeps the pair from drifting apart.
  static std::string master(const std::string &repeat) { return "M" + repeat.substr(1); }
  // The MASTER and LINK starts of the list: "M <name>[ @<level>]" and "L <object image>".
  Lines outline(KivoMarkerList &markers) const {
    Lines lines;
    for (const std::string &line : listing(markers)) {
      if (line.rfind("M:", 0) == 0) {
        // The name runs from position 2 to the next colon: in "M:Cust:Shop:..." that colon is at
        // 6, which leaves the four letters Cust. A level at the end of the line is appended with
        // its leading space, giving "M SubSub1 @1".
        const std::size_t level = line.rfind(" @");
        lines.push_back("M " + line.substr(2, line.find(':', 2) - 2) +
                        (level == std::string::npos ? "" : line.substr(level)));
      } else if (line.rfind("Shop:", 0) == 0) {
        // The five characters of "Shop:" are cut off, so "Shop:Customer:Number=1" is listed as "L
        // Customer:Number=1".
        lines.push_back("L " + line.substr(5));
      }
    }
    return lines;
  }

  // The commands are chained by the names they introduce: open() introduces Shop, this one takes
  // Cust from Shop, and kOrders takes Ord from Cust. Renaming one means changing the commands that
  // refer to it.
  static constexpr const char *kCustomers = "R:Cust:Shop:Customer:Shop:Shop:Store:N=Customers:";
  static constexpr const char *kCustomerName = "F:Cust:Shop:Customer::Name:SAAA:";
  static constexpr const char *kOrders = "R:Ord:Shop:Order:Cust:Shop:Customer:N=Orders:";
  static constexpr const char *kOrderTotal = "F:Ord:Shop:Order::Total:SAAA:";
  // Tests the City of the current Cust, so it has to stand inside the customers' REPEAT.
  static constexpr const char *kInLeeds =
      "S:Leeds:Shop:Customer:Cust:Shop:Customer::==A:Shop:Customer::City:SLeeds";

private:
  std::unique_ptr<ScopedEnv> home_;
};

TEST_F(ShopGeneration, CustomersWithTheirOrders) {
  makeTemplate("Customers.docx", {{"OPEN", open()},
                                  {"MASTER", master(kCustomers)},
                                  {"REPEAT", kCustomers},
                                  {"DISPLAY", kCustomerName},
                                  {nullptr, "name"},
                                  {"ENDDISP", kCustomerName},
                                  {"LIMIT", kInLeeds},
                                  {nullptr, " from Leeds"},
                                  {"ENDLIM", kInLeeds},
                                  {"MASTER", master(kOrders)},
                                  {"REPEAT", kOrders},
                                  {"DISPLAY", kOrderTotal},
                                  {nullptr, "total"},
                                  {"ENDDISP", kOrderTotal},
                                  {"ENDREP", kOrders},
                                  {"ENDMAST", master(kOrders)},
                                  {"ENDREP", kCustomers},
                                  {"ENDMAST", master(kCustomers)}});
  auto generator = firstPass(1);
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  // Customer 1 has the orders 101 and 102 and customer 2 has 103. Customer 3 has none, so its M
  // Ord is followed by no order. There are four M Ord lines for three customers, the last one
  // standing after them all.
  EXPECT_EQ(outline(generator->getMarkerList()),
            (Lines{"M Cust", "L Customer:Number=1", "M Ord", "L Order:Number=101",
                   "L Order:Number=102", "L Customer:Number=2", "M Ord", "L Order:Number=103",
                   "L Customer:Number=3", "M Ord", "M Ord"}));
  // The LIMIT keeps its region for the customer in Leeds only.
  Lines limits;
  // The last two characters are enough to tell the outcomes apart: an untouched text ends in the
  // "ds" of Leeds, a dropped region in " *". Customer 1 keeps the region, customers 2 and 3 lose
  // it, and as with M Ord a fourth entry closes the list.
  for (const std::string &line : listing(generator->getMarkerList()))
    if (line.rfind("S:", 0) == 0)
      limits.push_back(line.substr(line.size() - 2));
  EXPECT_EQ(limits, (Lines{"ds", " *", " *", "ds"}));
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
}

TEST_F(ShopGeneration, PartsWithTheirSubPartsAndPictures) {
  // The part after the bar makes the REPEAT recursive: it starts with the store's Parts and then
  // takes the SubParts of each part found, as deep as they go.
  const std::string parts =
      "R:Sub:Shop:Part:Shop:Shop:Store:N=Parts:|Sub2:Shop:Part:Sub:Shop:Part:N=SubParts:";
  const std::string name = "F:Sub:Shop:Part::Name:SAAA:";
  const std::string picture = "F:Sub:Shop:Part::Picture:GAA:";
  makeTemplate("Parts.docx", {{"OPEN", open()},
                              {"MASTER", master(parts)},
                              {"REPEAT", parts},
                              {"DISPLAY", name},
                              {nullptr, "name"},
                              {"ENDDISP", name},
                              {"DISPLAY", picture},
                              {nullptr, "picture"},
                              {"ENDDISP", picture},
                              {"ENDREP", parts},
                              {"ENDMAST", master(parts)}});
  auto generator = firstPass(1);
  ASSERT_TRUE(generator->getStatus().isOk()) << generator->getStatus().getMessage();
  // The walk goes down before it goes on. The bicycle opens level 1 with the frame and the wheel,
  // the wheel opens level 2 with the spoke, and the bell comes last, back at the top. A part
  // without sub-parts still gets its nested MASTER, as the frame does with SubSub2. In the codes,
  // \x2D is the escaped hyphen, so the first is BIKE-1.
  EXPECT_EQ(
      outline(generator->getMarkerList()),
      (Lines{"M Sub", "L Assembly:Code=BIKE\\x2D1", "M SubSub1 @1", "L Part:Code=FRAME\\x2D1",
             "M SubSub2 @2", "L Assembly:Code=WHEEL\\x2D1", "M SubSub2 @2",
             "L Part:Code=SPOKE\\x2D1", "M SubSub3 @3", "L Part:Code=BELL\\x2D1", "M SubSub1 @1"}));
  EXPECT_FALSE(generator->getMessageLog().hasEntries());
}

TEST_F(ShopGeneration, ADisplayOverNothingRelatedWritesAnEmptyValue) {
  // The bicycle and the bell are parts of no assembly: their Assembly relates nothing, which is
  // no failure.
  const std::string parts =
      "R:Sub:Shop:Part:Shop:Shop:Store:N=Parts:|Sub2:Shop:Part:Sub:Shop:Part:N=SubParts:";
  const std::string name = "F:Sub:Shop:Part::Name:SAAA:";
  // U=Assembly follows a relationship to one object and displays that object's name, not the
  // part's own.
  const std::string assembly = "F:Sub:Shop:Part:U=Assembly:Name:SAAA:";
  makeTemplate("Assemblies.docx", {{"OPEN", open()},
                                   {"MASTER", master(parts)},
                                   {"REPEAT", parts},
                                   {"DISPLAY", name},
                                   {nullptr, "name"},
                                   {"ENDDISP", name},
                                   {nullptr, " in "},
                                   {"DISPLAY", assembly},
                                   {nullptr, "assembly"},
                                   {"ENDDISP", assembly},
                                   {nullptr, ";"},
                                   {"ENDREP", parts},
                                   {"ENDMAST", master(parts)}});
  KivoStatus status;
  KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
  // Unlike the tests above, this one runs the whole generation, since the empty value has to be
  // seen in the finished report.
  EXPECT_TRUE(generator.generate(1, "", 0, 0, 0).isOk());
  EXPECT_FALSE(generator.hasFailed());
  EXPECT_FALSE(generator.getMessageLog().hasEntries());
  // The report is written next to the template, under the template's name with Rpt added.
  const auto report = host::word::docx::openDocx(folder_.path() / "AssembliesRpt.docx");
  std::string text = rendered(*report.document);
  // The marks that rendered leaves for commands are removed to compare the text alone. The search
  // starts afresh after each erase, which shifts what follows, and it ends because every turn
  // shortens the text.
  for (const std::string mark : {"[OPEN]", "[REPEAT]"})
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.erase(at, mark.size());
  // "Touring bicycle in ;" and "Brass bell in ;" show the empty value with the text around it
  // kept. The spoke names the wheel, its direct assembly, not the bicycle above that.
  EXPECT_EQ(text, "Touring bicycle in ;Steel frame in Touring bicycle;Wheel 28\" in Touring "
                  "bicycle;Spoke in Wheel 28\";Brass bell in ;");
}

TEST_F(ShopGeneration, ALibraryThatRefusesTheSchemaStopsTheGeneration) {
  // A home of the test's own, with a hostile domain that fails every schema question.
  const std::filesystem::path domains = folder_.path() / "home" / "domains";
  std::filesystem::create_directories(domains);
  // The library is linked beside the schema file under the same base name, Hostile, which ties the
  // two together.
  std::filesystem::create_symlink(std::string(KIVO_TEST_LIBRARIES) + "/Hostile.so",
                                  domains / "Hostile.so");
  folder_.write("home/domains/Hostile.dom", "domain Hostile h\nclass Thing constructor string "
                                            "Key\nselector Label string\nend_class\n");
  const std::filesystem::path script =
      folder_.write("script.txt", "#GetSchema#\tFailure\tNo schema for this thing.\\n\n");
  ScopedEnv scripted("KIVO_HOSTILE_SCRIPT", script.string());
  // Hides the fixture's KIVO_HOME for the rest of the test. Being a local, it ends before TearDown
  // runs, so the fixture's own setting is in place again by then.
  ScopedEnv home("KIVO_HOME", (folder_.path() / "home").string());
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  // Loading goes well, because the schema file itself is good. The refusal comes later, when the
  // generation runs the OPEN command and the library is asked for its schema.
  ASSERT_TRUE(statuses.IsEmpty());

  const std::string label = "F:H:Hostile:Thing::Label:SAAA:";
  makeTemplate("Hostile.docx", {{"OPEN", "C:H:Hostile:Thing:Key=^Sk"},
                                {"DISPLAY", label},
                                {nullptr, "label"},
                                {"ENDDISP", label}});
  auto generator = firstPass(1);
  // The status is the library's own answer: code 53 with the text of the script.
  EXPECT_EQ(generator->getStatus(), KivoStatus(53, KivoString("No schema for this thing.")));
  EXPECT_TRUE(generator->hasFailed());
  KivoStatus status;
  // TearDown removes Shop alone, so this domain has to be removed here or it would stay registered
  // for later tests.
  removeDomain(KivoDomain("Hostile", status));
}

} // namespace
} // namespace kivo_test
