/*
 * Walks a template's object tree from the root, parents before children, and reports each object
 * whose name and components disagree about being an interactive plane.
 */
#include "content/InteractivePlaneRules.h"

#include <algorithm>
#include <string>

namespace Tidewren {
namespace {

bool NamedAsAPlane(const Engine::TemplateNode& node) {
    // Searching backwards from position 0 can match only at the start, so "InteractivePlane2"
    // counts and "OldInteractivePlane" does not.
    return node.Name.rfind(InteractivePlaneName, 0) == 0;
}

bool CarriesThePlane(const Engine::TemplateNode& node) {
    return std::any_of(
        node.Components.begin(), node.Components.end(),
        [](const Engine::ComponentEntry& entry) { return entry.Type == InteractivePlaneName; });
}

// `at` is the node's path in the file: "" for the root, "children[2]." below it.
void Walk(const Engine::TemplateNode& node, const std::string& at, const std::string& file,
          std::vector<ContentFault>& faults) {
    if (NamedAsAPlane(node) && !CarriesThePlane(node)) {
        faults.push_back({file, at + "components",
                          "\"" + node.Name + "\" is named as an interactive plane but has no " +
                              InteractivePlaneName + " component, so it never moves"});
    }
    // Children are walked even below a faulty node. The path grows with depth: "children[3]."
    // becomes "children[3].children[0].".
    for (std::size_t i = 0; i < node.Children.size(); ++i) {
        Walk(node.Children[i], at + "children[" + std::to_string(i) + "].", file, faults);
    }
}

}  // namespace

std::vector<ContentFault> CheckInteractivePlanes(const Engine::ObjectTemplate& tmpl) {
    std::vector<ContentFault> faults;
    Walk(tmpl.Root, "", tmpl.Reference, faults);
    return faults;
}

}  // namespace Tidewren
