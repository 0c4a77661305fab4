// Stored forms of conditions, sort orders, OPEN, REPEAT and LIMIT come from documents: random
// and mutated forms through their decoders. No input may crash or hang; failures are statuses;
// whatever decodes and encodes reads back to the same stored form; decoded conditions select
// from real objects and write into a filter without fault.
#include "kivo/command/connector.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"

#include "fuzz_rounds.h"
#include "host/com/com_error.h"
#include "host/talq/query_filter_tree.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "random_text.h"
#include "support/folder_domain.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

// The codes a failed decode may report; a failure with another code fails the test, as it would
// point to an error from outside the decoders.
const std::set<int> kConditionDecodeCodes = {35, 36, 37, 38, 40, 49, 63};

// Starting points for the mutations. Two entries are split over adjacent literals that join into
// one string, so a comma added between their halves would turn one form into two broken ones.
const char *const kConditionSeeds[] = {
    "A==T:T:!=T:F",
    "NP==T:F",
    "O<N1:N2:>=A:TestFiles:File::Size:N3",
    "=~A:TestFiles:DirectoryObject::SimpleName:Sa\\x2Etxt",
    "Cdir,TestFiles,Directory:TestFiles:File",
    "AIA:TestFiles:File::Size:N5,N10:C:TestFiles:File",
    "U:FNR:FileSys:File::Text,R:FileSys:DirectoryObject::SimpleName",
    "::FileSys:File:S=DirectoryObject.U=ParentDirectory:SimpleName",
    "R:Files:FileSys:File:^3:Dir:^FileSys:Directory:N=Contents:C:FileSys:File:::FileSys:"
    "DirectoryObject::FullName|Sub:FileSys:Directory:Dir:FileSys:Directory:N=Contents:",
    "Q:F:FileSys:DirectoryObject:f:FileSys:File:S=DirectoryObject.U=ParentDirectory.N=Contents:"
    "TABLEINFO",
    "S:Big:FileSys:File:Files:FileSys:File::=~A:FileSys:File::Text:S9",
    "S:Omit_Big:FileSys:File:Big:FileSys:File:..OMIT",
    "C:Dir:FileSys:Directory:Filename=^S\\x2Ftmp",
    "N:Dir:FileSys:Directory:Filename=${HOME}/x",
};

// Decodes, encodes, decodes the result and encodes again. The two encoded texts are compared with
// each other and not with the input, because the input may be an accepted form that the encoder
// writes differently.
template <class Command> void checkCommand(const KivoString &input) {
  KivoStatus status;
  const Command command(status, input);
  if (status.isError()) {
    ASSERT_EQ(kConditionDecodeCodes.count(status.getCode()), 1u)
        << input << ": " << status.getCode();
    return;
  }
  const KivoString encoded = command.encode(status);
  // A command that was decoded may still refuse to be encoded; that is a permitted outcome and
  // leaves nothing to compare.
  if (status.isError())
    return;
  const Command again(status, encoded);
  ASSERT_TRUE(status.isOk()) << input << " -> " << encoded << ": " << status.getMessage();
  ASSERT_EQ(again.encode(status).str(), encoded.str()) << input;
}

// The predicate's constructor takes its text by reference and may change it, so it works on a copy
// and the input stays whole for the messages.
void checkCondition(const KivoString &input, const KivoObjectList &objects) {
  KivoStatus status;
  KivoString text = input;
  const GeneralPredicate condition(status, text);
  if (status.isError()) {
    ASSERT_EQ(kConditionDecodeCodes.count(status.getCode()), 1u)
        << input << ": " << status.getCode();
    return;
  }
  // Selection and evaluation are run for crashes and hangs only; their results are not checked.
  // Evaluation gets an empty binding stack and a filter to write into, whose text is then built as
  // well.
  condition.select(status, objects, KivoBindingStack());
  host::talq::QueryFilterTree filter;
  int truth = kTruthUndecided;
  condition.evaluate(status, KivoBindingStack(), truth, &filter);
  filter.getText();
  const KivoString encoded = condition.encode(status);
  if (status.isError())
    return;
  KivoString again = encoded;
  const GeneralPredicate decoded(status, again);
  ASSERT_TRUE(status.isOk()) << input << " -> " << encoded;
  ASSERT_EQ(decoded.encode(status).str(), encoded.str()) << input;
}

// The objects come by value, so sorting rearranges this copy and later rounds start from the same
// list.
void checkOrdering(const KivoString &input, QX_TUnboundedSequence<KivoObject> objects) {
  KivoStatus status;
  const Ordering ordering(status, input);
  if (status.isError()) {
    ASSERT_EQ(kConditionDecodeCodes.count(status.getCode()), 1u)
        << input << ": " << status.getCode();
    return;
  }
  const std::uint32_t length = objects.Length();
  ordering.sort(objects, status);
  // Sorting may shorten the list but must not add to it.
  ASSERT_LE(objects.Length(), length);
  ordering.encode(status);
}

// Sends each input through the condition, both encoders' round trips and the commands, with one
// small file and its folder as the objects to select from. The temporary folder is declared before
// the objects and so outlives them.
TEST(CommandConditionsFuzz, AnyTextDecodesOrFailsWithAStatus) {
  kivo_test::FolderDomain &domain = kivo_test::FolderDomain::instance();
  KivoStatus registered;
  registerFileSysDomain(registered);
  kivo_test::TempDir folder;
  KivoObjectList objects;
  objects.Append(domain.object("File", folder.write("a.txt", "hello")));
  objects.Append(domain.object("Directory", folder.path()));
  std::mt19937 random(kivo_fuzz::seed(1313));
  const std::string alphabet = ":.=,|^~!<>\\xANSTUFRCIOPQ0129aFileSysTstDr\x82";
  for (int round = 0, count = rounds(100000); round < count; ++round) {
    const std::string seed = kConditionSeeds[random() % std::size(kConditionSeeds)];
    std::string input;
    // Of ten rounds, 0 and 5 use random text, 2, 4, 6 and 8 mutate a whole seed, and 1, 3, 7 and 9
    // mutate only its last third. For the seed "A==T:T:!=T:F" with 12 characters, the first 8,
    // "A==T:T:!", stay and "=T:F" is mutated.
    if (round % 5 == 0)
      input = randomText(random, alphabet, 40);
    else if (round % 2 == 0)
      input = kivo_fuzz::mutateText(random, seed, alphabet);
    else // a change near the end keeps most of the form readable, so evaluation runs too
      input = seed.substr(0, seed.size() * 2 / 3) +
              kivo_fuzz::mutateText(random, seed.substr(seed.size() * 2 / 3), alphabet);
    const KivoString text(input);
    try {
      checkCondition(text, objects);
    } catch (const host::com::ComError &) {
      // A condition that needs the filter it was not given raises, as the repository would.
    }
    if (round % 4 == 0)
      checkOrdering(text, objects);
    checkCommand<Replicator>(text);
    checkCommand<Stipulator>(text);
    checkCommand<Connector>(text);
    if (round % 50 == 0)
      Replicator::describeStoredForm(registered, text);
    // A failed ASSERT in a helper leaves only that helper, so the test has to stop here itself;
    // otherwise the remaining rounds would go on after the failure.
    if (testing::Test::HasFatalFailure())
      return;
  }
}

} // namespace
