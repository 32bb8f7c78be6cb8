#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/EngineServices.h"
#include "engine/async/Task.h"
#include "engine/async/Worker.h"
#include "engine/core/ILog.h"
#include "engine/core/JsonText.h"
#include "engine/platform/AtomicFile.h"
#include "framework/BaseDisposable.h"
#include "save/SaveText.h"

namespace Tidewren {

// The largest save file that is read. A record of the game takes a few
// hundred bytes; a larger file is damaged and is not read at all.
inline constexpr std::uintmax_t MaxSaveFileBytes = 16 * 1024 * 1024;

// The store behind a saved record: one file "<SaveKey>.sv" in the data folder
// holding the record as compact JSON in UTF-8 (members in declaration order,
// null for absent references, enumeration keys as names, integer keys as
// decimal digits) and one line end.
//
// A record type provides, found by argument-dependent lookup:
//   nlohmann::ordered_json ToSaveJson(const TSaveData&);
//   void FromSaveJson(const nlohmann::ordered_json&, TSaveData& into, Engine::ILog&);  // throws for a damaged record
// and may provide, to write without building the JSON tree first:
//   void WriteSaveText(const TSaveData&, std::string& out);  // ToSaveJson(record).dump() + "\n", into out
//
// Reading, parsing, serialising and writing run as jobs on the serial worker,
// so saves started close together run one after another and the file always
// ends holding one whole record; the write replaces the file atomically
// (Engine::WriteFileAtomically). A save job owns its record and needs no live
// owner: disposing the store meanwhile only drops the continuation.
template <class TSaveData>
concept WritesSaveText = requires(const TSaveData& record, std::string& out) { WriteSaveText(record, out); };

template <class TSaveData>
class BaseSavePM : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::Worker* Worker;
        std::filesystem::path DataFolder;
        const Tools::EngineServices* Services;
    };

    explicit BaseSavePM(Ctx ctx) : _ctx(std::move(ctx)) {}

    virtual std::string SaveKey() const = 0;
    std::filesystem::path SaveDataPath() const { return _ctx.DataFolder / (SaveKey() + ".sv"); }

    // The stored record, or null when there is no file. An unreadable or
    // damaged file, and one above MaxSaveFileBytes (Engine::FileTooLargeError),
    // completes the task with the error. First removes the
    // temporaries of this file that runs killed mid-save left behind
    // (Engine::RemoveAbandonedTemporaries), each logged.
    Engine::Task<std::shared_ptr<TSaveData>> LoadDataAsync() {
        auto job = [path = SaveDataPath(), log = _ctx.Services->Log]() -> std::shared_ptr<TSaveData> {
            for (const auto& removed : Engine::RemoveAbandonedTemporaries(path)) {
                log->Info("removed " + removed.string() + ", left by a run that ended while it saved");
            }
            const std::optional<std::string> bytes = Engine::ReadWholeFile(path, MaxSaveFileBytes);
            if (!bytes) return nullptr;
            nlohmann::ordered_json json;
            try {
                json = Engine::ParseJsonText<nlohmann::ordered_json>(DecodeSaveText(*bytes));
            } catch (const Engine::JsonNumberRangeError& error) {
                throw std::runtime_error(path.string() + ": " + (error.Field().empty() ? "(top level)" : error.Field()) +
                                         ": " + error.what());
            }
            auto record = std::make_shared<TSaveData>();
            FromSaveJson(json, *record, *log);
            return record;
        };
        std::shared_ptr<TSaveData> record = co_await _ctx.Worker->Run(std::move(job));
        co_return record;
    }

    // True when the whole record reached the disk; false (logged with the
    // reason) when any step of the write failed. A record that cannot be
    // serialised completes the task with the error.
    Engine::Task<bool> SaveDataAsync(std::shared_ptr<const TSaveData> record) {
        auto job = [writer = Writer(), record = std::move(record)]() -> std::optional<std::string> {
            return writer->Write(*record);
        };
        const std::optional<std::string> failure = co_await _ctx.Worker->Run(std::move(job));
        co_return !LogFailure(failure);
    }

    // What a write waited for came to.
    enum class WaitedSave { Saved, Failed, Unfinished };

    // The same write for a caller that cannot wait for a later turn of the
    // loop, such as a pause or the quit, after which the loop may never turn
    // again: the write runs on the worker behind the jobs queued before it,
    // and this blocks for at most `limit`. A failure is logged with its
    // reason before this returns; a write still running when the wait runs
    // out goes on on the worker and answers Unfinished. A record that cannot
    // be serialised throws here.
    WaitedSave SaveDataAndWait(std::shared_ptr<const TSaveData> record, std::chrono::milliseconds limit) {
        auto written = std::make_shared<std::promise<std::optional<std::string>>>();
        std::future<std::optional<std::string>> outcome = written->get_future();
        _ctx.Worker->Enqueue([writer = Writer(), record = std::move(record), written] {
            try {
                written->set_value(writer->Write(*record));
            } catch (...) {
                written->set_exception(std::current_exception());
            }
        });
        if (outcome.wait_for(limit) != std::future_status::ready) return WaitedSave::Unfinished;
        return LogFailure(outcome.get()) ? WaitedSave::Failed : WaitedSave::Saved;
    }

protected:
    const Ctx& GetCtx() const { return _ctx; }

private:
    // What the writes of this store keep from one to the next, on the worker
    // only (its jobs run one at a time): the file's text and the names of its
    // temporaries, so that a save allocates nothing for them once warmed up.
    // Each job holds it, and needs no live store.
    class RecordWriter {
    public:
        explicit RecordWriter(std::filesystem::path path) : _file(std::move(path)) {}
        // The failure's reason, or none once written.
        std::optional<std::string> Write(const TSaveData& record) {
            if constexpr (WritesSaveText<TSaveData>) {
                WriteSaveText(record, _text);
            } else {
                _text = ToSaveJson(record).dump();
                _text += '\n';
            }
            return _file.Write(_text);
        }

    private:
        Engine::AtomicFileWriter _file;
        std::string _text;
    };

    // Made at the first save: the key is the derived store's.
    const std::shared_ptr<RecordWriter>& Writer() {
        if (!_writer) _writer = std::make_shared<RecordWriter>(SaveDataPath());
        return _writer;
    }

    // True (and logged) when the write failed.
    bool LogFailure(const std::optional<std::string>& failure) const {
        if (!failure) return false;
        _ctx.Services->Log->Error("save to " + SaveDataPath().string() + " failed: " + *failure);
        return true;
    }

    Ctx _ctx;
    std::shared_ptr<RecordWriter> _writer;
};

}  // namespace Tidewren
