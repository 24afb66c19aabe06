/*
 * Pairs the configured achievement ids with the win counts they stand for, and reports those the
 * user has reached. LoadArchievement has to run first, since both checks return at once until the
 * lists are loaded.
 */
#include "platform/SocialArchieveManager.h"

#include "platform/PlatformConfig.h"
#include "platform/PlatformHost.h"
#include "platform/PlatformLog.h"
#include "platform/SocialServiceManager.h"
#include "shell/DebugUtil.h"

namespace {

// The index moves on in both branches, which keeps ids and counts in step: the ids "a", "", "c"
// give "a" for 1 win and "c" for 100.
std::vector<SocialArchieveManager::ArchieveInfo> Fill(const std::vector<std::string>& ids) {
    std::vector<SocialArchieveManager::ArchieveInfo> list;
    std::size_t k = 0;
    for (std::int32_t wins : SocialArchieveManager::WinsNeeded) {
        // A build that names fewer ids leaves those achievements out rather than reporting nothing.
        if (k >= ids.size() || ids[k].empty()) {
            DebugUtil::Warning(platform::PLATFORM, "No achievement id for {0} wins", wins);
            ++k;
            continue;
        }
        list.push_back({ids[k++], wins, false});
    }
    return list;
}

}  // namespace

// Rebuilding clears the complete marks, so achievements already reported are sent again at the
// next check.
void SocialArchieveManager::LoadArchievement() {
    m_loadedArchieve = false;
    const PlatformConfig& config = PlatformConfig::Loaded();
    m_vsPlayerList = Fill(config.achievementsVsPlayer);
    m_vsAIList = Fill(config.achievementsVsAI);
    m_loadedArchieve = true;
}

void SocialArchieveManager::CheckUpload_VsPlayer() {
    if (!m_loadedArchieve) return;
    CheckUpload(m_vsPlayerList, PlatformHost::Get().WinCount());
}

void SocialArchieveManager::CheckUpload_VsAI() {
    if (!m_loadedArchieve) return;
    CheckUpload(m_vsAIList, PlatformHost::Get().WinCountAI());
}

// With 120 wins the entries for 1, 20 and 100 are reported, and a second call sends none of them.
// The mark means the report was handed on, not that it was accepted.
void SocialArchieveManager::CheckUpload(std::vector<ArchieveInfo>& list, std::int32_t winCount) {
    for (ArchieveInfo& info : list) {
        if (info.complete || winCount < info.count) continue;
        info.complete = true;
        SocialServiceManager::Get().ReportProgress(info.gpgId, 100);
    }
}
