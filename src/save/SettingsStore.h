#pragma once

#include <filesystem>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/Worker.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "save/SettingsFile.h"

namespace Tidewren {

// The install's settings in "settings.json" in the data folder, beside the
// save and no part of it. Read once as the game starts (a small file, before
// the first frame); replaced whole and atomically (Engine::WriteFileAtomically)
// on the worker whenever they change, so no frame waits on the disk, and
// writes go to the disk in the order they were made.
//
// No file gives the defaults. A file that cannot be read or parsed, or one
// above MaxSettingsFileBytes, is logged and kept aside like a damaged save
// ("settings.json.damaged-<UTC second>", KeepDamagedSave) and gives the
// defaults; when it cannot be kept aside nothing is written this run, so
// that it is not lost. Without a data folder nothing is read or written.
class SettingsStore final : public Tools::BaseDisposable {
public:
    struct Ctx {
        // May be null without a data folder.
        Engine::Worker* Worker;
        std::filesystem::path DataFolder;
        const Tools::EngineServices* Services;
    };

    explicit SettingsStore(Ctx ctx);

    const Settings& Current() const { return _settings; }
    // Empty without a data folder.
    std::filesystem::path File() const;
    // Takes `settings` as the current ones; when they differ from them, they
    // are written (the write's failure is logged, and the settings stay
    // changed for this run), and then the switches that changed notify.
    void Change(const Settings& settings);

    // The player's switches as they are now, replayed to a new listener and
    // notified on each change (whoever changed them). The sound player and
    // the haptics listen here.
    Engine::IReadOnlyReactiveProperty<bool>& SoundOn() const { return *_soundOn; }
    Engine::IReadOnlyReactiveProperty<bool>& HapticsOn() const { return *_hapticsOn; }
    // Change with one switch set.
    void SetSoundOn(bool on);
    void SetHapticsOn(bool on);

private:
    void Read();
    void KeepDamagedFile();
    Engine::Task<void> WriteAsync(std::string text);

    Ctx _ctx;
    Settings _settings;
    bool _writable = true;
    Engine::ReactiveProperty<bool>* _soundOn;
    Engine::ReactiveProperty<bool>* _hapticsOn;
};

}  // namespace Tidewren
