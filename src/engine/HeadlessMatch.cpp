/*
 * Plays a match to its end in a plain loop and turns observer calls into text lines. Play checks
 * the options, builds a runtime with its own services, hands the seats to IngameManager, loads the
 * scene and steps frames until EventLog has seen OnMatchOver or the frame limit is reached. The
 * ranking is then read from PlayerController while the runtime is still alive.
 */
#include "engine/HeadlessMatch.h"

#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/CellCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/MatchScenes.h"
#include "engine/PlayerController.h"
#include "runtime/Runtime.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/ServiceFactory.h"
#include "runtime/services/StdRandom.h"
#include "shell/TableLoaderManager.h"

namespace {

constexpr float FrameTime = 1.f / 60.f;

// A missing cell is written as 0:0, so the line keeps its shape.
std::string CellText(const CellCom* cell) {
    if (!cell) return "0:0";
    return std::to_string(cell->OwnArea()) + ":" + std::to_string(cell->CellIndex());
}

// Writes the match as it happens and notices its end.
class EventLog : public IIngameObserver {
public:
    // Only a reference is kept, so the stream must outlive the log.
    explicit EventLog(std::ostream& out) : m_out(out) {}

    bool Over() const { return m_over; }

    void OnTurnStarted(Player& player) override { m_out << "turn seat=" << player.listIndex << '\n'; }
    void OnDiceRolled(Player& player, int value) override {
        m_out << "roll seat=" << player.listIndex << " die=" << value << '\n';
    }
    void OnMarkerMoved(const MarkerMoveRecord& move) override {
        const Player* owner = move.marker->OwnPlayer();
        // A token without an owner is written as seat -1 instead of being dereferenced.
        m_out << "move seat=" << (owner ? owner->listIndex : -1) << " token=" << move.marker->MarkerIndex()
              << " from=" << CellText(move.from) << " to=" << CellText(move.to);
        // One move can send several tokens home; each adds its own capture field to the same line.
        for (const MarkerCom* c : move.captured) {
            const Player* victim = c->OwnPlayer();
            m_out << " capture=" << (victim ? victim->listIndex : -1) << ":" << c->MarkerIndex();
        }
        if (move.goal) m_out << " goal";
        m_out << '\n';
    }
    // Only sets a flag; the loop in Play sees it after the current step has finished, so lines
    // from the rest of that step are still written.
    void OnMatchOver() override { m_over = true; }

private:
    std::ostream& m_out;
    bool m_over = false;
};

// Fills why only when it returns false. The computer match is tested first, so three seats fail
// there but pass as a Local match.
bool Playable(const HeadlessMatchOptions& o, std::string& why) {
    using IngameVariables::GameType;
    if (o.gameType != GameType::Local && o.gameType != GameType::AI) {
        why = "only Local and AI matches can be played without a server";
        return false;
    }
    if (o.gameType == GameType::AI && o.seats != 2 && o.seats != 4) {
        why = "a match against the computer has 2 or 4 seats";
        return false;
    }
    if (o.seats < 2 || o.seats > 6) {
        why = "a match has 2 to 6 seats";
        return false;
    }
    return true;
}

}  // namespace

int HeadlessMatch::Play(const HeadlessMatchOptions& options, HeadlessMatchStats* stats) {
    std::string why;
    if (!Playable(options, why)) {
        std::cerr << "dorvani: " << why << '\n';
        return 2;
    }
    std::ostream& out = options.out ? *options.out : std::cout;
    // A seed drawn here is not written out, so a match that must be repeated needs one passed in.
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();

    // The match controller and the seat list are shared objects of this match's own runtime.
    int result = 1;
    {
        rt::Services services = rt::MakeTestServices();
        // Files and random numbers replace the test versions before the services are moved into
        // the runtime.
        services.resources = std::make_unique<rt::FileResources>();
        services.random = std::make_unique<rt::StdRandom>(seed);
        rt::Runtime runtime(std::move(services));
        if (rt::GameObject* tables = TableLoaderManager::CreateTablesObject(runtime))
            if (auto* loader = tables->GetComponent<TableLoaderManager>()) loader->LoadAllTables();
        RegisterMatchScenes(runtime);

        EventLog log(out);
        IngameManager& im = IngameManager::Get();
        im.SetRoomInfo(options.gameType, options.seats);
        // The user is id 0; people sharing the device are 0, 1, ...; computers 1 to 3.
        im.SetMyUserId(0);
        std::vector<Player> seats;
        if (options.gameType == IngameVariables::GameType::Local) {
            for (int id = 0; id < options.seats; ++id) seats.emplace_back(id);
        } else {
            // Only the user's seat is listed for a match against the computer.
            seats.emplace_back(0);
        }
        // Room, user, seats, automatic play and observer are all set before LoadScene, so the
        // scene starts with them in place and the log misses no early event.
        im.SetPlayers(std::move(seats));
        im.SetAutoPlayAllSeats(true);
        im.AddObserver(&log);
        runtime.LoadScene(IngameManager::SceneNameForSeats(options.seats));

        // The limit counts frames, not real time: six simulated hours at 1/60 s are about
        // 1,296,000 steps.
        const auto maxFrames = static_cast<std::uint64_t>(options.maxSimulatedSeconds / FrameTime);
        while (!log.Over() && runtime.FrameCount() < maxFrames) runtime.Step(FrameTime);
        // Filled for a finished match and for one that ran out of time; refused options return
        // earlier and leave stats untouched.
        if (stats) {
            stats->frames = runtime.FrameCount();
            stats->simulatedSeconds = runtime.TimeExact();
        }
        if (log.Over()) {
            out << "ranking";
            // Seats that were not played are left out of the ranking line.
            for (const auto& p : PlayerController::Get().playerList)
                if (p->isPlayed()) out << ' ' << p->listIndex << '=' << p->rank;
            out << '\n';
            result = 0;
        } else {
            std::cerr << "dorvani: the match did not end within " << options.maxSimulatedSeconds << " s\n";
        }
        // The log is destroyed before the runtime, as it was declared later, so its pointer is
        // taken back while the manager may still exist.
        if (IngameManager::Exists()) IngameManager::Get().RemoveObserver(&log);
    }
    return result;
}
