/*
 * Reads the packaged status record, downloads the published one and decides the service status
 * from both. Awake starts the packaged read, directly or through a routine when the data path is
 * an address; both ways end in TakeLocalText, which fills mLocalData or m_localError. StartLoadCDN
 * runs LoadFromCDN, which waits for that read, takes its address from the packaged CdnUrl and
 * retries failed transfers. Success and failure alike leave their result in mCDNData before the
 * callback runs.
 */
#include "shell/ConfigManager.h"

#include <utility>

#include "runtime/IHttpClient.h"
#include "runtime/IResources.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"
#include "shell/StringUtil.h"

ConfigManager* ConfigManager::Get() {
    return rt::TaggedComponent<ConfigManager>(SW_TAG::MANAGER);
}

void ConfigManager::Awake() {
    LoadFromFile();
}

void ConfigManager::LoadFromFile() {
    if (mLocalData) return;
    // The blank record marks the read as begun, so a second call returns above. It also stays
    // after a failed read, so m_localError has to be checked before the fields are used.
    mLocalData = ConfigXmlData{};
    m_localError.clear();
    if (m_dataPath.find("://") != std::string::npos) {
        // Set before the routine starts, because the routine itself clears it when the transfer
        // ends.
        m_localLoading = true;
        const std::string url = m_dataPath + "/Resources/" + std::string(ConfigFileName);
        if (!rt::Component::StartRoutine(LoadLocalFromAddress(url))) {
            m_localLoading = false;
            m_localError = "the packaged status file could not be fetched from " + url;
            DebugUtil::Error("ConfigManager : {0}", m_localError);
        }
        return;
    }
    const rt::IResources* resources = GetRuntime().Resources();
    TakeLocalText(resources ? resources->LoadText(ConfigFileName) : std::nullopt, ConfigFileName);
}

// The address is taken by value: a reference could dangle once the coroutine suspends.
rt::Routine ConfigManager::LoadLocalFromAddress(std::string url) {
    rt::IHttpClient* http = GetRuntime().Http();
    auto transfer = http ? http->Get(url, {}, TransferTimeoutSeconds) : nullptr;
    co_await transfer;
    std::optional<std::string> text;
    if (transfer && transfer->Response().Ok()) text = transfer->Response().text;
    m_localLoading = false;
    TakeLocalText(text, url);
}

void ConfigManager::TakeLocalText(const std::optional<std::string>& text, std::string_view source) {
    std::string error;
    std::optional<ConfigXmlData> data;
    if (!text) {
        error = "the packaged status file " + std::string(source) + " is missing";
    } else if (data = ConfigXmlData::FromXml(*text, &error); !data) {
        error = "the packaged status file " + std::string(source) + " is unreadable: " + error;
    } else if (data->CdnUrl.empty()) {
        // Without a CdnUrl the remote address would begin at "/Status/", so a readable record
        // lacking it is refused too.
        error = "the packaged status file " + std::string(source) + " names no CdnUrl";
    }
    if (!error.empty()) {
        m_localError = std::move(error);
        DebugUtil::Error("ConfigManager : {0}", m_localError);
        return;
    }
    mLocalData = std::move(data);
}

std::string ConfigManager::GetConfigNameURL() const {
    return StringUtil::Format(RemoteUrlFormat, mLocalData ? mLocalData->CdnUrl : std::string(),
                              ConfigFileName);
}

void ConfigManager::StartLoadCDN(std::function<void()> callback) {
    if (IsDownloading()) {
        DebugUtil::Warning("ConfigManager : a status download was running; it starts over");
        StopRoutine(m_download);
    }
    m_download = rt::Component::StartRoutine(LoadFromCDN(std::move(callback)));
}

bool ConfigManager::IsDownloading() const {
    return m_download && IsRoutineRunning(m_download);
}

std::int32_t ConfigManager::DecideServiceStatus(std::int32_t localGameVersion, std::int32_t remoteGameVersion,
                                                std::int32_t receivedStatus) {
    // A number outside 0 to 4 becomes 4, and the version checks below still apply to it.
    if (receivedStatus < static_cast<std::int32_t>(SERVICE_STATUS::RUNNING) ||
        receivedStatus > static_cast<std::int32_t>(SERVICE_STATUS::DOWNLOAD_FAILED)) {
        DebugUtil::Error("ConfigManager : unknown ServiceStatus {0}; taken as a failed download",
                         receivedStatus);
        receivedStatus = static_cast<std::int32_t>(SERVICE_STATUS::DOWNLOAD_FAILED);
    }
    // Tested before the versions so that an inspection wins: local 5, remote 7 and status 1 give
    // 1, while status 0 gives 2.
    if (receivedStatus == static_cast<std::int32_t>(SERVICE_STATUS::INSPECTION)) return receivedStatus;
    if (localGameVersion < remoteGameVersion) return static_cast<std::int32_t>(SERVICE_STATUS::NEED_UPDATE);
    if (localGameVersion > remoteGameVersion) return static_cast<std::int32_t>(SERVICE_STATUS::CHECK_MODE);
    return receivedStatus;
}

void ConfigManager::FailDownload(std::string_view reason) {
    DebugUtil::Error("ConfigManager : status download failed ({0})", reason);
    // The whole record is replaced, so nothing but the status is set after a failure.
    mCDNData = ConfigXmlData{};
    mCDNData->ServiceStatus = static_cast<std::int32_t>(SERVICE_STATUS::DOWNLOAD_FAILED);
}

rt::Routine ConfigManager::LoadFromCDN(std::function<void()> callback) {
    // Until the outcome is known this blank record reads as status 0, the same value as RUNNING;
    // readers should wait for the callback.
    mCDNData = ConfigXmlData{};
    if (m_localLoading) co_await rt::Until{[this] { return !m_localLoading; }};
    // Both are tested because a failed read leaves a blank mLocalData with an error, while a read
    // that was never begun leaves neither.
    if (!m_localError.empty() || !mLocalData) {
        FailDownload(m_localError.empty() ? std::string("no packaged status file") : m_localError);
        // Waiting a frame keeps the callback from running inside the StartLoadCDN call, even when
        // no transfer was needed.
        co_await rt::NextFrame{};
        // Cleared before the callback, so that IsDownloading() is false inside it and it can start
        // a new download without stopping this routine.
        m_download = {};
        if (callback) callback();
        co_return;
    }
    const std::string url = GetConfigNameURL();
    for (int connectCount = 0;; ++connectCount) {
        // The client is looked up for each attempt; having none counts as a failed attempt and is
        // retried like the others.
        rt::IHttpClient* http = GetRuntime().Http();
        auto transfer = http ? http->Get(url, {}, TransferTimeoutSeconds) : nullptr;
        DebugUtil::Log("Requset Download {0}, Request Time : {1}", url, GetRuntime().Time());
        co_await transfer;

        std::string error;
        std::optional<ConfigXmlData> received;
        if (!transfer) {
            error = "no HTTP client";
        } else if (const rt::HttpResponse& response = transfer->Response(); !response.Ok()) {
            error =
                !response.error.empty() ? response.error : "HTTP status " + std::to_string(response.status);
        } else if (received = ConfigXmlData::FromXml(response.text, &error); !received) {
            error = "the status file is not a status document: " + error;
        }

        if (received) {
            // The status is decided before the record is stored, so mCDNData never shows the raw
            // received value.
            received->ServiceStatus =
                DecideServiceStatus(mLocalData->GameVersion, received->GameVersion, received->ServiceStatus);
            mCDNData = std::move(received);
            co_await rt::NextFrame{};
            m_download = {};
            if (callback) callback();
            co_return;
        }

        DebugUtil::Warning("!!!!!! CDN ERROR {0} ::: connectCount {1} ::: Time {2} ", error, connectCount,
                           GetRuntime().Time());
        // With a limit of 3, counts 0 and 1 go on to the delay and count 2 gives up, so no delay
        // follows the last attempt.
        if (connectCount >= AttemptLimit - 1) {
            FailDownload("no status document after " + std::to_string(AttemptLimit) + " attempts");
            co_await rt::NextFrame{};
            m_download = {};
            if (callback) callback();
            co_return;
        }
        co_await rt::Seconds{RetryDelaySeconds};
    }
}
