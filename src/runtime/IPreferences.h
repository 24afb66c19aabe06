#pragma once
// A key-value store of settings. Every write reaches disk atomically before it returns; a write
// that did not (read-only or locked file, full disk, a store kept in memory) answers false.
#include <string>
#include <string_view>

namespace rt {

class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
};

}  // namespace rt
