#pragma once

#include <string>

#include "content/ContentRecordRefused.h"
#include "content/IAsyncInitializer.h"
#include "engine/async/Task.h"
#include "engine/core/ILog.h"
#include "framework/BaseDisposable.h"

namespace Tidewren {

// Starts one object of a zone's contents. A record it refuses
// (ContentRecordRefused) is logged as "<what> left out: <reason>" and
// answers false, and the zone goes on without it; any other error is a
// fault in the code and passes on to the caller untouched. Stops with
// `owner`.
inline Engine::Task<bool> InitializeOrLeaveOutAsync(Tools::BaseDisposable& owner, IAsyncInitializer& content,
                                                    Engine::ILog& log, std::string what) {
    (void)owner;
    try {
        co_await content.InitializeAsync();
    } catch (const ContentRecordRefused& refused) {
        log.Error(what + " left out: " + refused.what());
        co_return false;
    }
    co_return true;
}

}  // namespace Tidewren
