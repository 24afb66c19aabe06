/*
 * Serves texts by key from the JSON resource of the current language. Awake announces the manager,
 * which is how Get and the static TXT find it, and loads the first texts. LoadJson chooses the
 * path by language, parses the text with ParseTexts, replaces the dictionary only on success and
 * then tells the observers; calling it again after a language change brings both up to date.
 */
#include "shell/LocalizeManager.h"

#include <nlohmann/json.hpp>

#include "runtime/IResources.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"

LocalizeManager* LocalizeManager::Get() {
    return rt::Announced<LocalizeManager>();
}

std::string LocalizeManager::TXT(std::string_view key) {
    const LocalizeManager* manager = Get();
    // No announced manager gives the same empty text as an unknown key.
    return manager ? manager->GetTXT(key) : std::string();
}

std::string LocalizeManager::GetTXT(std::string_view key) const {
    const auto it = m_cachedDict.find(key);
    // HasKey tells an unknown key from one whose text is empty.
    return it == m_cachedDict.end() ? std::string() : it->second;
}

bool LocalizeManager::HasKey(std::string_view key) const {
    return m_cachedDict.find(key) != m_cachedDict.end();
}

SystemLanguage LocalizeManager::CurrentLanguage() const {
    return m_languageQuery ? m_languageQuery() : SystemLanguage::English;
}

std::string_view LocalizeManager::ResourcePathFor(SystemLanguage language) {
    // Every language other than Korean falls back to English.
    return language == SystemLanguage::Korean ? PathKorean : PathEnglish;
}

void LocalizeManager::Awake() {
    rt::Announce(this);
    LoadJson();
}

void LocalizeManager::OnDestroy() {
    rt::Withdraw(this);
}

std::optional<LocalizeManager::TextMap> LocalizeManager::ParseTexts(std::string_view json, std::string* error,
                                                                    std::vector<std::string>* skipped) {
    // Without exceptions: a text that is not JSON comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not a JSON text";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = std::string("the top level is a JSON ") + doc.type_name() + ", not an object";
        return std::nullopt;
    }
    TextMap texts;
    texts.reserve(doc.size());
    for (const auto& [key, value] : doc.items()) {
        // One value of another type does not spoil the document: {"a":"x","b":3} yields a and
        // reports b as skipped.
        if (value.is_string()) {
            texts.insert_or_assign(key, value.get<std::string>());
        } else if (skipped) {
            skipped->push_back(key);
        }
    }
    return texts;
}

void LocalizeManager::LoadJson() {
    const std::string_view path = ResourcePathFor(CurrentLanguage());
    // An unchanged path skips the read, but the observers below are still told.
    if (path != m_loadedPath) {
        const rt::IResources* resources = GetRuntime().Resources();
        const std::optional<std::string> text = resources ? resources->LoadText(path) : std::nullopt;
        std::string error;
        std::vector<std::string> skipped;
        std::optional<TextMap> texts = text ? ParseTexts(*text, &error, &skipped) : std::nullopt;
        if (!text) {
            DebugUtil::Error("LocalizeManager : text resource {0} not found; the texts stay as they were",
                             path);
        } else if (!texts) {
            DebugUtil::Error(
                "LocalizeManager : text resource {0} unreadable ({1}); the texts stay as they were", path,
                error);
        } else {
            for (const std::string& key : skipped) {
                DebugUtil::Warning("LocalizeManager : {0} has a value that is not a text: {1}", path, key);
            }
            m_cachedDict = std::move(*texts);
            // Recorded only on success, so after a failed load the next call for that language
            // tries again.
            m_loadedPath = path;
        }
    }
    // A copy: an observer may register or remove observers while being told.
    const auto observers = m_observers;
    // An observer removed during this round can still be called from the copy; one added now waits
    // for the next round.
    for (const auto& [id, callback] : observers) {
        if (callback) callback();
    }
}

LocalizeManager::ObserverId LocalizeManager::AddObserver(std::function<void()> callback) {
    // Ids count upward and are not handed out again on removal, so removing an old id cannot hit a
    // newer observer.
    const ObserverId id = m_nextObserverId++;
    m_observers.emplace_back(id, std::move(callback));
    return id;
}

void LocalizeManager::RemoveObserver(ObserverId id) {
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}
