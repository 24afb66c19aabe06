#pragma once
// The online event queue: every server message of the running match becomes a match event,
// queued in arrival order and carried out once per frame, never while a roll or a move of an
// earlier event is still being shown. It is also the match engine's link to the server
// (IIngameServerLink): roll requests, token choices and turn acknowledgements go out from here.
// One object for the run, created on first use; it hears the match messages whatever scene is open.
#include <deque>
#include <optional>

#include "engine/IIngameServerLink.h"
#include "engine/IngameEvent.h"
#include "network/IChannelMatchHandler.h"
#include "protocol/RoomMessages.h"
#include "shell/Singleton.h"

class Player;

class IngamePacketManager : public Singleton<IngamePacketManager>,
                            public IIngameServerLink,
                            public IChannelMatchHandler {
public:
    IngamePacketManager();
    ~IngamePacketManager() override;

    std::deque<IngameEvent> eventQueue;
    std::optional<IngameEvent> ingameEvent;  // the event being carried out
    bool isLock = true;
    bool isIgnore = false;
    float waitDiceRollingSec = 0.5f;

    void Enqueue(IngameEvent ingameEvent);
    void UpdateLock() { isLock = true; }
    void UpdateUnlock() { isLock = false; }
    void IgnorePacket() { isIgnore = true; }
    void UnignorePacket() { isIgnore = false; }
    void ClearQueue();
    void ExecuteNextEvent();
    void Execute(const IngameEvent& ingameEvent);
    // The server refused the rejoin (the match is over): the queue takes events again and the
    // rejoin record is forgotten, so no later lobby asks for it again.
    void RejoinRefused();
    bool RejoinPending() const { return isIgnore; }
    // Once per frame, after the frame's other updates: runs queued events until one holds the queue.
    void UpdateQueue();

    // The rejoin record, kept for the start of the match scene.
    void SetRejoinPlayInfo(const SC_ROOM_PLAY_INFO& pkt) { playInfoPkt = pkt; }
    std::optional<SC_ROOM_PLAY_INFO> playInfoPkt;

    // --- IIngameServerLink ----------------------------------------------------------------
    void StartGame_Server() override;
    void RequestDiceRoll(int byDiceGague) override;
    void RollingEnd_Server() override;
    void SelectMarker(int serverMarkerIndex) override;
    void ChangeTurn_Server() override;

    // --- the match messages ---------------------------------------------------------------
    using IChannelMatchHandler::HandlePacket;
    void HandlePacket(const SC_GAME_TURN_DICE_READY& pkt) override { Enqueue(GameTurnDiceReadyEvent(pkt)); }
    void HandlePacket(const SC_GAME_DICE_RESULT& pkt) override { Enqueue(GameDiceResultEvent(pkt)); }
    void HandlePacket(const SC_GAME_SELECT_MARKER& pkt) override { Enqueue(GameSelectMarkerEvent(pkt)); }
    void HandlePacket(const SC_GAME_SELECT_MARKER_ERR& pkt) override {
        Enqueue(GameSelectMarkerErrEvent(pkt));
    }
    void HandlePacket(const SC_GAME_MARKER_MOVE& pkt) override { Enqueue(GameMarkerMoveEvent(pkt)); }
    void HandlePacket(const SC_GAME_WAIT_POINT_DEC& pkt) override { Enqueue(GameWaitPointEvent(pkt)); }
    void HandlePacket(const SC_GAME_TURN_FINISH& pkt) override { Enqueue(GameTurnFinishEvent(pkt)); }
    void HandlePacket(const SC_GAME_PLAYER_GIVEUP& pkt) override { Enqueue(GamePlayerGiveUpEvent(pkt)); }
    void HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) override { Enqueue(GamePlayerFinishEvent(pkt)); }
    void HandlePacket(const SC_GAME_OVER& pkt) override { Enqueue(GameOverEvent(pkt)); }

private:
    void Run(const GameTurnDiceReadyEvent& e);
    void Run(const GameDiceResultEvent& e);
    void Run(const GameSelectMarkerEvent& e);
    void Run(const GameSelectMarkerErrEvent& e);
    void Run(const GameMarkerMoveEvent& e);
    void Run(const GameWaitPointEvent& e);
    void Run(const GameTurnFinishEvent& e);
    void Run(const GamePlayerGiveUpEvent& e);
    void Run(const GamePlayerFinishEvent& e);
    void Run(const GameOverEvent& e);
    // Sends CS_GAME_TURN_NEXT for the turn seat; sending it releases the queue.
    void SetTurnFinish(const Player& seat);
    void ApplyRejoin();

    // The server sends no word for a turn that passed unplayed or a seat that plays again: the
    // notices are read from the order of its messages.
    struct TurnTrack {
        int seat = -1;          // the seat whose turn is running
        int sixes = 0;          // sixes rolled in that turn
        bool rolled = false;    // a die result came since the last offer or finish
        bool offered = false;   // that roll was offered or moved
        int lastFinished = -1;  // the seat whose turn finished last
    };
    TurnTrack m_turn;
    // The tokens last offered to the user's seat: a refused choice offers them again.
    std::vector<MARKER_INFO> m_myOffer;
    // An event ran outside the frame's queue run (a move ended): the queue waits for the next frame.
    bool m_ranThisFrame = false;

    bool m_registered = false;
};
