#pragma once
// A fresh runtime with in-memory services, the packaged tables and the match scenes, and helpers
// to set up a match, place tokens and step frames at 1/60 s.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/MatchScenes.h"
#include "engine/PlayerController.h"
#include "engine/SaveManager.h"
#include "runtime/Runtime.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/MemoryPreferences.h"
#include "runtime/services/SequenceRandom.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/TableLoaderManager.h"

inline constexpr float Dt = 1.f / 60.f;

// Records what the match tells its observers and asks of its presenters.
class RecordingObserver : public IIngameObserver, public IIngamePresenter {
public:
    std::vector<std::string> events;
    bool over = false;
    void OnTurnStarted(Player& p) override { events.push_back("turn " + std::to_string(p.listIndex)); }
    void OnDiceRolled(Player& p, int v) override {
        events.push_back("roll " + std::to_string(p.listIndex) + " " + std::to_string(v));
    }
    void OnMarkerMoved(const MarkerMoveRecord& m) override {
        std::string s = "move " + std::to_string(m.marker->OwnPlayer()->listIndex) + "." +
                        std::to_string(m.marker->MarkerIndex()) + " " + std::to_string(m.to->OwnArea()) +
                        ":" + std::to_string(m.to->CellIndex());
        for (auto* c : m.captured)
            s += " x" + std::to_string(c->OwnPlayer()->listIndex) + "." + std::to_string(c->MarkerIndex());
        if (m.goal) s += " goal";
        events.push_back(s);
    }
    void OnMatchOver() override { ++matchOverCount; }
    void PlayEffectSound(EFFECTSOUND_TYPE s) override { sounds.push_back(s); }
    void ShowResultPopup() override { over = true; }
    void SendAIResultToServer() override {
        over = true;
        aiResultSent = true;
    }
    std::vector<EFFECTSOUND_TYPE> sounds;
    bool aiResultSent = false;
    int matchOverCount = 0;
};

class MatchFixture : public testing::Test {
public:
    MatchFixture() { MakeRuntime(); }
    ~MatchFixture() override {
        Unlisten();
        runtime.reset();
    }

    void MakeRuntime() {
        Unlisten();
        runtime.reset();
        rt::Services services = rt::MakeTestServices(&doubles);
        if (!keptPreferences.empty()) {
            for (const auto& [k, v] : keptPreferences) services.preferences->SetString(k, v);
        }
        services.resources = std::make_unique<rt::FileResources>();
        runtime = std::make_unique<rt::Runtime>(std::move(services));
        TableLoaderManager::CreateTablesObject(*runtime)->GetComponent<TableLoaderManager>()->LoadAllTables();
        RegisterMatchScenes(*runtime);
    }

    // Keeps the plain store across a new runtime (an application restart).
    void Restart() {
        keptPreferences.clear();
        for (const auto& [k, v] : doubles.preferences->Values()) keptPreferences.emplace_back(k, v);
        MakeRuntime();
    }

    // Sets up and starts a match; the first turn has started when it returns.
    void StartMatch(IngameVariables::GameType type, int seats, std::vector<Player> players, int color = 0) {
        IngameManager& im = IngameManager::Get();
        im.SetRoomInfo(type, seats);
        im.SetMyUserId(myUserId);
        im.SetPlayerColor(color);
        im.SetPlayers(std::move(players));
        Listen();
        runtime->LoadScene(IngameManager::SceneNameForSeats(seats));
        Step(2);
    }
    void StartLocal(int seats, int color = 0) {
        std::vector<Player> players;
        for (int id = 0; id < seats; ++id) players.emplace_back(id);
        StartMatch(IngameVariables::GameType::Local, seats, std::move(players), color);
    }
    bool ContinueSave(const std::string& key) {
        IngameManager& im = IngameManager::Get();
        im.SetMyUserId(myUserId);
        Listen();
        if (!im.LoadGame(key)) return false;
        Step(2);
        return true;
    }

    void Listen() {
        IngameManager::Get().AddObserver(&observer);
        IngameManager::Get().AddPresenter(&observer);
    }
    void Unlisten() {
        if (!IngameManager::Exists()) return;
        IngameManager::Get().RemoveObserver(&observer);
        IngameManager::Get().RemovePresenter(&observer);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(Dt);
    }
    // Steps until the predicate holds; false after the limit.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runtime->Step(Dt);
        }
        return done();
    }

    IngameManager& Im() { return IngameManager::Get(); }
    PlayerController& Seats() { return PlayerController::Get(); }
    BoardManager& Board() { return *BoardManager::Instance(); }
    DiceCom& Dice() { return *Im().diceCom; }
    Player& Seat(int position) { return *Seats().playerList[static_cast<std::size_t>(position)]; }
    MarkerCom& Token(int position, int number) {
        return *Seat(position).markerList[static_cast<std::size_t>(number - 1)];
    }
    CellCom* Cell(int area, int index, const MarkerCom* m = nullptr) {
        return Board().GetCell(area, index, m);
    }
    void Place(int position, int number, int area, int index) {
        MarkerCom& m = Token(position, number);
        m.SetOnCell(Cell(area, index, &m));
    }
    // Scripts the next die values; the random double hands out ints for uniform rolls and
    // floats for the biased roll of a seat with every token at home.
    void ScriptDice(std::vector<int> values, std::vector<float> floats = {0.99f}) {
        doubles.random->SetInts(std::move(values));
        doubles.random->SetFloats(std::move(floats));
    }
    // Taps the die for the turn seat and waits until the roll has been shown.
    void RollAndShow() {
        Dice().RollDice(false);
        StepUntil([&] { return !Dice().RollAniPlaying(); });
    }
    // Waits until no token moves and the turn seat may roll again.
    bool Settle() {
        return StepUntil([&] {
            if (!Im().TurnPlayer()) return true;
            for (auto& p : Seats().playerList)
                if (p->HasMovingMarker()) return false;
            return !Dice().RollAniPlaying() &&
                   Im().TurnPlayer()->State() != IngameVariables::PlayerState::Moving;
        });
    }

    std::unique_ptr<rt::Runtime> runtime;
    rt::TestServiceDoubles doubles;
    RecordingObserver observer;
    int myUserId = 0;
    std::vector<std::pair<std::string, std::string>> keptPreferences;
};
