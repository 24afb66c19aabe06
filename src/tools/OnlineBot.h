#pragma once
// A headless player on the client's own connection code: signs in with an id (registering a
// nickname for an unknown one), matches or joins a room, and plays whole matches choosing tokens
// as the computer does. It can print each match the way the offline runner does and measures how
// long each request waits for its answer.
//
// For a soak it plays for a given time instead of a number of matches: it varies seats and mode,
// chats, now and then gives up or drops its connection and comes back (signing in again and
// rejoining), keeps a tally of refusals by code, writes each finished match with the ranking it
// saw, and reports a match or waiting room that made no progress for too long.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "board/BoardPosition.h"
#include "board/BoardTopology.h"
#include "network/IChannelLoginHandler.h"
#include "network/IChannelMatchHandler.h"
#include "network/IChannelRoomHandler.h"
#include "network/IChannelUserHandler.h"
#include "protocol/C2S.h"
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
    bool leaveAfterFinish = false;  // leaves for the lobby once its own seat finished

    // Soak play. A positive duration plays matches until that many seconds have passed (a match
    // under way is played out) in place of `matches`.
    double durationSec = 0;
    bool mix = false;        // each match draws 2 or 4 seats and the mode
    double chatRate = 0;     // chance per own turn of a quick-chat phrase or an emoticon
    double leaveRate = 0;    // chance per match of giving up at a drawn turn, then matching again
    double dropRate = 0;     // chance per match of dropping the connection at a drawn turn, then coming back
    double relogRate = 0;    // chance after a match of signing out and in again
    double stallSec = 60;    // a match or waiting room without news this long has stalled
    double awayMs = 3000;    // longest pause of a dropped bot before it comes back (drawn from a tenth of it)
    double thinkMs = 0;      // pause before each roll and choice (a soak draws 0.5 to 1.5 times it)
    std::uint32_t seed = 0;  // 0: drawn from the id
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
    bool Soak() const { return m_options.durationSec > 0; }
    // Milliseconds from each roll request to its result.
    const std::vector<double>& RollLatencies() const { return m_latencies; }
    // Milliseconds from each answered request to its answer.
    const std::vector<double>& AnswerLatencies() const { return m_answerLatencies; }

    // Where each finished match goes as one line: room, wall-clock milliseconds, the seats' account
    // ids in player order, the ranks in player order ('?' for a seat that finished while this bot
    // was away), and this bot's seat.
    void SetRecordStream(std::ostream* records) { m_records = records; }
    // The tallies: requests, answers, matches, give-ups, drops, rejoins, sign-ins, chats, stalls,
    // one `error CODE COUNT` line per refusal code and one `stall ...` line per stalled room.
    void WriteStats(std::ostream& out) const;
    // Where the bot stands, for the tallies of one stopped early.
    std::string StageName() const;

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
    void HandlePacket(const SC_ROOM_MATCH_EXIT_RES& pkt) override;
    void HandlePacket(const SC_ROOM_GAME_START_ERR& pkt) override;
    void HandlePacket(const SC_ROOM_INFO_SND& pkt) override;
    void HandlePacket(const SC_ROOM_GAME_START& pkt) override;
    void HandlePacket(const SC_ROOM_PLAY_INFO& pkt) override;
    void HandlePacket(const SC_GAME_TURN_DICE_READY& pkt) override;
    void HandlePacket(const SC_GAME_DICE_RESULT& pkt) override;
    void HandlePacket(const SC_GAME_SELECT_MARKER& pkt) override;
    void HandlePacket(const SC_GAME_SELECT_MARKER_ERR& pkt) override;
    void HandlePacket(const SC_GAME_MARKER_MOVE& pkt) override;
    void HandlePacket(const SC_GAME_WAIT_POINT_DEC& pkt) override;
    void HandlePacket(const SC_GAME_TURN_FINISH& pkt) override;
    void HandlePacket(const SC_GAME_PLAYER_GIVEUP& pkt) override;
    void HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) override;
    void HandlePacket(const SC_GAME_OVER& pkt) override;
    void HandlePacket(const SC_ROOM_CHAT& pkt) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Where the bot stands; the watchdog and the soak's comings and goings follow it.
    enum class Stage { SigningIn, AwaitingRejoin, Matching, Waiting, Playing, Leaving, Away, Finished };
    // The requests whose answers are timed, each with the answer that closes it.
    enum class Answer { Login, Register, Match, Join, Exit, Roll, Select, Chat, PlayInfo, Count };

    // A roll or a choice waits out the bot's pause before it goes.
    enum class Action { None, Roll, Select };
    void Plan(Action a, std::uint8_t pick);
    void ActWhenDue();
    void Fail(std::string why);
    void Connect();
    void SignedIn();
    void EnterRoom();
    void Finish();
    // Closes the connection on purpose; the bot signs in again after `pauseMs`.
    void GoAway(double pauseMs, bool rejoin);
    void Refused(const std::string& what, int code);
    void Answered(Answer a);
    void ForgetMatchRequests();
    void SetStage(Stage s);
    void MatchNews();
    bool TimeUp() const;
    void MaybeChat();
    void PrintRejoin(const SC_ROOM_PLAY_INFO& pkt);
    // Play lines are printed, except those a rejoin's board supersedes before it comes.
    bool PlayEvents() const { return m_options.events && !m_playInfoAsked; }
    void WriteRecord();
    // The board list index of a player order (its zone less one).
    int ListIndexOf(int order) const;

    OnlineBotOptions m_options;
    std::ostream& m_events;
    std::ostream* m_records = nullptr;
    std::mt19937 m_random;
    BoardTopology m_board{4};
    BoardPosition m_position{m_board};
    std::int32_t m_uid = 0;
    int m_order = -1;
    std::int32_t m_roomNumber = 0;
    std::vector<std::int32_t> m_players;  // account ids by player order, from the room report
    std::vector<int> m_zoneOfOrder;       // by player order
    std::vector<int> m_rank;              // by player order; 0 while playing or after a give-up
    std::vector<bool> m_rankKnown;        // false for a seat that finished while the bot was away
    int m_die = 0;
    int m_seats = 4;
    int m_mode = 0;
    bool m_rejoining = false;
    bool m_rollPending = false;
    Action m_action = Action::None;
    std::uint8_t m_actionPick = 0;
    double m_actionDueMs = 0;
    bool m_selectPending = false;
    std::int32_t m_ackedCode = 0;
    double m_rollSentMs = 0;
    std::vector<double> m_latencies;
    std::vector<double> m_answerLatencies;
    std::array<std::deque<double>, static_cast<std::size_t>(Answer::Count)> m_waiting;
    int m_played = 0;
    bool m_done = false;
    std::string m_error;

    Stage m_stage = Stage::SigningIn;
    double m_startMs = 0;
    double m_stageSinceMs = 0;
    double m_lastNewsMs = 0;
    double m_wakeMs = 0;  // when Away or AwaitingRejoin ends
    bool m_expectRejoin = false;
    bool m_closedOnPurpose = false;
    bool m_sawOver = false;
    bool m_givingUp = false;
    bool m_playInfoAsked = false;
    bool m_leftFinished = false;  // asked to leave after its own finish
    int m_turnsSeen = 0;
    int m_leaveAtTurn = 0;  // 0: not this match
    int m_dropAtTurn = 0;
    bool m_dropDue = false;

    long m_requests = 0;
    long m_gaveUp = 0;
    long m_drops = 0;
    long m_rejoins = 0;
    long m_signIns = 0;
    long m_chats = 0;
    std::map<std::string, long> m_refusals;
    // By code and the last request sent before it, to tell which request was refused.
    std::map<std::string, long> m_refusalsAfter;
    C2S m_lastRequest{};
    std::vector<std::string> m_stalls;
};
