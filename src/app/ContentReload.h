#pragma once

#include <filesystem>

#include "app/ContentWatch.h"
#include "engine/core/Subscription.h"

namespace Heapfield {

class GameSession;

// A designer's --watch-content: the content folder is watched while the
// game runs (ContentWatch, looking a few times a second of real time and
// checking as --check-content does). Content that passes replaces the
// running level, begun afresh (GameSession::RestartLevel); the faults of
// content that does not are drawn over the UI (ContentFaultPanel), and the
// level plays on, until a later check passes. Made once the game started;
// goes before its session.
class ContentReload {
public:
    ContentReload(GameSession& session, const std::filesystem::path& contentFolder);
    ContentReload(const ContentReload&) = delete;
    ContentReload& operator=(const ContentReload&) = delete;
    ~ContentReload();

    const ContentWatch& Watch() const { return _watch; }

private:
    GameSession& _session;
    ContentWatch _watch;
    std::size_t _checksSeen = 0;
    // From a restart until its level is built, which the log tells.
    bool _rebuilding = false;
    Engine::Subscription _everyFrame;
};

// The full check of `contentFolder` that --check-content makes, against the
// session's list of components, with engine parts of its own: it may run
// on any thread. Throws ContentRefused.
CheckedContent CheckContentOnItsOwn(const std::filesystem::path& contentFolder);

}  // namespace Heapfield
