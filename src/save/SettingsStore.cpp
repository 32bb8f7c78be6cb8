/*
 * Holds the install's settings in memory and keeps their file in step with them. The constructor
 * reads the file before it creates the two switch properties, so that these start with the stored
 * values. Both setters go through Change, which compares, stores, starts a write on the worker and
 * then notifies. One flag, false when there is no data folder or a damaged file could not be kept,
 * stops the writes while changes in memory go on.
 */
#include "save/SettingsStore.h"

#include <chrono>
#include <optional>

#include "engine/core/ILog.h"
#include "engine/platform/AtomicFile.h"
#include "save/DamagedSaves.h"

namespace Tidewren {

SettingsStore::SettingsStore(Ctx ctx) : _ctx(std::move(ctx)) {
    _writable = !_ctx.DataFolder.empty();
    if (_writable) Read();
    _soundOn = AddForDisposal<Engine::ReactiveProperty<bool>>(_settings.Switches.Sound);
    _hapticsOn = AddForDisposal<Engine::ReactiveProperty<bool>>(_settings.Switches.Haptics);
}

std::filesystem::path SettingsStore::File() const {
    return _ctx.DataFolder.empty() ? std::filesystem::path() : _ctx.DataFolder / SettingsFileName;
}

// Temporaries of writes a killed run left behind go first, as the save's do.
void SettingsStore::Read() {
    Engine::ILog& log = *_ctx.Services->Log;
    const std::filesystem::path file = File();
    for (const auto& removed : Engine::RemoveAbandonedTemporaries(file)) {
        log.Info("removed " + removed.string() + ", left by a run that ended while it wrote the settings");
    }
    try {
        const std::optional<std::string> text = Engine::ReadWholeFile(file, MaxSettingsFileBytes);
        if (text) _settings = ParseSettings(*text);
    } catch (const std::exception& error) {
        log.Error("the settings could not be read (" + file.string() + "): " + error.what());
        _settings = Settings{};
        KeepDamagedFile();
    }
}

void SettingsStore::KeepDamagedFile() {
    Engine::ILog& log = *_ctx.Services->Log;
    const KeptDamagedSave kept = KeepDamagedSave(File(), std::chrono::system_clock::now(), MaxKeptDamagedSaves, log);
    if (!kept.Failure.empty()) {
        _writable = false;
        log.Error("the damaged settings file could not be kept (" + kept.Failure +
                  "); no settings are written this run");
    } else {
        log.Warning("the damaged settings file is kept as " + kept.Kept.string() + "; the settings start afresh");
    }
}

void SettingsStore::Change(const Settings& settings) {
    // A listener that sets the value it has just heard ends here, with no second write or notice.
    if (settings == _settings) return;
    _settings = settings;
    // The text is made here, so the worker gets this state even if a listener changes the settings
    // before the job runs.
    if (_writable) RunAsync(WriteAsync(SettingsText(_settings)), *_ctx.Services->Log);
    // Last, each from the settings as they are then: a listener may change
    // them again.
    _soundOn->SetValue(_settings.Switches.Sound);
    _hapticsOn->SetValue(_settings.Switches.Haptics);
}

void SettingsStore::SetSoundOn(bool on) {
    // Edited as a copy: changing _settings itself would make it equal to the argument, and Change
    // would return without writing.
    Settings settings = _settings;
    settings.Switches.Sound = on;
    Change(settings);
}

void SettingsStore::SetHapticsOn(bool on) {
    Settings settings = _settings;
    settings.Switches.Haptics = on;
    Change(settings);
}

Engine::Task<void> SettingsStore::WriteAsync(std::string text) {
    // The job owns its path and text and does not capture `this`, so it never reads the store from
    // the worker.
    auto job = [file = File(), text = std::move(text)]() -> std::optional<std::string> {
        return Engine::WriteFileAtomically(file, text);
    };
    const std::optional<std::string> failure = co_await _ctx.Worker->Run(std::move(job));
    if (failure) _ctx.Services->Log->Error("the settings could not be written to " + File().string() + ": " + *failure);
}

}  // namespace Tidewren
