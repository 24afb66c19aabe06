#pragma once
// Every request of the client, one operation each: the operation builds the message, shows the
// loading overlay its answer will hide, and sends it numbered through NetworkHandler.
//
//     Channel_Sender::Get()->CS_ROOM_JOIN_REQ(roomCode);   // a screen asks to join room roomCode
//
// Any request message can also be sent as it stands, by its type; its id is its own (T::Id):
//
//     CS_GAME_SELECT_MARKER pkt;
//     pkt.byMarkerIndex = 23;
//     Channel_Sender::Get()->Send(pkt);                     // numbered, no overlay
//
// Lives on the persistent object tagged "manager_network".
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "network/ChannelSenderSources.h"
#include "network/SilentNetworkUI.h"
#include "protocol/C2S.h"
#include "protocol/C2SMessages.h"
#include "protocol/ChannelRecords.h"
#include "protocol/IXBinaryWritable.h"
#include "runtime/Component.h"

// A request message: it writes itself and names its own id.
template <class T>
concept ChannelRequest = std::derived_from<T, IXBinaryWritable> && requires {
    { T::Id } -> std::convertible_to<C2S>;
};

class Channel_Sender : public rt::Component {
public:
    static Channel_Sender* Get();

    // Opening a connection: starts connecting to the selected server entry and returns; the key
    // request goes out from the frame whose poll completes the connect, and a failure shows the
    // socket error box from there.
    void ConnectChannel_REQ();
    void ENCRYPT_KEY_REQ();
    void LOGIN_REQ();

    void MEMBER_REGIST_REQ(const USER_BASIC_INFO& _editInfo);
    void MEMBER_EDIT_REQ(const USER_BASIC_INFO& _editInfo);
    void CS_MY_BUDDY_ID_REGIST(std::uint8_t _platformType, const std::string& _platformId,
                               const std::string& _picUrl);

    void CS_ROOM_MAKE_REQ();
    void CS_ROOM_JOIN_REQ(int _roomCode);
    void ROOM_MATCH_REQ();
    void ROOM_MATCH_EXIT();
    void CS_ROOM_GAME_START_REQ();

    void GAME_LOAD_FIN();
    void GAME_GAUGE_ACTION(std::uint8_t waitSec);
    void GAME_DICE_ROLL(std::uint8_t diceGauge);
    void GAME_SELECT_MARKER(std::uint8_t markerIndex);
    void GAME_TURN_NEXT(std::uint8_t playerOrder, int checkCode);
    void GAME_DICE_AUTO_ROLL(std::uint8_t isOn);
    void ROOM_PLAY_INFO_ALL();
    void ROOM_CHAT(std::uint8_t chatType, int target, short index);
    void PLAY_COM_START();
    // Held, while not signed in, until the next sign-in (SendHeld).
    void PLAY_COM_END(std::uint8_t byPlayerCount, std::uint8_t byRank);
    // What waited for a sign-in goes out, when the same account signed in again.
    void SendHeld();
    bool HoldsComEnd() const { return m_heldComEnd.has_value(); }

    void BUDDIES_LIST_REQ();
    void BUDDIES_REGIST_REQ(int _targetId);
    void BUDDIES_ACCEPT_REQ(int _targetId, std::uint8_t byAccept);
    void BUDDIES_DELETE_REQ(int _targetId);
    void CS_BUDDY_INVITE_REQ(int _targetId, std::uint8_t _platformType, const std::string& _platformId);

    void LOBBY_ENTER_REQ();
    void DAILY_BONUS_REQ(std::uint8_t _showVideo);
    void ADS_REWARD_REQ(std::uint8_t _byIsCrystal);
    void SPIN_REQ(std::uint8_t _byIsSpinType);
    void CONNECTACCOUNT_REQ(std::uint8_t _platformType, const std::string& _platformId);

    // Numbers and sends one request through the owner; dropped with a warning when there is none.
    template <ChannelRequest T>
    void Send(const T& pkt) {
        SendPacket(T::Id, pkt);
    }

    ChannelSenderSources m_sources;
    // Hears every request as it goes out, connected or not (traffic views, scene tests).
    std::function<void(C2S, const IXBinaryWritable&)> m_sentListener;
    // How long a connect may take, the name's lookup included.
    std::chrono::milliseconds m_connectTimeout{std::chrono::seconds(5)};

private:
    void SendPacket(C2S pktId, const IXBinaryWritable& pkt);
    // The owner's user interface; the silent one while there is no owner.
    INetworkUI& UI();
    void ConnectFinished(bool connected, const std::string& address);
    std::uint8_t LastLoginType() const;
    std::string PlatformUserId() const;
    ChannelSenderSources::RoomRequest RoomRequest() const;

    SilentNetworkUI m_silentUI;
    struct HeldComEnd {
        std::uint8_t loginType = 0;
        std::string platformId;
        CS_PLAY_COM_END pkt;
    };
    std::optional<HeldComEnd> m_heldComEnd;
};
