#pragma once

#include "content/GameSaveData.h"

namespace Tidewren {

// Hears the saves of a run as they happen, for tools that watch the run from
// outside (a run killed at random moments must be able to tell which record
// the file may hold). Called on the main thread: Writing with the whole
// record just before its write is queued, then Written once the game has
// heard how that write ended, in the same order. A write the quit or a
// pause could not wait for to the end is heard as not written. The record
// is valid during the call only.
class ISaveWatcher {
public:
    virtual ~ISaveWatcher() = default;
    virtual void Writing(const GameSaveData& record) = 0;
    virtual void Written(bool reachedDisk) = 0;
};

}  // namespace Tidewren
