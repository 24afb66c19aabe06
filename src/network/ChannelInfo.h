#pragma once
// One known channel server of the server list.
#include <string>

struct ChannelInfo {
    std::string serverName;  // the SERVERTYPE this entry serves: "Inter_Dev", "Dev" or "Live"
    int serverid = 0;
    std::string ip;  // host name or address
    int port = 0;
    bool active = true;  // kept with the entry; never consulted
};
