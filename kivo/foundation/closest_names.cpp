#include "kivo/foundation/closest_names.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMostNames = 3;
constexpr std::size_t kMostEdits = 2;
// A name cut short is the start of the one meant (Structured for StructuredElement), once it is
// long enough to tell one name from another.
constexpr std::size_t kShortestStart = 3;
constexpr std::size_t kStartDistance = kMostEdits + 2;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

std::string folded(std::string_view text) {
  std::string result(text);
  for (char &c : result)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Edits between the two texts, counting a swap of neighbours as one (optimal string alignment);
// any count over the bound is reported as the bound plus one, so long names cost little.
std::size_t editsBetween(std::string_view a, std::string_view b) {
  const std::size_t beyond = kMostEdits + 1;
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > kMostEdits)
    return beyond;
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i)
    d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j)
    d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return std::min(d[a.size()][b.size()], beyond);
}

} // namespace

std::vector<KivoString> closestNames(const KivoString &name,
                                     const std::vector<KivoString> &candidates) {
  const std::string_view given = trimmed(name.str());
  const std::string givenFolded = folded(given);
  struct Near {
    std::size_t distance;
    std::size_t order;
  };
  std::vector<Near> near;
  for (std::size_t order = 0; order < candidates.size(); ++order) {
    const std::string_view candidate = candidates[order].str();
    if (candidate.empty())
      continue;
    // Another case costs less than any edit: it is the likeliest slip.
    std::size_t distance = 0;
    if (candidate != given)
      distance = folded(candidate) == givenFolded ? 1 : 1 + editsBetween(given, candidate);
    const bool withinEdits = distance <= kMostEdits + 1;
    // A name it starts is offered only when none is within the edits: farther than any of them.
    if (withinEdits ||
        (given.size() >= kShortestStart && folded(candidate).starts_with(givenFolded)))
      near.push_back({withinEdits ? distance : kStartDistance, order});
  }
  if (std::any_of(near.begin(), near.end(),
                  [](const Near &each) { return each.distance < kStartDistance; }))
    std::erase_if(near, [](const Near &each) { return each.distance == kStartDistance; });
  std::stable_sort(near.begin(), near.end(),
                   [](const Near &a, const Near &b) { return a.distance < b.distance; });
  std::vector<KivoString> result;
  for (const Near &found : near) {
    const KivoString &candidate = candidates[found.order];
    if (std::find(result.begin(), result.end(), candidate) != result.end())
      continue;
    result.push_back(candidate);
    if (result.size() == kMostNames)
      break;
  }
  return result;
}

KivoString listOfNames(const std::vector<KivoString> &names) {
  std::string text;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (at > 0)
      text += at + 1 == names.size() ? " or " : ", ";
    text += names[at].str();
  }
  return KivoString(text);
}
