/*
 * Fills the build's facts from the HEAPFIELD_APP_VERSION constant at compile time.
 */
#include "engine/core/AppInfo.h"

namespace Engine {

AppInfo BuildAppInfo() { return AppInfo{HEAPFIELD_APP_VERSION}; }

}  // namespace Engine
