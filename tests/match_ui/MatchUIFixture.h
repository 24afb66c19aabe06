/*
 * Gives match UI tests a running game that they drive by object paths and inspect afterwards. The
 * constructor builds the runtime, installs the recording server and creates the match objects; a
 * test then starts a match or loads the lobby, clicks, steps frames and reads labels, visibility
 * or the log of sent messages. The helpers that change scenes also step a few frames, so the new
 * scene can be read when they return. The log and the clock belong to the fixture, so a test can
 * switch the connection on or compare times directly.
 */
#pragma once
// A fresh runtime with in-memory services, the packaged tables and texts, the match scenes with
// their screen, and a lobby stand-in holding the set-up popups; the server is a recording double.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "engine/SaveManager.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchServer.h"
#include "match_ui/MatchSetupPopups.h"
#include "match_ui/OfflineMatch.h"
#include "match_ui/RoomManager.h"
#include "match_ui/UIPopup_ExitGameAD.h"
#include "runtime/InputField.h"
#include "runtime/Runtime.h"
#include "runtime/Test.h"
#include "runtime/services/FakeDevice.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/SequenceRandom.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/IBaseScene.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

class FakeMatchServer : public MatchServer {
public:
    // Lives in the fixture and not in the server object, because that object is handed over to
    // MatchServer::Set while the tests still need to read what was sent and set the connection
    // flag.
    struct Log {
        bool connected = false;
        std::vector<std::string> sent;
    };
    explicit FakeMatchServer(Log& log) : m_log(log) {}
    bool Connected() const override { return m_log.connected; }
    void PlayComEnd(std::uint8_t count, std::uint8_t rank) override {
        // std::to_string takes the uint8_t values as int, so a count of 4 and a rank of 1 become
        // "PLAY_COM_END 4 1" and not raw characters.
        m_log.sent.push_back("PLAY_COM_END " + std::to_string(count) + " " + std::to_string(rank));
    }
    void DiceAutoRoll(std::uint8_t on) override {
        m_log.sent.push_back("DICE_AUTO_ROLL " + std::to_string(on));
    }
    void DiceRoll(std::uint8_t gauge) override { m_log.sent.push_back("DICE_ROLL " + std::to_string(gauge)); }
    void RoomExit() override { m_log.sent.push_back("ROOM_EXIT"); }
    void BuddyRequest(int uid) override { m_log.sent.push_back("BUDDY " + std::to_string(uid)); }

private:
    Log& m_log;
};

class LobbyStandIn : public IBaseScene {
public:
    SCENE_TYPE GetSceneType() override { return SCENE_TYPE::Scene_Lobby; }
};

class MatchUIFixture : public testing::Test {
public:
    static constexpr float Dt = rt::Test::Dt;

    explicit MatchUIFixture(bool withLobby = true) {
        rt::Services services = rt::MakeTestServices(&doubles);
        services.resources = std::make_unique<rt::FileResources>();
        runtime = std::make_unique<rt::Runtime>(std::move(services));
        MatchServer::Set(std::make_unique<FakeMatchServer>(server));
        OfflineMatch::CreateMatchObjects(*runtime);
        if (withLobby) RegisterLobby();
        // A read returns the current value and then moves it on by one second, so the time last
        // handed out is clock - 1.
        SaveManager::Get().SetClock([this] { return clock++; });
    }
    void RegisterLobby() {
        runtime->RegisterScene("Scene_Lobby", [](rt::Runtime& rt) {
            rt::GameObject* scene = rt.CreateObject("Scene_Lobby");
            scene->SetTag("Scene");
            scene->AddComponent<LobbyStandIn>();
            PopupLayer layer = PopupLayer::Create(rt);
            MatchSetupPopups::Create(layer);
            UIPopup_ExitGameAD::Create(layer);
        });
    }
    // Members are destroyed in reverse order of declaration, which would leave the runtime until
    // after the doubles, the log and the clock; the reset ends it while they still exist.
    ~MatchUIFixture() override { runtime.reset(); }

    void Step(int frames = 1) { rt::Test::StepFrames(*runtime, frames); }
    void GoToLobby() {
        runtime->LoadScene("Scene_Lobby");
        Step(2);
    }
    void StartLocal(int seats) {
        std::vector<USER_INFO_RECORD> players;
        for (int k = 0; k < seats; ++k) {
            USER_INFO_RECORD r;
            r.iUid = k;
            r.szNickname = "P" + std::to_string(k + 1);
            players.push_back(r);
        }
        OfflineMatch::StartLocal(players);
        Step(3);
    }
    void StartAI(int seats) {
        USER_INFO_RECORD me;
        me.iUid = 0;
        me.szNickname = "Me";
        OfflineMatch::StartAI(seats, me);
        Step(3);
    }
    bool Click(const std::string& path) { return rt::Test::Click(*runtime, path); }
    bool Shown(const std::string& path) { return rt::Test::IsShown(*runtime, path); }
    std::string Label(const std::string& path) { return rt::Test::LabelText(*runtime, path); }
    IngameUIHandler& Screen() { return *IngameUIHandler::Get(); }
    Player& Seat(int position) { return *PlayerController::Get().playerList[std::size_t(position)]; }
    std::string Panel(int k) { return "LocalPlayers/Player_" + std::to_string(k) + "/Panel"; }

    std::unique_ptr<rt::Runtime> runtime;
    rt::TestServiceDoubles doubles;
    FakeMatchServer::Log server;
    std::time_t clock = 1700000000;
};
