/*
 * Loads country codes and flag names from CSV bytes, keeping file order, and finds an entry by a
 * linear search on its code. Names and flag paths are worked out on each request.
 */
#include "shell/Table_Country.h"

#include "base/CSVProcessor.h"
#include "shell/LocalizeManager.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"

std::string Table_Country::CountryInfo::GetCountryName() const {
    return LocalizeManager::TXT(CountryCode);
}

std::string Table_Country::CountryInfo::GetCountryFlag() const {
    // A CountryIcon of "abc" gives "Texture/Flags/abc".
    return StringUtil::Format(StringConst::PATH_COUNTRY_FLAG, CountryIcon);
}

void Table_Country::LoadTableData(std::span<const std::uint8_t> bytes) {
    CSVFile file = CSVProcessor::ReadBytes(bytes);
    // Reloading invalidates entry pointers returned earlier.
    m_countryList.clear();
    const int code = file.GetCategoryIndex("CountryCode");
    const int icon = file.GetCategoryIndex("CountryIcon");
    for (int line = FirstDataLine; line < file.LineCount(); ++line) {
        m_countryList.push_back({file.GetFieldText(line, code), file.GetFieldText(line, icon)});
    }
    file.Dispose();
}

const Table_Country::CountryInfo* Table_Country::GetCountryInfo(std::string_view countryCode) const {
    for (const auto& info : m_countryList) {
        if (info.CountryCode == countryCode) return &info;
    }
    return nullptr;
}
