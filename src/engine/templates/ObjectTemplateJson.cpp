/*
 * Turns the JSON text of an object template into a tree of TemplateNode, and such a tree back into
 * a JSON document. Reading parses the text first, then a Reader walks the document from the root,
 * checks each field and copies it into the node; the first fault throws an AssetDecodeError, so no
 * half-read template gets out. Absent optional fields keep the defaults of the structs. Writing
 * walks the tree the same way and omits several fields at their defaults, so the two halves must
 * agree on field names, shape names and defaults.
 */
#include "engine/templates/ObjectTemplateJson.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/assets/AssetDecoders.h"
#include "engine/core/JsonText.h"
#include "engine/scene/Rotation.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// These lists only feed error messages. The branches in Mesh and Collider decide what is accepted,
// so a new shape needs a change in both places.
constexpr const char* kMeshShapes = "box, sphere, cylinder, cone, capsule, plane";
constexpr const char* kColliderShapes = "box, sphere, capsule";

// The root's path is empty and its fields get no leading dot: "" and "name" give "name", while
// "children[0]" and "name" give "children[0].name".
std::string Field(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// Indices count from zero: the third child of "children[0]" is at "children[0].children[2]".
std::string Index(const std::string& path, std::string_view name, std::size_t index) {
    return Field(path, name) + "[" + std::to_string(index) + "]";
}

// The names must be the ones Reader::Mesh accepts, or a written template could not be read back.
// The switch has no default, which lets a compiler warn when an enumerator has no case.
const char* MeshShapeName(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return "box";
        case MeshShape::Sphere: return "sphere";
        case MeshShape::Cylinder: return "cylinder";
        case MeshShape::Cone: return "cone";
        case MeshShape::Capsule: return "capsule";
        case MeshShape::Plane: return "plane";
    }
    return "box";
}

// The same agreement holds here with the names in Reader::Collider.
const char* ColliderShapeName(ColliderShape shape) {
    switch (shape) {
        case ColliderShape::Box: return "box";
        case ColliderShape::Sphere: return "sphere";
        case ColliderShape::Capsule: return "capsule";
    }
    return "box";
}

// Reads one document, remembering where it is for the messages.
class Reader {
public:
    // Both arguments are held by reference and must outlive the reader; ReadObjectTemplate uses it
    // only within one expression.
    Reader(const std::string& reference, const ComponentRegistry& registry)
        : _reference(reference), _registry(registry) {}

    // Reads a node and, by recursion, its whole subtree, so nesting in the document becomes depth
    // on the call stack. `path` is where the node stands, empty for the root.
    TemplateNode Node(const Json& json, const std::string& path) const {
        if (!json.is_object()) Fail(path, "expected an object");
        // Refusing unknown fields first makes a misspelt "postion" an error instead of a node left
        // silently at its default position.
        Known(json, path, {"name", "position", "rotation", "scale", "active", "mesh", "collider", "components",
                           "children"});
        TemplateNode node;
        node.Name = Name(json, path);
        if (json.contains("position")) node.Position = Vector(json["position"], Field(path, "position"));
        if (json.contains("rotation")) {
            // The file holds three angles in degrees, the node a quaternion; WriteNode converts
            // back.
            node.Rotation = EulerDegreesToRotation(Vector(json["rotation"], Field(path, "rotation")));
        }
        if (json.contains("scale")) node.Scale = Vector(json["scale"], Field(path, "scale"));
        if (json.contains("active")) node.Active = Bool(json["active"], Field(path, "active"));
        if (json.contains("mesh")) node.Mesh = Mesh(json["mesh"], Field(path, "mesh"));
        if (json.contains("collider")) node.Collider = Collider(json["collider"], Field(path, "collider"));
        if (json.contains("components")) node.Components = Components(json["components"], Field(path, "components"));
        if (json.contains("children")) {
            const Json& children = json["children"];
            if (!children.is_array()) Fail(Field(path, "children"), "expected an array of objects");
            std::set<std::string> names;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const std::string at = Index(path, "children", i);
                // The child is read completely before its name is compared, so a fault inside it
                // is reported ahead of a duplicate name.
                node.Children.push_back(Node(children[i], at));
                // Lookups by name take the first match, so a second sibling of the same name could
                // not be reached. The set belongs to this one parent: two "Hand" nodes under
                // different parents are fine, while two under the root fail at "children[1].name".
                // Case counts.
                if (!names.insert(node.Children.back().Name).second) {
                    Fail(Field(at, "name"), "duplicate name \"" + node.Children.back().Name + "\" among its siblings");
                }
            }
        }
        return node;
    }

private:
    // Since this never returns, callers go on to use the checked value without an else. A root
    // that is not an object gives, for example, "templates/heap.json: (top level): expected an
    // object".
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw AssetDecodeError(_reference + ": " + (path.empty() ? std::string("(top level)") : path) + ": " +
                               message);
    }

    // Expects `json` to be an object already, which each caller checks first. The key is a
    // std::string, so the comparison is by text, not by pointer.
    void Known(const Json& json, const std::string& path, std::initializer_list<const char*> fields) const {
        for (const auto& [key, value] : json.items()) {
            bool known = false;
            for (const char* field : fields) known = known || key == field;
            if (!known) Fail(Field(path, key), "unknown field");
        }
    }

    std::string Name(const Json& json, const std::string& path) const {
        if (!json.contains("name")) Fail(Field(path, "name"), "required");
        const Json& name = json["name"];
        // The type test must come first, because get<std::string>() throws the library's own
        // exception on other types, without the path.
        if (!name.is_string() || name.get<std::string>().empty()) Fail(Field(path, "name"), "expected a non-empty string");
        return name.get<std::string>();
    }

    // Integers count as numbers too, so 1 serves as well as 1.0. The type test guards
    // get<double>(), which throws on a string or null.
    static bool IsFinite(const Json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

    glm::vec3 Vector(const Json& json, const std::string& path) const {
        // The order matters: indexing a const array beyond its end is undefined, so the size is
        // settled before any element is looked at.
        if (!json.is_array() || json.size() != 3 || !IsFinite(json[0]) || !IsFinite(json[1]) || !IsFinite(json[2])) {
            Fail(path, "expected an array of 3 numbers");
        }
        return glm::vec3(json[0].get<float>(), json[1].get<float>(), json[2].get<float>());
    }

    // `count` must be 2 or 3. Two numbers are taken as x and z with y at 0, so [4, 6] becomes (4,
    // 0, 6); zero and negative numbers are refused.
    glm::vec3 PositiveVector(const Json& json, const std::string& path, std::size_t count) const {
        bool good = json.is_array() && json.size() == count;
        // `good` leads the condition, so a wrong type or size skips all indexing and the first bad
        // element ends the loop.
        for (std::size_t i = 0; good && i < count; ++i) good = IsFinite(json[i]) && json[i].get<double>() > 0.0;
        if (!good) Fail(path, "expected an array of " + std::to_string(count) + " positive numbers");
        return count == 3 ? glm::vec3(json[0].get<float>(), json[1].get<float>(), json[2].get<float>())
                          : glm::vec3(json[0].get<float>(), 0.0f, json[1].get<float>());
    }

    float Positive(const Json& json, const std::string& path) const {
        if (!IsFinite(json) || !(json.get<double>() > 0.0)) Fail(path, "expected a positive number");
        return json.get<float>();
    }

    bool Bool(const Json& json, const std::string& path) const {
        if (!json.is_boolean()) Fail(path, "expected true or false");
        return json.get<bool>();
    }

    // Returns a reference into `json`, not a copy. The test also protects the lookup, since
    // operator[] on a const object needs the key to exist. `what` completes the message, as in
    // "required for a sphere mesh".
    const Json& Required(const Json& json, const std::string& path, const char* field, const std::string& what) const {
        if (!json.contains(field)) Fail(Field(path, field), "required for " + what);
        return json[field];
    }

    // Checks only that a string is there. Whether it names a shape is found by the caller's chain
    // of branches, whose last else reports the same choices.
    std::string Shape(const Json& json, const std::string& path, const char* choices) const {
        if (!json.contains("shape")) Fail(Field(path, "shape"), "required");
        const Json& shape = json["shape"];
        if (!shape.is_string()) Fail(Field(path, "shape"), std::string("expected one of ") + choices);
        return shape.get<std::string>();
    }

    // The shape is read before the fields are checked because it decides which are allowed: a
    // "radius" on a box fails as unknown instead of being ignored.
    MeshDesc Mesh(const Json& json, const std::string& path) const {
        if (!json.is_object()) Fail(path, "expected an object");
        const std::string shape = Shape(json, path, kMeshShapes);
        MeshDesc mesh;
        const std::string what = "a " + shape + " mesh";
        if (shape == "box" || shape == "plane") {
            mesh.Shape = shape == "box" ? MeshShape::Box : MeshShape::Plane;
            Known(json, path, {"shape", "size", "color", "shadow"});
            // A box gives x, y and z; a plane lies flat and gives only x and z.
            const std::size_t count = shape == "box" ? 3 : 2;
            mesh.Size = PositiveVector(Required(json, path, "size", what), Field(path, "size"), count);
            if (shape == "plane") mesh.Size.y = 0.0f;
        } else if (shape == "sphere") {
            mesh.Shape = MeshShape::Sphere;
            Known(json, path, {"shape", "radius", "color", "shadow"});
            mesh.Radius = Positive(Required(json, path, "radius", what), Field(path, "radius"));
        } else if (shape == "cylinder" || shape == "cone" || shape == "capsule") {
            mesh.Shape = shape == "cylinder" ? MeshShape::Cylinder
                         : shape == "cone"   ? MeshShape::Cone
                                             : MeshShape::Capsule;
            Known(json, path, {"shape", "radius", "height", "color", "shadow"});
            mesh.Radius = Positive(Required(json, path, "radius", what), Field(path, "radius"));
            mesh.Height = Positive(Required(json, path, "height", what), Field(path, "height"));
            // With a radius of 0.5 the height must be at least 1, and exactly 1 passes. Cylinders
            // and cones have no such bound.
            if (mesh.Shape == MeshShape::Capsule && mesh.Height < 2.0f * mesh.Radius) {
                Fail(Field(path, "height"), "expected at least twice the radius");
            }
        } else {
            Fail(Field(path, "shape"), std::string("expected one of ") + kMeshShapes);
        }
        if (json.contains("color")) {
            const Json& color = json["color"];
            // A value that is not a string becomes nullopt without reaching ParseRgb, so a wrong
            // type and an unreadable colour end in the same message.
            const auto parsed = color.is_string() ? ParseRgb(color.get<std::string>()) : std::nullopt;
            if (!parsed) Fail(Field(path, "color"), "expected a colour as \"#RRGGBB\"");
            mesh.Color = *parsed;
        }
        if (json.contains("shadow")) {
            if (!json["shadow"].is_boolean()) Fail(Field(path, "shadow"), "expected true or false");
            mesh.CastsShadow = json["shadow"].get<bool>();
        }
        return mesh;
    }

    // Works like Mesh, with the shape choosing the allowed fields; "center" and "trigger" are
    // accepted for each of the three shapes.
    ColliderDesc Collider(const Json& json, const std::string& path) const {
        if (!json.is_object()) Fail(path, "expected an object");
        const std::string shape = Shape(json, path, kColliderShapes);
        ColliderDesc collider;
        const std::string what = "a " + shape + " collider";
        if (shape == "box") {
            collider.Shape = ColliderShape::Box;
            Known(json, path, {"shape", "center", "size", "trigger"});
            collider.Size = PositiveVector(Required(json, path, "size", what), Field(path, "size"), 3);
        } else if (shape == "sphere") {
            collider.Shape = ColliderShape::Sphere;
            Known(json, path, {"shape", "center", "radius", "trigger"});
            collider.Radius = Positive(Required(json, path, "radius", what), Field(path, "radius"));
        } else if (shape == "capsule") {
            collider.Shape = ColliderShape::Capsule;
            Known(json, path, {"shape", "center", "radius", "height", "trigger"});
            collider.Radius = Positive(Required(json, path, "radius", what), Field(path, "radius"));
            collider.Height = Positive(Required(json, path, "height", what), Field(path, "height"));
            if (collider.Height < 2.0f * collider.Radius) {
                Fail(Field(path, "height"), "expected at least twice the radius");
            }
        } else {
            Fail(Field(path, "shape"), std::string("expected one of ") + kColliderShapes);
        }
        // An offset may be zero or negative on any axis, hence Vector and not PositiveVector.
        if (json.contains("center")) collider.Center = Vector(json["center"], Field(path, "center"));
        if (json.contains("trigger")) collider.IsTrigger = Bool(json["trigger"], Field(path, "trigger"));
        return collider;
    }

    // `path` already ends in the name of the array, so the index is added directly, giving
    // "components[1]" for the second entry of the root.
    std::vector<ComponentEntry> Components(const Json& json, const std::string& path) const {
        if (!json.is_array()) Fail(path, "expected an array of objects");
        std::vector<ComponentEntry> components;
        for (std::size_t i = 0; i < json.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            const Json& entry = json[i];
            if (!entry.is_object()) Fail(at, "expected an object");
            Known(entry, at, {"type", "parameters"});
            if (!entry.contains("type")) Fail(Field(at, "type"), "required");
            if (!entry["type"].is_string()) Fail(Field(at, "type"), "expected a component name");
            ComponentEntry component;
            component.Type = entry["type"].get<std::string>();
            // Asked before Validate, so that an unknown type is reported at "type" and not as
            // trouble with its parameters.
            if (!_registry.Knows(component.Type)) Fail(Field(at, "type"), "unknown component \"" + component.Type + "\"");
            if (entry.contains("parameters")) {
                if (!entry["parameters"].is_object()) Fail(Field(at, "parameters"), "expected an object");
                component.Parameters = entry["parameters"];
            }
            try {
                // Runs even when the entry has no "parameters": the registry then judges the empty
                // object that ComponentEntry starts with.
                _registry.Validate(component.Type, component.Parameters);
            } catch (const ComponentParameterError& error) {
                const std::string parameters = Field(at, "parameters");
                // Replaces the registry's error by one with the full path: a fault in field
                // "speed" of the first component is reported at "components[0].parameters.speed".
                // With no field named, the path stops at "parameters".
                Fail(error.Field().empty() ? parameters : Field(parameters, error.Field()), error.what());
            }
            components.push_back(std::move(component));
        }
        return components;
    }

    const std::string& _reference;
    const ComponentRegistry& _registry;
};

// Content numbers as written: lengths to the micrometre, angles to 1e-4
// degree, so that writing what was read gives the file back.
double Rounded(float value, double step) {
    // Dividing by the exact whole number of steps per unit keeps 0.1 as 0.1.
    const double perUnit = std::round(1.0 / step);
    // The float 0.1 is really about 0.10000000149. With a step of 1e-6 it becomes 100000.00149,
    // rounds to 100000 and is divided back to the double nearest 0.1, which prints as 0.1.
    const double rounded = std::round(static_cast<double>(value) * perUnit) / perUnit;
    return rounded + 0.0;  // no negative zero
}

// The writing counterpart of Reader::Vector. The default step suits lengths and scales; WriteNode
// passes 1e-4 for angles.
Json Vector(const glm::vec3& v, double step = 1e-6) {
    return Json::array({Rounded(v.x, step), Rounded(v.y, step), Rounded(v.z, step)});
}

// Writes only the size fields the shape uses, because the reader refuses the others; a Radius left
// in a box's MeshDesc must not reach the file.
Json WriteMesh(const MeshDesc& mesh) {
    Json json = Json::object();
    json["shape"] = MeshShapeName(mesh.Shape);
    switch (mesh.Shape) {
        case MeshShape::Box: json["size"] = Vector(mesh.Size); break;
        case MeshShape::Plane:
            // Skips y, as the reader expects two numbers here: (4, 0, 6) is written as [4.0, 6.0].
            json["size"] = Json::array({Rounded(mesh.Size.x, 1e-6), Rounded(mesh.Size.z, 1e-6)});
            break;
        case MeshShape::Sphere: json["radius"] = Rounded(mesh.Radius, 1e-6); break;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
        case MeshShape::Capsule:
            json["radius"] = Rounded(mesh.Radius, 1e-6);
            json["height"] = Rounded(mesh.Height, 1e-6);
            break;
    }
    json["color"] = FormatRgb(mesh.Color);
    // Leaving out true relies on MeshDesc starting with CastsShadow set, since the reader keeps
    // the default for an absent field.
    if (!mesh.CastsShadow) json["shadow"] = false;
    return json;
}

// Center and IsTrigger are omitted at zero and false, which must stay the defaults of ColliderDesc
// for a written collider to read back the same.
Json WriteCollider(const ColliderDesc& collider) {
    Json json = Json::object();
    json["shape"] = ColliderShapeName(collider.Shape);
    if (collider.Center != glm::vec3(0.0f)) json["center"] = Vector(collider.Center);
    switch (collider.Shape) {
        case ColliderShape::Box: json["size"] = Vector(collider.Size); break;
        case ColliderShape::Sphere: json["radius"] = Rounded(collider.Radius, 1e-6); break;
        case ColliderShape::Capsule:
            json["radius"] = Rounded(collider.Radius, 1e-6);
            json["height"] = Rounded(collider.Height, 1e-6);
            break;
    }
    if (collider.IsTrigger) json["trigger"] = true;
    return json;
}

// An ordered_json keeps the order of insertion, so the order of these assignments is the order of
// the fields in the file.
Json WriteNode(const TemplateNode& node) {
    Json json = Json::object();
    json["name"] = node.Name;
    if (node.Position != glm::vec3(0.0f)) json["position"] = Vector(node.Position);
    const glm::vec3 degrees = RotationToEulerDegrees(node.Rotation);
    const Json rotation = Vector(degrees, 1e-4);
    // Compared after rounding, unlike position and scale, so that noise from the conversion to
    // angles does not write a rotation: 0.00003 degrees rounds to 0 and the field is left out.
    if (rotation != Json::array({0.0, 0.0, 0.0})) json["rotation"] = rotation;
    if (node.Scale != glm::vec3(1.0f)) json["scale"] = Vector(node.Scale);
    if (!node.Active) json["active"] = false;
    if (node.Mesh) json["mesh"] = WriteMesh(*node.Mesh);
    if (node.Collider) json["collider"] = WriteCollider(*node.Collider);
    if (!node.Components.empty()) {
        Json components = Json::array();
        for (const ComponentEntry& component : node.Components) {
            Json entry = Json::object();
            entry["type"] = component.Type;
            // An absent field reads back as the same empty object, so nothing is lost.
            if (!component.Parameters.empty()) entry["parameters"] = component.Parameters;
            components.push_back(std::move(entry));
        }
        json["components"] = std::move(components);
    }
    if (!node.Children.empty()) {
        Json children = Json::array();
        // Children keep their order, and each writes its own subtree by recursion.
        for (const TemplateNode& child : node.Children) children.push_back(WriteNode(child));
        json["children"] = std::move(children);
    }
    return json;
}

}  // namespace

// For a document already parsed. The empty path marks the root, and any fault leaves as an
// AssetDecodeError before a template is returned.
ObjectTemplate ReadObjectTemplate(const nlohmann::ordered_json& document, const std::string& reference,
                                  const ComponentRegistry& registry) {
    ObjectTemplate parsed;
    parsed.Reference = reference;
    parsed.Root = Reader(reference, registry).Node(document, "");
    return parsed;
}

// Turns both kinds of parse failure into AssetDecodeError, so callers have one type to catch for
// bad content. A syntax error carries only the library's text; a number out of range also names
// its field.
ObjectTemplate ParseObjectTemplate(std::string_view text, const std::string& reference,
                                   const ComponentRegistry& registry) {
    Json document;
    try {
        document = ParseJsonText<Json>(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw AssetDecodeError(reference + ": not valid JSON: " + error.what());
    } catch (const JsonNumberRangeError& error) {
        throw AssetDecodeError(reference + ": " + (error.Field().empty() ? "(top level)" : error.Field()) + ": " +
                               error.what());
    }
    // Stands outside the try because errors from here already carry the reference and the path.
    return ReadObjectTemplate(document, reference, registry);
}

// Reference is not part of the result, so whoever reads the document back must supply it again.
nlohmann::ordered_json WriteObjectTemplate(const ObjectTemplate& objectTemplate) {
    return WriteNode(objectTemplate.Root);
}

}  // namespace Engine
