// Any bytes as a status document: the record reader must refuse or accept without crashing, and
// what it accepts must be written and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Log.h"
#include "shell/ConfigManager.h"
#include "shell/ConfigXmlData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto record = ConfigXmlData::FromXml(text, &error);
    if (!record) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    // Texts with characters XML does not carry as written (control bytes, a NUL, a carriage
    // return) or made only of white space (dropped on reading) do not come back alike.
    bool plain = true;
    for (const std::string* field :
         {&record->CdnUrl, &record->ChannelServer, &record->CheckServer, &record->ServiceCheckTime}) {
        bool allSpace = true;
        for (const char c : *field) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') plain = false;
            if (c != ' ' && c != '\t' && c != '\n') allSpace = false;
        }
        if (!field->empty() && allSpace) plain = false;
    }
    if (plain) {
        const auto back = ConfigXmlData::FromXml(record->ToXml());
        if (!back || *back != *record) __builtin_trap();
    }
    (void)ConfigManager::DecideServiceStatus(record->GameVersion, record->GameVersion ^ 1,
                                             record->ServiceStatus);
    return 0;
}
