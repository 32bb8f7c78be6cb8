#pragma once

namespace Tidewren {

// Marks a record of an entity's own state that goes into the save.
class ISavableData {
public:
    virtual ~ISavableData() = default;
};

}  // namespace Tidewren
