#pragma once
// The server's room messages applied to the room state and the room popups: match and friend
// room answers, room reports, the start of the match and the rejoin. On the persistent object
// tagged "game_info", registered with Channel_Receiver while it lives; it also makes the online
// event queue, so the match messages are heard from the first one.
#include "network/IChannelRoomHandler.h"
#include "runtime/Component.h"

class RoomMessageHandler : public rt::Component, public IChannelRoomHandler {
public:
    void HandlePacket(const SC_ROOM_MAKE_RES& pkt) override;
    void HandlePacket(const SC_ROOM_JOIN_RES& pkt) override;
    void HandlePacket(const SC_ROOM_MATCH_RES& pkt) override;
    void HandlePacket(const SC_ROOM_MATCH_EXIT_RES& pkt) override;
    void HandlePacket(const SC_ROOM_GAME_START_ERR& pkt) override;
    void HandlePacket(const SC_ROOM_INFO_SND& pkt) override;
    void HandlePacket(const SC_ROOM_GAME_START& pkt) override;
    void HandlePacket(const SC_ROOM_PLAY_INFO& pkt) override;
    void HandlePacket(const SC_ROOM_REJOIN_INFO& pkt) override;
    void HandlePacket(const SC_USER_MONEY_INFO& pkt) override;
    void HandlePacket(const SC_PACK_ERROR_CODE& pkt) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_registered = false;
};
