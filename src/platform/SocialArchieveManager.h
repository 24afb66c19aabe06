#pragma once
// The ten win-count achievements: five for online wins, five for wins against the computer.
// Filled at each play-services sign-in, with nothing reported yet; a match end reports, in list
// order, each one whose count the user has reached. A plain shared class.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/Singleton.h"

class SocialArchieveManager : public Singleton<SocialArchieveManager> {
public:
    struct ArchieveInfo {
        std::string gpgId;
        std::int32_t count = 0;
        bool complete = false;
    };
    // The wins each achievement of a list asks for, in list order.
    static constexpr std::int32_t WinsNeeded[] = {1, 20, 100, 500, 1000};

    void LoadArchievement();
    void CheckUpload_VsPlayer();
    void CheckUpload_VsAI();

    std::vector<ArchieveInfo> m_vsPlayerList;
    std::vector<ArchieveInfo> m_vsAIList;
    bool m_loadedArchieve = false;

private:
    void CheckUpload(std::vector<ArchieveInfo>& list, std::int32_t winCount);
};
