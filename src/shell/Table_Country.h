#pragma once
// The countries a user can choose, with their flag pictures, in the chooser's order.
#include <string>
#include <string_view>
#include <vector>

#include "shell/IBaseTable.h"

class Table_Country : public IBaseTable {
public:
    struct CountryInfo {
        std::string CountryCode;  // as in a user record; also the text key of the country's name
        std::string CountryIcon;  // flag picture name

        // The localised name: the text whose key is CountryCode.
        std::string GetCountryName() const;
        // The flag picture resource, "Texture/Flags/<CountryIcon>".
        std::string GetCountryFlag() const;
    };

    static Table_Country* Get() { return Shared<Table_Country>(); }

    std::string_view TableName() const override { return "Table_Country"; }
    void LoadTableData(std::span<const std::uint8_t> bytes) override;

    // The first entry whose code equals countryCode exactly, or nullptr.
    const CountryInfo* GetCountryInfo(std::string_view countryCode) const;
    const std::vector<CountryInfo>& GetCountryList() const { return m_countryList; }

private:
    std::vector<CountryInfo> m_countryList;
};
