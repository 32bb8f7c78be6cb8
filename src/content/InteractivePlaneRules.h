#pragma once

#include <vector>

#include "content/ContentFault.h"
#include "engine/templates/ObjectTemplate.h"

namespace Tidewren {

// The name an interactive plane goes by in a template ("InteractivePlane",
// or "InteractivePlane2" beside another), and the component that makes it
// swell under the player.
inline constexpr const char* InteractivePlaneName = "InteractivePlane";

// Faults: an object of `tmpl` named like an interactive plane that does not
// carry the InteractivePlane component. Its trigger and mesh are there, but
// without the component nothing ever moves it. Each fault names the
// object's place in the file ("children[3].children[0].components").
std::vector<ContentFault> CheckInteractivePlanes(const Engine::ObjectTemplate& tmpl);

}  // namespace Tidewren
