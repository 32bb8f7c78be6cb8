// Fuzz target for the save loader: any bytes read as a save file must end in
// a record or in one of the loader's errors, never in a crash, and a record
// read must survive a write and a read unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/ILog.h"
#include "engine/core/JsonText.h"
#include "save/GameSaveDataJson.h"
#include "save/SaveMigration.h"
#include "save/SaveText.h"

namespace {

class SilentLog final : public Engine::ILog {
public:
    void Write(Engine::LogLevel, std::string_view) override {}
};

void LoadOnce(const std::string& bytes) {
    SilentLog log;
    Tidewren::GameSaveData record;
    try {
        const auto json = Engine::ParseJsonText<nlohmann::ordered_json>(Tidewren::DecodeSaveText(bytes));
        Tidewren::FromSaveJson(json, record, log);
    } catch (const nlohmann::json::exception&) {
        return;
    } catch (const Tidewren::SaveDamagedError&) {
        return;
    } catch (const std::runtime_error&) {
        return;  // text its encoding cannot hold, a number out of range
    }
    Tidewren::GameSaveData again;
    Tidewren::FromSaveJson(nlohmann::ordered_json::parse(Tidewren::ToSaveJson(record).dump()), again, log);
    if (!(again == record)) {
        std::fprintf(stderr, "a record changed over a write and a read\n");
        std::abort();
    }
    try {
        Tidewren::SaveMigration("0.3.2", log).MigrateToCurrentVersion(record);
    } catch (const Tidewren::SaveMigrationError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadOnce(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
