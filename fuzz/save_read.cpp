// Any bytes as a stored list of saves and as a game record: the readers must refuse or accept
// without crashing or throwing, an unreadable entry is kept as it was, and what they accept is
// written and read back to the same thing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/GameDataFormat.h"
#include "engine/SaveDataFormat.h"
#include "engine/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The list, as SaveManager reads and writes it back.
    if (auto json = SaveJson::Parse(text); json && json->is_array()) {
        SaveJson::Json written = SaveJson::Json::array();
        std::size_t count = 0;
        for (const auto& entry : *json) {
            written.push_back(SaveDataFormat::FromJsonOrKeep(entry).ToJson());
            ++count;
        }
        const auto back = SaveJson::Parse(SaveJson::Dump(written));
        if (!back || !back->is_array() || back->size() != count) __builtin_trap();  // no entry dropped
    }

    // The record: whatever it accepts writes and reads back alike.
    if (const auto record = GameDataFormat::FromText(text)) {
        const std::string once = SaveJson::Dump(record->ToJson());
        const auto back = GameDataFormat::FromText(once);
        if (!back || SaveJson::Dump(back->ToJson()) != once) __builtin_trap();
    }

    // Texts that become keys: valid afterwards, and unchanged by a second pass.
    const std::string valid = SaveJson::ValidUtf8(text);
    if (SaveJson::ValidUtf8(valid) != valid) __builtin_trap();
    return 0;
}
