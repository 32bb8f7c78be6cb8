/*
 * Writes the samples of a soak run as a Markdown table, followed by lines on the memory slope, the
 * counts and the outcome. The verdict arrives ready made; the code here chooses the wording that
 * fits it.
 */
#include "app/SoakReport.h"

#include <fmt/format.h>

namespace Heapfield {

void WriteSoakReport(std::ostream& out, const std::vector<SoakSample>& samples, const SoakRules& rules,
                     const SoakVerdict& verdict) {
    out << "| level | levelIndex | sim s | scene objects | parked | in play | registrations | timers | tweens | RSS MB |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const SoakSample& s : samples) {
        // The in play column is derived: 120 scene objects with 20 parked show as 100.
        out << fmt::format("| {} | {} | {:.2f} | {} | {} | {} | {} | {} | {} | {:.1f} |\n", s.Level,
                           s.LevelIndex, s.SimSeconds, s.SceneObjects, s.Parked, s.SceneObjects - s.Parked,
                           s.Registrations, s.Timers, s.Tweens, s.ResidentMb);
    }
    out << '\n';
    // A slope may be present and still not judged, when too few levels were run. A present slope
    // also has to mean that samples is not empty, as samples.back() is read below.
    if (verdict.SlopeMbPerLevel) {
        const std::string judged =
            verdict.SlopeJudged ? fmt::format("bound {:.2f}{}", rules.MaxSlopeMbPerLevel,
                                              verdict.SlopeTooSteep ? ": too steep" : "")
                                : fmt::format("not judged over fewer than {} levels", rules.MinSlopeLevels);
        out << fmt::format("RSS slope, levels {} to {}: {:+.4f} MB per level ({})\n", rules.FirstSlopeLevel,
                           samples.back().Level, *verdict.SlopeMbPerLevel, judged);
    } else {
        out << fmt::format("RSS slope: fewer than two levels from level {} on\n", rules.FirstSlopeLevel);
    }
    // With a chain of 5, the sixth sample is the first to repeat a level, so up to five leave
    // nothing to compare.
    if (samples.size() <= rules.ChainLength) {
        out << fmt::format("counts: no level begun a second time round the chain of {}\n", rules.ChainLength);
    } else if (verdict.Faults.empty()) {
        out << fmt::format("counts: every level from {} on starts with the objects in play of the same level a round "
                           "before, its registrations with as many parked, timers and tweens within {} of the second "
                           "round\n",
                           rules.ChainLength + 1, rules.InFlightBand);
    }
    // Faults are listed one to a line; with none the loop writes nothing.
    for (const std::string& fault : verdict.Faults) out << "count not back: " << fault << '\n';
    out << (verdict.Passed() ? "soak passed\n" : "soak failed\n");
}

}  // namespace Heapfield
