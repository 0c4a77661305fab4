// Random templates of table and paragraph REPEATs generated in place again and again through the
// real program, on both of the generator's roads, while their data changes: after every run the
// document shows what a first run of a fresh copy of the template over the same data shows, and
// ends as that run ends; where that run fails, the run in place fails with the same words, and
// where it leaves its copy as it was, the run in place leaves the document as it was.
#include "fuzz/fuzz_rounds.h"
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// The template and the data of each run, for a failure's message.
std::string described(const std::string &spec, const std::vector<RunData> &sequence) {
  std::string text = "template: " + spec;
  for (std::size_t run = 0; run < sequence.size(); ++run)
    text += "\nrun " + std::to_string(run + 1) + ":\npeople.csv\n" +
            csvText(sequence[run].people).substr(19) + "lines.csv\n" +
            (sequence[run].lines ? csvText(*sequence[run].lines).substr(19) : "(none)\n");
  return text;
}

// Each case runs a few rounds from a seed of its own, so that ctest runs them apart and side by
// side: a round is a few dozen runs of the real program, and all of them in one process outlast
// ctest's timeout on a busy machine. More rounds are more seeds.
class InPlaceDifferential : public InPlaceRunsTest,
                            public testing::WithParamInterface<std::uint32_t> {
protected:
  // Writes each road's copy of the data.
  void writeRunData(const RunData &data) {
    for (const char *road : kRoads) {
      writeData(folderOf(road) + "/people.csv", csvText(data.people));
      writeData(folderOf(road) + "/lines.csv",
                data.lines ? std::optional(csvText(*data.lines)) : std::nullopt);
    }
  }
  static std::string folderOf(const std::string &road) { return road.empty() ? "copy" : road; }

  // Runs the sequence on both roads, up to the first run that differs from a fresh first run.
  void runsAsFirstRuns(const std::string &spec, const std::vector<RunData> &sequence) {
    const auto write = [&](const fs::path &path) { writeMergedTemplate(path, spec); };
    for (const char *road : kRoads) {
      fs::create_directories(folder_.path() / folderOf(road));
      write(folder_.path() / folderOf(road) / "plan.docx");
    }
    for (std::size_t run = 0; run < sequence.size(); ++run) {
      writeRunData(sequence[run]);
      for (const char *road : kRoads) {
        SCOPED_TRACE("run " + std::to_string(run + 1) + ", road \"" + road + "\"");
        const fs::path document = folder_.path() / folderOf(road) / "plan.docx";
        const InPlaceRun kept = generateInPlace(document, road);
        const InPlaceRun first = firstRunOfFreshCopy(write, document, road);
        // A run that refuses before it writes leaves the document as it was; one that fails
        // after writing it (a file an OPEN names is missing) keeps what it wrote, as a first run
        // does.
        const bool same = kept.status == first.status &&
                          (first.status == 0 || kept.err == first.err) &&
                          (first.unchanged ? kept.unchanged : kept.shown == first.shown);
        if (!same) {
          ADD_FAILURE() << "in place: exit " << kept.status << "\n"
                        << kept.err << kept.shown << "\na fresh first run: exit " << first.status
                        << "\n"
                        << first.err << first.shown;
          return;
        }
      }
    }
  }

  static constexpr const char *kRoads[] = {"", "refuse"};
};

TEST_P(InPlaceDifferential, EveryRunOverChangedDataShowsWhatAFirstRunOverItShows) {
  InPlaceSequences random(kivo_fuzz::seed(GetParam()));
  const int rounds = kivo_fuzz::rounds(4);
  for (int round = 0; round < rounds; ++round) {
    const std::string spec = random.nextTemplate();
    const std::vector<RunData> sequence = random.nextSequence(4 + round % 2);
    SCOPED_TRACE("round " + std::to_string(round) + "\n" + described(spec, sequence));
    for (const char *road : kRoads)
      fs::remove_all(folder_.path() / folderOf(road));
    runsAsFirstRuns(spec, sequence);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InPlaceDifferential, testing::Values(112U, 113U, 114U, 115U),
                         [](const testing::TestParamInfo<std::uint32_t> &info) {
                           return "Seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace kivo_test
