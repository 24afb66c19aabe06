#pragma once
// The two copies of the status record: the packaged one (where the content server is, this
// build's packet and game versions) and the one downloaded at every start (channel server,
// published version, service status). On the persistent object tagged "Manager".
//
// The download makes at most three transfers, two seconds apart, and then calls back once with
// mCDNData->ServiceStatus decided:
//   - as received, except that a lower local GameVersion makes it 2 (update needed) and a higher
//     one 3 (check mode), unless the server announced 1 (inspection), which always stands;
//   - 4 when no transfer brought a status document (an answer that is not one counts as a failed
//     transfer), and at once, without any transfer, when the packaged copy is missing or broken.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/Component.h"
#include "shell/ConfigXmlData.h"

class ConfigManager : public rt::Component {
public:
    using ConfigXmlData = ::ConfigXmlData;

    static constexpr std::string_view ConfigFileName = "game_status";
    static constexpr std::string_view RemoteUrlFormat = "{0}/Status/Android_{1}.xml";
    static constexpr int AttemptLimit = 3;
    static constexpr float RetryDelaySeconds = 2.f;
    // A server that never answers should not hold the start-up for long: three attempts take at most
    // about 34 seconds.
    static constexpr double TransferTimeoutSeconds = 10.0;

    ConfigManager() = default;
    explicit ConfigManager(std::string dataPath) : m_dataPath(std::move(dataPath)) {}

    static ConfigManager* Get();

    // Reads the packaged copy once; later calls do nothing. A missing or unreadable copy leaves
    // mLocalData empty and is kept as LocalError(), which sends the download to status 4.
    void LoadFromFile();
    // "{CdnUrl}/Status/Android_game_status.xml" from the packaged copy.
    std::string GetConfigNameURL() const;
    // Starts the download; `callback` runs once the status is decided. A download still running
    // is stopped first (its callback never runs).
    void StartLoadCDN(std::function<void()> callback);
    bool IsDownloading() const;

    // The status the client acts on, from the local game version and the received record.
    static std::int32_t DecideServiceStatus(std::int32_t localGameVersion, std::int32_t remoteGameVersion,
                                            std::int32_t receivedStatus);

    // Why the packaged copy cannot be used; empty when it can (or is still being fetched).
    const std::string& LocalError() const { return m_localError; }
    bool IsLocalLoading() const { return m_localLoading; }

    // The application's data folder. When it is an address (it holds "://"), the packaged copy is
    // fetched from "<folder>/Resources/game_status" instead, and the download waits for it;
    // desktop builds have none.
    const std::string m_dataPath;

    std::optional<ConfigXmlData> mLocalData;
    std::optional<ConfigXmlData> mCDNData;

protected:
    void Awake() override;

private:
    rt::Routine LoadFromCDN(std::function<void()> callback);
    rt::Routine LoadLocalFromAddress(std::string url);
    // The packaged copy from its text; sets m_localError when it is unusable.
    void TakeLocalText(const std::optional<std::string>& text, std::string_view source);
    void FailDownload(std::string_view reason);

    std::string m_localError;
    bool m_localLoading = false;
    rt::RoutineHandle m_download;
};
