#include "tools/OnlineBot.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <utility>

#include "board/ComputerChoice.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "protocol/C2SMessages.h"

namespace {

// Milliseconds on the steady clock, which wall-clock changes do not move. The starting point is
// arbitrary, so only differences between two values mean anything.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds on the system clock, for the match records, where a time has to make sense outside
// this process.
long long WallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Nicknames are 2 to 12 letters, digits, '_' or '-'.
std::string NicknameFor(const std::string& id) {
    // Characters that are not allowed are skipped, and copying stops at 12. The id
    // "user.name_12345" gives "Botusername_": the dot is dropped and the digits no longer fit.
    std::string n = "Bot";
    for (char c : id)
        if (n.size() < 12 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '-'))
            n += c;
    return n.size() >= 2 ? n : "Bot";
}

constexpr std::uint8_t GuestLogin = 2;
// The quick-chat table's phrases and the emoticon popup's glyphs, both counted from 1.
constexpr int QuickChatPhrases = 12;
constexpr int Emoticons = 6;
// How long a bot back from a drop waits for the rejoin record before it matches afresh.
constexpr double RejoinWaitMs = 3000;
// Refused while the room is not there: how long before matching again.
constexpr double RetryMs = 1000;

}  // namespace

// A seed of 0 stands for a hash of the id, so that bots started without a seed generally draw
// different sequences.
OnlineBot::OnlineBot(OnlineBotOptions options, std::ostream& events)
    : m_options(std::move(options)),
      m_events(events),
      m_random(m_options.seed != 0 ? m_options.seed
                                   : static_cast<std::uint32_t>(std::hash<std::string>{}(m_options.id))),
      m_seats(m_options.seats),
      m_mode(m_options.mode) {}

// Installs the listeners before connecting, so that the sign-in request is already counted and
// timed.
void OnlineBot::Begin() {
    Channel_Sender* sender = Channel_Sender::Get();
    Channel_Receiver* receiver = Channel_Receiver::Get();
    if (!sender || !receiver) return Fail("no network object");
    sender->m_sources.lastLoginType = [] { return GuestLogin; };
    // The id is copied into the function, which therefore does not depend on the bot still
    // existing; OnDestroy leaves this source in place.
    sender->m_sources.platformUserId = [id = m_options.id] { return id; };
    sender->m_sentListener = [this](C2S id, const IXBinaryWritable&) {
        ++m_requests;
        m_lastRequest = id;
        // The requests whose answers are timed, each with the answer it waits for.
        static constexpr std::pair<C2S, Answer> timed[] = {
            {C2S::CS_LOGIN_REQ, Answer::Login},
            {C2S::CS_MEMBER_REGIST_REQ, Answer::Register},
            {C2S::CS_ROOM_MATCH_REQ, Answer::Match},
            {C2S::CS_ROOM_JOIN_REQ, Answer::Join},
            {C2S::CS_ROOM_EXIT_REQ, Answer::Exit},
            {C2S::CS_GAME_DICE_ROLL, Answer::Roll},
            {C2S::CS_GAME_SELECT_MARKER, Answer::Select},
            {C2S::CS_ROOM_CHAT_REQ, Answer::Chat},
            {C2S::CS_ROOM_PLAY_INFO_ALL_REQ, Answer::PlayInfo}};
        // Send times queue up per kind of answer, oldest in front, and Answered takes them from
        // the front. This pairs requests with answers as long as answers of one kind come in the
        // order of their requests.
        for (const auto& [request, answer] : timed)
            if (request == id) m_waiting[static_cast<std::size_t>(answer)].push_back(NowMs());
    };
    receiver->m_errorListener = [this](std::int16_t code) { Refused("error", code); };
    // The bot is registered once under each of its four handler interfaces. OnDestroy has to
    // remove the same four.
    receiver->AddHandler(static_cast<IChannelLoginHandler*>(this));
    receiver->AddHandler(static_cast<IChannelUserHandler*>(this));
    receiver->AddHandler(static_cast<IChannelRoomHandler*>(this));
    receiver->AddHandler(static_cast<IChannelMatchHandler*>(this));
    m_startMs = NowMs();
    Connect();
}

// The listeners hold a pointer to this bot, so they must be gone before it is. Sender and receiver
// are checked because either may already be missing at shutdown.
void OnlineBot::OnDestroy() {
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->m_sentListener = nullptr;
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->m_errorListener = nullptr;
        receiver->RemoveHandler(static_cast<IChannelLoginHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelUserHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelRoomHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelMatchHandler*>(this));
    }
}

// Keeps the first reason when several failures follow one another, since the later ones are often
// consequences. Setting m_done makes Update return at once from then on.
void OnlineBot::Fail(std::string why) {
    if (m_error.empty()) m_error = std::move(why);
    m_done = true;
    m_stage = Stage::Finished;
}

// Also restarts the clock that the stall checks in Update read, even when the stage stays the
// same.
void OnlineBot::SetStage(Stage s) {
    m_stage = s;
    m_stageSinceMs = NowMs();
}

// With durationSec at 60 this turns true 60000 ms after Begin, and only in a soak. Update does not
// ask it while a match is being played, so a running match is not cut short.
bool OnlineBot::TimeUp() const {
    return Soak() && NowMs() - m_startMs >= m_options.durationSec * 1000;
}

// Counts by code alone and by code with the request sent last. That request is simply the latest
// one sent, so the pairing is a hint and no proof of what was refused. Outside a soak a refusal
// ends the run, except those passed in as "error".
void OnlineBot::Refused(const std::string& what, int code) {
    ++m_refusals[std::to_string(code)];
    ++m_refusalsAfter[std::to_string(code) + " " + C2SName(m_lastRequest)];
    if (!Soak() && what != "error") Fail(what + " refused with code " + std::to_string(code));
}

// Takes the oldest open request of this kind. With chats sent at 100 and 300 ms, an answer at 450
// ms records 350 and leaves the second one open. An answer with no open request, as after the
// queues were cleared, is not timed.
void OnlineBot::Answered(Answer a) {
    auto& q = m_waiting[static_cast<std::size_t>(a)];
    if (q.empty()) return;
    m_answerLatencies.push_back(NowMs() - q.front());
    q.pop_front();
}

// A refusal sent as SC_PACK_ERROR_CODE closes no request; a match's left-overs end with it.
void OnlineBot::ForgetMatchRequests() {
    // The other queues stay, because an exit request may still be waiting for its answer when the
    // match ends.
    for (Answer a : {Answer::Roll, Answer::Select, Answer::Chat})
        m_waiting[static_cast<std::size_t>(a)].clear();
    m_rollPending = false;
    m_selectPending = false;
    m_action = Action::None;
    // Check codes are compared only within one match; a code left from the last one could
    // otherwise suppress an acknowledgement in the next.
    m_ackedCode = 0;
}

// Answers to requests of the previous connection are no longer expected, so their send times go;
// kept, they would be paired with answers on the new connection and give far too long latencies.
void OnlineBot::Connect() {
    for (auto& q : m_waiting) q.clear();
    m_playInfoAsked = false;
    // Cleared only here, so that from now on a closed socket counts as closed by the server.
    m_closedOnPurpose = false;
    m_rollPending = false;
    SetStage(Stage::SigningIn);
    Channel_Sender::Get()->ConnectChannel_REQ();
}

// Closes the connection and leaves it to Update to call Connect after pauseMs. The rejoin flag
// says whether a match was left running, which decides in SignedIn between waiting for the rejoin
// record and entering a room.
void OnlineBot::GoAway(double pauseMs, bool rejoin) {
    // Set before the close, so that Update does not take the bot's own close for one by the
    // server.
    m_closedOnPurpose = true;
    if (NetworkHandler* network = NetworkHandler::Get()) {
        network->Close_Socket();
        network->Initialize();
    }
    m_expectRejoin = rejoin;
    m_order = -1;
    SetStage(Stage::Away);
    m_wakeMs = NowMs() + pauseMs;
}

void OnlineBot::Finish() {
    m_done = true;
    SetStage(Stage::Finished);
}

void OnlineBot::HandlePacket(const SC_LOGIN_RES& pkt) {
    Answered(Answer::Login);
    if (pkt.sErrorCode == 1) {  // unknown id: a new account
        USER_BASIC_INFO profile;
        profile.szNickname = m_options.nickname.empty() ? NicknameFor(m_options.id) : m_options.nickname;
        profile.szNationCode = "UN";
        Channel_Sender::Get()->MEMBER_REGIST_REQ(profile);
        return;
    }
    if (pkt.sErrorCode != 0) {
        if (!Soak()) return Fail("sign-in refused with code " + std::to_string(pkt.sErrorCode));
        Refused("sign-in", pkt.sErrorCode);
        // The flag is handed on unchanged, so a refused sign-in does not make the bot forget a
        // match it still has to return to.
        return GoAway(RetryMs, m_expectRejoin);
    }
    m_uid = pkt.userBasicInfo.iUid;
    SignedIn();
}

// Unlike a refused sign-in, a refused registration ends the run even in a soak.
void OnlineBot::HandlePacket(const SC_MEMBER_REGIST_RES& pkt) {
    Answered(Answer::Register);
    if (pkt.sErrorCode != 0)
        return Fail("registration refused with code " + std::to_string(pkt.sErrorCode) +
                    (pkt.sErrorCode == 1 ? " (nickname taken; choose one with --nickname)" : ""));
    m_uid = pkt.userBasicInfo.iUid;
    SignedIn();
}

void OnlineBot::SignedIn() {
    ++m_signIns;
    if (Soak() && m_expectRejoin) {
        // The rejoin record follows the sign-in at once while the match still runs.
        SetStage(Stage::AwaitingRejoin);
        // If the record does not come within this time, Update calls EnterRoom and the old match
        // is given up as lost.
        m_wakeMs = NowMs() + RejoinWaitMs;
        return;
    }
    // Otherwise the rejoin record of an unfinished match would follow the money; we go on.
    EnterRoom();
}

// The common way into the next match, after a sign-in, a finished match or an exit. The state of
// the last match is cleared first, so callers that still need the seat or room number, such as
// WriteRecord, must run before it.
void OnlineBot::EnterRoom() {
    m_expectRejoin = false;
    m_order = -1;
    m_roomNumber = 0;
    m_sawOver = false;
    // Asked before any request goes out, so that a soak whose time is over does not start another
    // match.
    if (TimeUp()) return Finish();
    if (m_options.room != 0) {
        SetStage(Stage::Matching);
        CS_ROOM_JOIN_REQ req;
        req.iRoomNumber = m_options.room;
        Channel_Sender::Get()->Send(req);
        return;
    }
    if (m_options.mix) {
        // Seats and mode are drawn separately and afresh for each request, each value with even
        // odds.
        m_seats = std::uniform_int_distribution<int>(0, 1)(m_random) ? 4 : 2;
        m_mode = std::uniform_int_distribution<int>(0, 1)(m_random);
    }
    SetStage(Stage::Matching);
    CS_ROOM_MATCH_REQ req;
    req.iBetIndex = m_options.stake;
    req.byMaxPlayer = static_cast<std::uint8_t>(m_seats);
    req.byGameMode = static_cast<std::uint8_t>(m_mode);
    Channel_Sender::Get()->Send(req);
}

void OnlineBot::HandlePacket(const SC_ROOM_REJOIN_INFO& pkt) {
    // The record reaches both the user and the room handler, which are this one bot.
    if (m_playInfoAsked) return;
    m_playInfoAsked = true;
    // Without a soak the match request already went out and is refused (in a room); the match
    // state comes next either way.
    m_rejoining = true;
    // From here m_rejoining makes the handlers for matching and joining ignore a refusal, which is
    // expected for a bot that is already in a room.
    m_expectRejoin = false;
    m_roomNumber = pkt.iRoomNumber;
    // Places decided while away were not heard; the match state says which stand. A match that
    // ends before that state comes is recorded with only the places heard after the rejoin.
    m_rankKnown.assign(m_rankKnown.size(), false);
    SetStage(Stage::Playing);
    // The last news dates from before the drop; without a fresh time Update could report a stall
    // at once.
    MatchNews();
    Channel_Sender::Get()->Send(CS_ROOM_PLAY_INFO_ALL{});
}

void OnlineBot::HandlePacket(const SC_ROOM_MATCH_RES& pkt) {
    Answered(Answer::Match);
    if (pkt.sErrorCode == 0) {
        // Only a bot still matching moves on. If the match has already started or an exit was
        // sent, a late answer must not pull the stage back.
        if (m_stage == Stage::Matching) SetStage(Stage::Waiting);
        return;
    }
    if (m_rejoining) return;
    Refused("matching", pkt.sErrorCode);
    if (!Soak() || m_stage != Stage::Matching) return;
    constexpr int LowMoney = 43;
    // Trying again would not help a bot without the money for the stake, so this code ends the
    // soak, while the others lead to a new try.
    if (pkt.sErrorCode == LowMoney) return Finish();
    SetStage(Stage::AwaitingRejoin);  // the same short wait, then matching again
    m_wakeMs = NowMs() + RetryMs;
}

void OnlineBot::HandlePacket(const SC_ROOM_JOIN_RES& pkt) {
    Answered(Answer::Join);
    if (pkt.sErrorCode == 0) {
        if (m_stage == Stage::Matching) SetStage(Stage::Waiting);
        return;
    }
    if (m_rejoining) return;
    Refused("joining", pkt.sErrorCode);
    // The room number is fixed by the options, so there is no other room to try. Outside a soak
    // Refused has already ended the run.
    if (Soak()) Finish();
}

void OnlineBot::HandlePacket(const SC_ROOM_MATCH_EXIT_RES& pkt) {
    Answered(Answer::Exit);
    constexpr int NotInRoom = 48;
    // A match that ended while the exit was under way leaves nothing to exit.
    if (pkt.sErrorCode != 0 && !(pkt.sErrorCode == NotInRoom && m_sawOver)) Refused("exit", pkt.sErrorCode);
    if (m_leftFinished && !Soak()) {
        m_leftFinished = false;
        if (m_sawOver) return;  // the match ended first and counted already
        m_events.flush();
        m_order = -1;
        if (++m_played >= m_options.matches) {
            m_done = true;
            return;
        }
        EnterRoom();
        return;
    }
    if (m_stage != Stage::Leaving) return;
    if (pkt.sErrorCode == 0 && m_givingUp && !m_sawOver) ++m_gaveUp;
    m_givingUp = false;
    EnterRoom();
}

void OnlineBot::HandlePacket(const SC_ROOM_GAME_START_ERR& pkt) {
    Refused("error", pkt.sErrorCode);
    // A public room that could not take the stakes has broken up.
    if (Soak() && (m_stage == Stage::Waiting || m_stage == Stage::Matching)) EnterRoom();
}

void OnlineBot::HandlePacket(const SC_ROOM_INFO_SND& pkt) {
    m_roomNumber = pkt.iRoomNumber;
    // One entry per listed player, indexed by seat order. A seat that no player fills keeps 0,
    // which MaybeChat skips when it looks for a target.
    m_players.assign(pkt.lstPlayerInfos.size(), 0);
    for (const auto& p : pkt.lstPlayerInfos) {
        if (p.iUid == m_uid) m_order = p.byPlayerOrder;
        if (p.byPlayerOrder < m_players.size()) m_players[p.byPlayerOrder] = p.iUid;
    }
}

// Turns a seat order into a board list index counted from 0. With zones {1, 3} in m_zoneOfOrder,
// order 1 gives 2. Unknown orders, including the -1 of a bot without a seat, and orders with no
// zone give -1.
int OnlineBot::ListIndexOf(int order) const {
    if (order < 0 || order >= static_cast<int>(m_zoneOfOrder.size())) return -1;
    return m_zoneOfOrder[static_cast<std::size_t>(order)] - 1;
}

void OnlineBot::MatchNews() {
    m_lastNewsMs = NowMs();
}

void OnlineBot::HandlePacket(const SC_ROOM_GAME_START& pkt) {
    MatchNews();
    m_leftFinished = false;
    m_roomNumber = pkt.iRoomNumber;
    m_zoneOfOrder.assign(pkt.zoneInfoList.size(), 0);
    for (const auto& z : pkt.zoneInfoList)
        if (z.byPlayerOrder < m_zoneOfOrder.size()) m_zoneOfOrder[z.byPlayerOrder] = z.byZoneIndex;
    m_rank.assign(m_zoneOfOrder.size(), 0);
    m_rankKnown.assign(m_zoneOfOrder.size(), true);
    m_position = BoardPosition(m_board);
    ForgetMatchRequests();
    m_sawOver = false;
    m_turnsSeen = 0;
    m_leaveAtTurn = 0;
    m_dropAtTurn = 0;
    if (Soak()) {
        // This match's fate: played out, given up or dropped at a drawn turn.
        const double fate = std::uniform_real_distribution<double>(0, 1)(m_random);
        const int turn = std::uniform_int_distribution<int>(2, 60)(m_random);
        if (fate < m_options.leaveRate)
            m_leaveAtTurn = turn;
        else if (fate < m_options.leaveRate + m_options.dropRate)
            m_dropAtTurn = turn;
        if (m_stage == Stage::Waiting || m_stage == Stage::Matching) SetStage(Stage::Playing);
    }
    if (m_options.events) {
        m_events << "match seats=" << m_zoneOfOrder.size() << " areas=" << m_board.AreaCount()
                 << " seat-areas=";
        for (std::size_t k = 0; k < m_zoneOfOrder.size(); ++k) m_events << (k ? "," : "") << m_zoneOfOrder[k];
        m_events << '\n';
    }
    Channel_Sender::Get()->GAME_LOAD_FIN();
}

void OnlineBot::HandlePacket(const SC_ROOM_PLAY_INFO& pkt) {
    Answered(Answer::PlayInfo);
    m_playInfoAsked = false;
    MatchNews();
    m_roomNumber = pkt.iRoomNumber;
    m_zoneOfOrder.assign(pkt.zoneInfoList.size(), 0);
    for (const auto& z : pkt.zoneInfoList)
        if (z.byPlayerOrder < m_zoneOfOrder.size()) m_zoneOfOrder[z.byPlayerOrder] = z.byZoneIndex;
    m_rank.assign(m_zoneOfOrder.size(), 0);
    m_rankKnown.assign(m_zoneOfOrder.size(), true);
    // A seat that finished while we were away has a place we did not hear; one that gave up has none.
    constexpr std::uint8_t Finished = 1;
    for (const auto& p : pkt.lstPlayerInfo)
        if (p.byPlayerOrder < m_rankKnown.size() && p.byPlayerState == Finished)
            m_rankKnown[p.byPlayerOrder] = false;
    m_position = BoardPosition(m_board);
    for (const auto& m : pkt.lstMarkerInfo) {
        const int zone = m.byMarkerIndex / 10;
        const int token = m.byMarkerIndex % 10 - 1;
        const int index = m.sMapPos % 100;
        if (zone < 1 || zone > 4 || token < 0 || token > 3) continue;
        const int cell =
            m.sMapPos < 100 ? m_board.YardCell(zone, token) : m_board.Find(m.sMapPos / 100, index);
        if (cell >= 0) m_position.SetTokenCell(zone, token, cell);
    }
    if (m_options.events) PrintRejoin(pkt);
    if (Soak()) {
        ++m_rejoins;
        m_leaveAtTurn = 0;
        m_dropAtTurn = 0;
        m_sawOver = false;
        SetStage(Stage::Playing);
    }
    Channel_Sender::Get()->GAME_LOAD_FIN();
}

// What the rejoined seat could not see, so that its log replays from here: every token of every
// seat as the board stands, by seat and token.
void OnlineBot::PrintRejoin(const SC_ROOM_PLAY_INFO& pkt) {
    m_events << "rejoin seat=" << ListIndexOf(m_order) << '\n';
    std::map<std::pair<int, int>, std::string> at;  // (seat, token) -> cell
    for (const auto& m : pkt.lstMarkerInfo) {
        const int zone = m.byMarkerIndex / 10;
        const int token = m.byMarkerIndex % 10;
        if (zone < 1 || zone > 4 || token < 1 || token > 4) continue;
        at[{zone - 1, token}] = m.sMapPos < 100
                                    ? std::to_string(zone) + ":0"
                                    : std::to_string(m.sMapPos / 100) + ":" + std::to_string(m.sMapPos % 100);
    }
    for (const auto& [key, cell] : at)
        m_events << "at seat=" << key.first << " token=" << key.second << " cell=" << cell << '\n';
    m_events.flush();
}

// Sends at most one chat per call, with the chance chatRate. Half of the time it is a phrase to
// the whole room, otherwise an emoticon aimed at one other player; with nobody else known it is
// always the phrase.
void OnlineBot::MaybeChat() {
    if (m_options.chatRate <= 0 ||
        std::uniform_real_distribution<double>(0, 1)(m_random) >= m_options.chatRate)
        return;
    std::vector<std::int32_t> others;
    for (std::int32_t uid : m_players)
        if (uid != m_uid && uid != 0) others.push_back(uid);
    ++m_chats;
    if (others.empty() || std::uniform_int_distribution<int>(0, 1)(m_random) == 0) {
        const int phrase = std::uniform_int_distribution<int>(1, QuickChatPhrases)(m_random);
        Channel_Sender::Get()->ROOM_CHAT(0, 0, static_cast<short>(phrase));
        return;
    }
    const std::int32_t target =
        others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(m_random)];
    const int glyph = std::uniform_int_distribution<int>(1, Emoticons)(m_random);
    Channel_Sender::Get()->ROOM_CHAT(1, target, static_cast<short>(glyph));
}

void OnlineBot::HandlePacket(const SC_GAME_TURN_DICE_READY& pkt) {
    MatchNews();
    if (PlayEvents()) m_events << "turn seat=" << ListIndexOf(pkt.byPlayerOrder) << '\n';
    if (m_stage == Stage::Leaving) return;
    ++m_turnsSeen;
    if (m_turnsSeen == m_leaveAtTurn) {
        m_givingUp = true;
        SetStage(Stage::Leaving);
        Channel_Sender::Get()->Send(CS_ROOM_EXIT_REQ{});
        return;
    }
    if (m_turnsSeen == m_dropAtTurn) {
        m_dropDue = true;  // closed from Update, outside the connection's own poll
        return;
    }
    // A rejoin's load re-sends the prompt the bot may already have answered.
    if (pkt.byPlayerOrder != m_order || m_rollPending) return;
    if (Soak()) MaybeChat();
    m_rollPending = true;
    Plan(Action::Roll, 0);
}

void OnlineBot::HandlePacket(const SC_GAME_DICE_RESULT& pkt) {
    MatchNews();
    if (pkt.byPlayerOrder == m_order && m_rollPending && !pkt.isServerProc) {
        m_latencies.push_back(NowMs() - m_rollSentMs);
        Answered(Answer::Roll);
    }
    if (pkt.byPlayerOrder == m_order) m_rollPending = false;
    m_die = pkt.byDiceEye;
    if (PlayEvents())
        m_events << "roll seat=" << ListIndexOf(pkt.byPlayerOrder) << " die=" << int(pkt.byDiceEye) << '\n';
}

void OnlineBot::HandlePacket(const SC_GAME_SELECT_MARKER& pkt) {
    MatchNews();
    if (pkt.byPlayerOrder != m_order || m_stage == Stage::Leaving) return;
    const int zone = ListIndexOf(m_order) + 1;
    // The choice rests on m_position, so it is only as good as the moves and captures tracked by
    // the other handlers.
    int token = ComputerChoice::ChooseToken(m_position, zone, m_die);
    std::uint8_t pick = 0;
    for (const auto& m : pkt.lstMarkers) {
        if (!m.enableSelect) continue;
        // Takes the first enabled marker and replaces it when the chosen token turns up. With 21
        // and 23 enabled and token 2 chosen, pick is first 21, then 23, because 23 % 10 - 1 is 2.
        if (pick == 0 || m.byMarkerIndex % 10 - 1 == token) pick = m.byMarkerIndex;
    }
    // The computer's choice is always among the enabled ones; the first enabled serves otherwise.
    if (pick == 0 || m_selectPending) return;
    m_selectPending = true;
    Plan(Action::Select, pick);
}

// Holds a single action; a new plan replaces one not yet sent. In a soak the pause varies by half
// either way, so 800 ms becomes 400 to 1200 ms and many bots do not act in step.
void OnlineBot::Plan(Action a, std::uint8_t pick) {
    double pause = m_options.thinkMs;
    if (Soak()) pause *= std::uniform_real_distribution<double>(0.5, 1.5)(m_random);
    m_action = a;
    m_actionPick = pick;
    m_actionDueMs = NowMs() + pause;
}

void OnlineBot::ActWhenDue() {
    if (m_action == Action::None || NowMs() < m_actionDueMs) return;
    const Action a = m_action;
    // Cleared before sending, so one plan leads to one request.
    m_action = Action::None;
    if (a == Action::Roll) {
        m_rollSentMs = NowMs();
        Channel_Sender::Get()->GAME_DICE_ROLL(1);
    } else {
        Channel_Sender::Get()->GAME_SELECT_MARKER(m_actionPick);
    }
}

void OnlineBot::HandlePacket(const SC_GAME_SELECT_MARKER_ERR& pkt) {
    Answered(Answer::Select);
    // Lets the next marker prompt be answered; while the flag is set the handler ignores prompts.
    m_selectPending = false;
    Refused("error", pkt.eErrorCode);
}

void OnlineBot::HandlePacket(const SC_GAME_MARKER_MOVE& pkt) {
    MatchNews();
    const int zone = pkt.byMarkerIndex / 10;
    const int token = pkt.byMarkerIndex % 10;
    if (ListIndexOf(m_order) + 1 == zone) {
        if (!pkt.isServerProc) Answered(Answer::Select);
        m_selectPending = false;
    }
    auto cellText = [&](int serverCell, int ownZone) {
        return serverCell < 100 ? std::to_string(ownZone) + ":0"
                                : std::to_string(serverCell / 100) + ":" + std::to_string(serverCell % 100);
    };
    if (PlayEvents()) {
        m_events << "move seat=" << zone - 1 << " token=" << token
                 << " from=" << cellText(pkt.sMapPosStart, zone) << " to=" << cellText(pkt.sMapPosMove, zone);
        for (const auto& c : pkt.lstCatchMarkers)
            m_events << " capture=" << c.byMarkerIndex / 10 - 1 << ":" << c.byMarkerIndex % 10;
        if (pkt.sMapPosMove % 100 == BoardTopology::GoalIndex) m_events << " goal";
        m_events << '\n';
    }
    if (zone >= 1 && zone <= 4 && token >= 1 && token <= 4) {
        const int to = pkt.sMapPosMove < 100 ? m_board.YardCell(zone, token - 1)
                                             : m_board.Find(pkt.sMapPosMove / 100, pkt.sMapPosMove % 100);
        if (to >= 0) m_position.SetTokenCell(zone, token - 1, to);
    }
    for (const auto& c : pkt.lstCatchMarkers) {
        const int cz = c.byMarkerIndex / 10;
        const int ct = c.byMarkerIndex % 10 - 1;
        if (cz >= 1 && cz <= 4 && ct >= 0 && ct <= 3)
            m_position.SetTokenCell(cz, ct, m_board.YardCell(cz, ct));
    }
}

void OnlineBot::HandlePacket(const SC_GAME_WAIT_POINT_DEC&) {
    MatchNews();
}

// Acknowledges the end of any seat's turn, not just the bot's own, handing back the seat and check
// code as received.
void OnlineBot::HandlePacket(const SC_GAME_TURN_FINISH& pkt) {
    MatchNews();
    // A turn is acknowledged once, though a rejoin's load may repeat its end.
    if (m_stage == Stage::Leaving || pkt.iCheckCode == m_ackedCode) return;
    m_ackedCode = pkt.iCheckCode;
    Channel_Sender::Get()->GAME_TURN_NEXT(pkt.byPlayerOrder, pkt.iCheckCode);
}

void OnlineBot::HandlePacket(const SC_GAME_PLAYER_GIVEUP& pkt) {
    MatchNews();
    if (PlayEvents()) m_events << "giveup seat=" << ListIndexOf(pkt.byPlayerOrder) << '\n';
}

void OnlineBot::HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) {
    MatchNews();
    if (pkt.byPlayerOrder < m_rank.size()) {
        m_rank[pkt.byPlayerOrder] = pkt.byRankOrder;
        m_rankKnown[pkt.byPlayerOrder] = true;
    }
    // A finisher that goes while the others play on; the match counts as played once it is out.
    if (m_options.leaveAfterFinish && !Soak() && pkt.byPlayerOrder == m_order && !m_leftFinished) {
        m_leftFinished = true;
        if (m_options.events) m_events << "leave seat=" << ListIndexOf(m_order) << '\n';
        Channel_Sender::Get()->Send(CS_ROOM_EXIT_REQ{});
    }
}

void OnlineBot::HandlePacket(const SC_ROOM_CHAT& pkt) {
    MatchNews();
    // The room's copy of the bot's own message serves as the answer to its chat request.
    if (pkt.iSenderUid == m_uid) Answered(Answer::Chat);
}

void OnlineBot::WriteRecord() {
    // A match whose seats this bot never learnt (its state never came) has nothing to compare.
    if (!m_records || m_rank.empty() || m_players.size() != m_rank.size()) return;
    std::ostream& out = *m_records;
    // Fields are the room, the wall time, the user ids by seat, the places by seat and the bot's
    // seat. Users 501 and 502 with the first place known and the second not, seen from seat 0, end
    // the line with "501,502 1,? 0".
    out << m_roomNumber << ' ' << WallMs() << ' ';
    for (std::size_t k = 0; k < m_players.size(); ++k) out << (k ? "," : "") << m_players[k];
    out << ' ';
    for (std::size_t k = 0; k < m_rank.size(); ++k) {
        out << (k ? "," : "");
        if (m_rankKnown[k])
            out << m_rank[k];
        else
            out << '?';
    }
    out << ' ' << m_order << '\n';
    // Each record is written out at once, so finished matches are kept if the process stops early.
    out.flush();
}

void OnlineBot::HandlePacket(const SC_GAME_OVER&) {
    MatchNews();
    if (m_options.events) {
        // In board list order, as the offline runner prints it.
        std::vector<std::pair<int, int>> byList;
        for (std::size_t k = 0; k < m_zoneOfOrder.size(); ++k)
            byList.push_back({m_zoneOfOrder[k] - 1, m_rank[k]});
        // Sorting by list index turns seat order into board order: zones {3, 1} with places {1, 2}
        // print as "0=2 2=1".
        std::sort(byList.begin(), byList.end());
        m_events << "ranking";
        for (auto [list, rank] : byList) m_events << ' ' << list << '=' << rank;
        m_events << '\n';
        m_events.flush();
    }
    // Comes before any path to EnterRoom or GoAway, which reset the seat the record needs.
    WriteRecord();
    ForgetMatchRequests();
    ++m_played;
    m_sawOver = true;
    m_rejoining = false;
    if (!Soak()) {
        m_order = -1;
        if (m_played >= m_options.matches) {
            m_done = true;
            return;
        }
        EnterRoom();
        return;
    }
    if (m_stage == Stage::Leaving) return;  // the exit's answer comes next
    if (TimeUp()) return Finish();
    // The match is over, so this sign-out passes false and the next sign-in goes straight to a new
    // room.
    if (std::uniform_real_distribution<double>(0, 1)(m_random) < m_options.relogRate)
        return GoAway(std::uniform_real_distribution<double>(100, 1000)(m_random), false);
    EnterRoom();
}

// Has to be called regularly, since planned actions, reconnects and timeouts happen only here.
// Planned actions come before the soak check because a plain run needs them too.
void OnlineBot::Update() {
    if (m_done) return;
    if (m_stage != Stage::Leaving && m_stage != Stage::Away) ActWhenDue();
    if (!Soak()) return;
    const double now = NowMs();
    NetworkHandler* network = NetworkHandler::Get();
    ChannelSocket* socket = network ? network->Get_ChannelSocket() : nullptr;
    if (m_stage != Stage::Away && socket && socket->CloseCode() && !m_closedOnPurpose) {
        // The server closed us: counted, and we come back as after a drop of our own.
        ++m_refusals["closed-" + std::to_string(*socket->CloseCode())];
        // Only a bot that was in a match has something to rejoin; from other stages it enters a
        // room afresh.
        const bool playing = m_stage == Stage::Playing;
        return GoAway(RetryMs, playing);
    }
    if (m_dropDue) {
        m_dropDue = false;
        ++m_drops;
        // The absence lasts between a tenth of awayMs and all of it: 10000 gives 1 to 10 seconds.
        return GoAway(
            std::uniform_real_distribution<double>(m_options.awayMs / 10, m_options.awayMs)(m_random), true);
    }
    switch (m_stage) {
        case Stage::Away:
            if (now >= m_wakeMs) {
                if (TimeUp()) return Finish();
                Connect();
            }
            return;
        case Stage::AwaitingRejoin:
            // This stage also serves the pause after a refused match request, so running out of
            // time means matching again in both cases.
            if (now >= m_wakeMs) EnterRoom();
            return;
        case Stage::SigningIn:
            if (now - m_stageSinceMs > m_options.stallSec * 1000) {
                ++m_refusals["sign-in-timeout"];
                GoAway(RetryMs, m_expectRejoin);
            }
            return;
        case Stage::Matching:
        case Stage::Waiting:
            if (now - m_stageSinceMs > m_options.stallSec * 1000) {
                // Built before SetStage, which would change both the stage name and the time it
                // reports. Seconds are cut, so 31500 ms shows as "31s".
                m_stalls.push_back("stall room=" + std::to_string(m_roomNumber) + " " + StageName() + " " +
                                   std::to_string(static_cast<int>((now - m_stageSinceMs) / 1000)) + "s");
                SetStage(Stage::Leaving);
                Channel_Sender::Get()->Send(CS_ROOM_EXIT_REQ{});
            } else if (TimeUp() && m_stage == Stage::Waiting) {
                // A bot still waiting for players when the time is up leaves; the exit's answer
                // leads to EnterRoom, which then finishes the run.
                SetStage(Stage::Leaving);
                Channel_Sender::Get()->Send(CS_ROOM_EXIT_REQ{});
            }
            return;
        case Stage::Playing:
            // Measured from the last match packet and not from the start of the stage, as a
            // healthy match may well last longer than stallSec.
            if (now - m_lastNewsMs > m_options.stallSec * 1000) {
                m_stalls.push_back("stall room=" + std::to_string(m_roomNumber) + " playing " +
                                   std::to_string(static_cast<int>((now - m_lastNewsMs) / 1000)) + "s");
                SetStage(Stage::Leaving);
                Channel_Sender::Get()->Send(CS_ROOM_EXIT_REQ{});
            }
            return;
        case Stage::Leaving:
            // An exit without an answer: the connection is given up and signed in again.
            if (now - m_stageSinceMs > m_options.stallSec * 1000) {
                ++m_refusals["exit-timeout"];
                GoAway(RetryMs, false);
            }
            return;
        case Stage::Finished:
            return;
    }
}

std::string OnlineBot::StageName() const {
    switch (m_stage) {
        case Stage::SigningIn:
            return "signing-in";
        case Stage::AwaitingRejoin:
            return "awaiting-rejoin";
        case Stage::Matching:
            return "matching";
        case Stage::Waiting:
            return "waiting";
        case Stage::Playing:
            return "playing";
        case Stage::Leaving:
            return "leaving";
        case Stage::Away:
            return "away";
        case Stage::Finished:
            return "finished";
    }
    return "?";
}

// Writes one item per line, name first. The "error" lines also hold server closes and timeouts,
// which are counted under names instead of codes; the "refused" lines add the request sent last.
void OnlineBot::WriteStats(std::ostream& out) const {
    out << "requests " << m_requests << '\n'
        << "answers " << m_answerLatencies.size() << '\n'
        << "matches " << m_played << '\n'
        << "gave-up " << m_gaveUp << '\n'
        << "dropped " << m_drops << '\n'
        << "rejoined " << m_rejoins << '\n'
        << "signed-in " << m_signIns << '\n'
        << "chats " << m_chats << '\n'
        << "stalled " << m_stalls.size() << '\n'
        << "stage " << StageName() << " room=" << m_roomNumber << " seat=" << m_order << '\n';
    for (const auto& [code, n] : m_refusals) out << "error " << code << ' ' << n << '\n';
    for (const auto& [what, n] : m_refusalsAfter) out << "refused " << what << ' ' << n << '\n';
    for (const std::string& s : m_stalls) out << s << '\n';
}
