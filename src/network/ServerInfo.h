#pragma once
// The channel server list of the connection owner and which of its entries to connect to.
#include <optional>
#include <string>
#include <vector>

#include "network/ChannelInfo.h"
#include "shell/EnumUtil.h"

enum class SERVERTYPE { Inter_Dev = 0, Dev = 1, Live = 2, __MAX__ = 3 };
DORVANI_ENUM_NAMES(SERVERTYPE, Inter_Dev, Dev, Live, __MAX__)

class ServerInfo {
public:
    SERVERTYPE m_selectServerType = SERVERTYPE::Dev;
    std::vector<ChannelInfo> list_channelinfo;

    // The first entry named after the selected type, or null. When the status configuration
    // names a channel server (`channelServer`), the entry takes that address, every time it is
    // fetched. The live-server lookup writes port and id through the returned pointer.
    ChannelInfo* Get_ChannelInfo(const std::optional<std::string>& channelServer);
};
