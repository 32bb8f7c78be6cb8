#pragma once

#include <memory>

#include "content/ISavableData.h"

namespace Tidewren {

// An entity that can produce a record of its own state.
class ISavableDataProvider {
public:
    virtual ~ISavableDataProvider() = default;
    virtual std::unique_ptr<ISavableData> GetDataToSave() = 0;
};

}  // namespace Tidewren
