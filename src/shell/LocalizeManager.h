#pragma once
// Texts by key in the current language, read from one JSON resource per language:
//
//     LocalizeManager::Get()->GetTXT("ErrorCDN")            // "" for a key that is not there
//     LocalizeManager::TXT("Error")                          // the same, "" when there is no manager
//     StringUtil::Format(LocalizeManager::TXT("Daily_0102"), day)
//
// A resource is one JSON object whose members are the keys, each with a string as its value.
// The texts load when the component is created; a language change reloads them only when the
// resource path changes, and every observer is told after each (re)load, changed or not. A
// missing or broken resource is logged and leaves the texts already loaded as they were.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Component.h"
#include "shell/SystemLanguage.h"

class LocalizeManager : public rt::Component {
public:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using TextMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    static constexpr std::string_view PathEnglish = "Table/Localize/Localize_EN";
    static constexpr std::string_view PathKorean = "Table/Localize/Localize_KR";

    // The manager of the current runtime, from its Awake to its OnDestroy; null otherwise.
    static LocalizeManager* Get();
    // The text of the live manager, or "" when there is none or the key is absent.
    static std::string TXT(std::string_view key);

    // Exact comparison of keys; "" when the key is absent.
    std::string GetTXT(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Reads the resource of the current language when its path differs from the loaded one,
    // then calls every observer in registration order.
    void LoadJson();
    // The language was changed (the platform's language setting calls this).
    void Notify_ChangeLanguage() { LoadJson(); }

    // The language the texts follow; without one, English. The platform's language query
    // (PlatformManager::GetLanguageType) is given here where the application builds its objects.
    void SetLanguageQuery(std::function<SystemLanguage()> query) { m_languageQuery = std::move(query); }
    SystemLanguage CurrentLanguage() const;
    static std::string_view ResourcePathFor(SystemLanguage language);

    using ObserverId = std::uint64_t;
    ObserverId AddObserver(std::function<void()> callback);
    void RemoveObserver(ObserverId id);

    const std::string& loadedPath() const { return m_loadedPath; }
    const TextMap& cachedDict() const { return m_cachedDict; }

    // The members of one resource text, or nullopt with the reason in `error`. Members whose
    // value is not a string are left out (each named in `skipped` when given).
    static std::optional<TextMap> ParseTexts(std::string_view json, std::string* error = nullptr,
                                             std::vector<std::string>* skipped = nullptr);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TextMap m_cachedDict;
    std::string m_loadedPath;
    std::vector<std::pair<ObserverId, std::function<void()>>> m_observers;
    ObserverId m_nextObserverId = 1;
    std::function<SystemLanguage()> m_languageQuery;
};
