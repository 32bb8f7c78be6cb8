#pragma once

#include <ostream>
#include <vector>

#include "app/SoakSample.h"
#include "app/SoakVerdict.h"

namespace Heapfield {

// The soak as markdown (--soak-report): a table of the samples, one row a
// level, then the RSS slope against its bound and either the counts that did
// not come back, one a line, or that they all did.
void WriteSoakReport(std::ostream& out, const std::vector<SoakSample>& samples, const SoakRules& rules,
                     const SoakVerdict& verdict);

}  // namespace Heapfield
