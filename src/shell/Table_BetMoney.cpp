/*
 * Reads the stake levels from CSV bytes into a list and looks them up by their Index value. The
 * next and previous lookups work out a neighbouring index, then go through the same search.
 */
#include "shell/Table_BetMoney.h"

#include "base/CSVProcessor.h"

void Table_BetMoney::LoadTableData(std::span<const std::uint8_t> bytes) {
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    // A reload replaces the rows, so pointers handed out by the lookups before it are no longer
    // valid.
    m_betMoneyList.clear();
    // Columns are found by name, so their order in the file does not matter.
    const int index = file.GetCategoryIndex("Index");
    const int betMoney = file.GetCategoryIndex("BetMoney");
    const int reward41 = file.GetCategoryIndex("Reward_4_1");
    const int reward42 = file.GetCategoryIndex("Reward_4_2");
    const int reward21 = file.GetCategoryIndex("Reward_2_1");
    for (int line = FirstDataLine; line < file.LineCount(); ++line) {
        BetMoneyInfo info;
        info.Index = Get_int32(file.GetFieldText(line, index));
        info.BetMoney = Get_int32(file.GetFieldText(line, betMoney));
        info.Reward_4_1 = Get_int32(file.GetFieldText(line, reward41));
        info.Reward_4_2 = Get_int32(file.GetFieldText(line, reward42));
        info.Reward_2_1 = Get_int32(file.GetFieldText(line, reward21));
        m_betMoneyList.push_back(info);
    }
    file.Dispose();
}

const Table_BetMoney::BetMoneyInfo* Table_BetMoney::GetBetMoneyInfo(int index) const {
    for (const auto& info : m_betMoneyList) {
        if (info.Index == index) return &info;
    }
    return nullptr;
}

const Table_BetMoney::BetMoneyInfo* Table_BetMoney::GetNextBetMoney(int index) const {
    const int count = static_cast<int>(m_betMoneyList.size());
    int next = index < count ? index + 1 : count;  // no overflow for the largest int
    // With five levels, index 4 gives 5 and is held at 4. An empty list gives -1, which finds
    // nothing and returns nullptr.
    if (next >= count) next = count - 1;
    return GetBetMoneyInfo(next);
}

const Table_BetMoney::BetMoneyInfo* Table_BetMoney::GetPrevBetMoney(int index) const {
    // Zero and negative indexes both lead to level 0.
    int prev = index > 0 ? index - 1 : 0;
    return GetBetMoneyInfo(prev);
}
