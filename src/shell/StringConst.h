#pragma once
// Fixed texts shared by the shell and the screens.
#include <string_view>

struct StringConst {
    // The country code of a user who has chosen no country.
    static constexpr std::string_view UN = "UN";
    // Packaged resources; {0} is the table, flag or picture name.
    static constexpr std::string_view PATH_TABLE = "Table/{0}";
    static constexpr std::string_view PATH_COUNTRY_FLAG = "Texture/Flags/{0}";
    static constexpr std::string_view PATH_PICTURE = "Texture/ProfilePic/{0}";
    // Minutes and seconds, each at least two digits: "03 : 07".
    static constexpr std::string_view TIME_FORMAT = "{0,0:00} : {1,0:00}";
    // Coin and crystal amounts with digit grouping: "1,234,567".
    static constexpr std::string_view MONEY_FORMAT = "{0:n0}";
};
