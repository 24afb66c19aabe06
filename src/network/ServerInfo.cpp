/*
 * Matches channel entries by the selected type's name and returns a pointer into list_channelinfo,
 * valid until that vector changes.
 */
#include "network/ServerInfo.h"

ChannelInfo* ServerInfo::Get_ChannelInfo(const std::optional<std::string>& channelServer) {
    const std::string_view wanted = EnumUtil::Name(m_selectServerType);
    for (ChannelInfo& info : list_channelinfo) {
        if (info.serverName != wanted) continue;
        if (channelServer) info.ip = *channelServer;
        return &info;
    }
    return nullptr;
}
