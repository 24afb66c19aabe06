// Any bytes through the CSV reader, the table loaders and the writer's line formatting.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/CSVBlockReader.h"
#include "base/CSVProcessor.h"
#include "base/Log.h"
#include "shell/Table_BetMoney.h"
#include "shell/Table_IngameColor.h"
#include "shell/Table_QuickChat.h"

// Warnings for odd input (duplicate headers, repeated keys) would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    for (int line = 0; line < file.LineCount(); ++line) {
        const auto& fields = file.Lines()[static_cast<std::size_t>(line)].textFields;
        // What is written must read back to the same fields, less the white space at their ends.
        const std::string text = CSVProcessor::GetFormattedLineText(fields);
        if (text.find_first_of("\r\n") == std::string::npos && !text.empty()) {
            const auto back = CSVProcessor::ParseLine(text);
            if (back.size() != fields.size()) __builtin_trap();
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (back[f] != fields[f]) __builtin_trap();
            }
        }
        (void)file.GetFieldText(line, file.FieldCount());
        (void)file.GetFieldText(line, -1);
    }
    (void)file.GetCategoryIndex("Index");

    Table_BetMoney bet;
    bet.LoadTableData(bytes);
    (void)bet.GetNextBetMoney(0);
    (void)bet.GetPrevBetMoney(0);
    Table_IngameColor colors;
    colors.LoadTableData(bytes);
    (void)colors.GetColorSet(0);
    Table_QuickChat chat;
    chat.LoadTableData(bytes);
    (void)chat.GetValue(1);
    return 0;
}
