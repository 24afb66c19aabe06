#pragma once
// Turns the server's account messages into the user model: the sign-in and registration answers
// (to the lobby, or to the profile popup for an unknown account), the game and money records, the
// lobby's entry counts, the rejoin record, the end of a match against the computer and the
// user's own finish in an online match. It copies
// the account into the match's own user record, so a match started from the lobby shows it.
// On the persistent object tagged "game_info", registered with Channel_Receiver while it lives.
#include "network/IChannelLoginHandler.h"
#include "network/IChannelMatchHandler.h"
#include "network/IChannelProfileHandler.h"
#include "network/IChannelRewardHandler.h"
#include "network/IChannelRoomHandler.h"
#include "network/IChannelUserHandler.h"
#include "runtime/Component.h"

class UserMessageHandler : public rt::Component,
                           public IChannelLoginHandler,
                           public IChannelUserHandler,
                           public IChannelProfileHandler,
                           public IChannelRewardHandler,
                           public IChannelMatchHandler {
public:
    void HandlePacket(const SC_LOGIN_RES& pkt) override;
    void HandlePacket(const SC_MEMBER_REGIST_RES& pkt) override;
    void HandlePacket(const SC_CONNECTACCOUNT_RES& pkt) override;
    void HandlePacket(const SC_USER_GAME_INFO& pkt) override;
    void HandlePacket(const SC_USER_MONEY_INFO& pkt) override;
    void HandlePacket(const SC_ROOM_REJOIN_INFO& pkt) override;
    void HandlePacket(const SC_MEMBER_EDIT_RES& pkt) override;
    void HandlePacket(const SC_LOBBY_ENTER_RES& pkt) override;
    void HandlePacket(const SC_PLAY_COM_END_RES& pkt) override;
    // The user's own finish in an online match: its level and counts, then the achievements and
    // the score.
    void HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) override;
    using IChannelMatchHandler::HandlePacket;
    using IChannelRewardHandler::HandlePacket;

    // The signed-in account into the match's user record.
    static void SyncMatchUser();

    // The user's own seat in the current room (from the room report), or -1.
    int MyPlayerOrder() const { return m_seat.myPlayerOrder; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The room report names the user's seat. Apart from the user handler, which already takes
    // the money and rejoin messages that the room group also receives.
    struct RoomSeat : IChannelRoomHandler {
        void HandlePacket(const SC_ROOM_INFO_SND& pkt) override;
        using IChannelRoomHandler::HandlePacket;
        int myPlayerOrder = -1;
    };

    bool m_registered = false;
    RoomSeat m_seat;
};
