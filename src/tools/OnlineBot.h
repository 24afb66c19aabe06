#pragma once
// A headless player on the client's own connection code: signs in with an id (registering a
// nickname for an unknown one), matches or joins a room, and plays whole matches choosing tokens
// as the computer does. It can print each match the way the offline runner does and measures how
// long each roll waits for its answer.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardPosition.h"
#include "board/BoardTopology.h"
#include "network/IChannelLoginHandler.h"
#include "network/IChannelMatchHandler.h"
#include "network/IChannelRoomHandler.h"
#include "network/IChannelUserHandler.h"
#include "runtime/Component.h"

struct OnlineBotOptions {
    std::string id;
    std::string nickname;  // for a new account; empty: made from the id
    int stake = 0;         // Table_BetMoney row
    int seats = 4;
    int mode = 0;     // 0 CLASSIC, 1 POPULAR
    int room = 0;     // a friend room to join instead of matching
    int matches = 1;  // matches to play before quitting
    bool events = false;
};

class OnlineBot : public rt::Component,
                  public IChannelLoginHandler,
                  public IChannelUserHandler,
                  public IChannelRoomHandler,
                  public IChannelMatchHandler {
public:
    OnlineBot(OnlineBotOptions options, std::ostream& events);

    bool Done() const { return m_done; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    int MatchesPlayed() const { return m_played; }
    // Milliseconds from each roll request to its result.
    const std::vector<double>& RollLatencies() const { return m_latencies; }

    void Begin();

    using IChannelLoginHandler::HandlePacket;
    using IChannelMatchHandler::HandlePacket;
    using IChannelRoomHandler::HandlePacket;
    using IChannelUserHandler::HandlePacket;
    void HandlePacket(const SC_LOGIN_RES& pkt) override;
    void HandlePacket(const SC_MEMBER_REGIST_RES& pkt) override;
    void HandlePacket(const SC_ROOM_REJOIN_INFO& pkt) override;
    void HandlePacket(const SC_ROOM_MATCH_RES& pkt) override;
    void HandlePacket(const SC_ROOM_JOIN_RES& pkt) override;
    void HandlePacket(const SC_ROOM_INFO_SND& pkt) override;
    void HandlePacket(const SC_ROOM_GAME_START& pkt) override;
    void HandlePacket(const SC_ROOM_PLAY_INFO& pkt) override;
    void HandlePacket(const SC_GAME_TURN_DICE_READY& pkt) override;
    void HandlePacket(const SC_GAME_DICE_RESULT& pkt) override;
    void HandlePacket(const SC_GAME_SELECT_MARKER& pkt) override;
    void HandlePacket(const SC_GAME_MARKER_MOVE& pkt) override;
    void HandlePacket(const SC_GAME_TURN_FINISH& pkt) override;
    void HandlePacket(const SC_GAME_PLAYER_GIVEUP& pkt) override;
    void HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) override;
    void HandlePacket(const SC_GAME_OVER& pkt) override;

protected:
    void OnDestroy() override;

private:
    void Fail(std::string why);
    void EnterRoom();
    // The board list index of a player order (its zone less one).
    int ListIndexOf(int order) const;

    OnlineBotOptions m_options;
    std::ostream& m_events;
    BoardTopology m_board{4};
    BoardPosition m_position{m_board};
    std::int32_t m_uid = 0;
    int m_order = -1;
    std::vector<int> m_zoneOfOrder;  // by player order
    std::vector<int> m_rank;         // by player order; 0 while playing or after a give-up
    int m_die = 0;
    bool m_rejoining = false;
    bool m_rollPending = false;
    double m_rollSentMs = 0;
    std::vector<double> m_latencies;
    int m_played = 0;
    bool m_done = false;
    std::string m_error;
};
