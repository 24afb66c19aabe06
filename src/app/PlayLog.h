#pragma once
// Development: one line on stdout each time what a person could act on or check changes (the
// scene and its open popups, the user's die or tokens to tap with their place in design units, a
// chat balloon, a capture, the user's coins, the final ranking), so a script driving the window
// knows where and when to click and what came of it.
//
//     screen Scene_Lobby UIPopup_DailyBonus
//     turn roll 612 905
//     turn choose 301 455 330 455
//     turn other 2
//     chatbutton 95 1010
//     capture 2 1
//     coins 5950
//     ranking 0=2 1=1
#include <map>
#include <string>

#include "engine/IIngameObserver.h"
#include "runtime/Component.h"

class PlayLog : public rt::Component, public IIngameObserver {
public:
    // The line as printed, or empty when nothing changed since the last one of that kind.
    static std::string ScreenLine(rt::Runtime& runtime);
    static std::string TurnLine();
    // Where the user's own chat button is, while it shows.
    static std::string ChatButtonLine();
    // "emotionbutton X Y": the emoticon button of another seat's panel; "emotionkey X Y": the
    // first emoticon of the open picker.
    static std::string EmotionLine();
    // Board list index = the server's rank, seat by seat, as dorvani-bot prints it.
    static std::string RankingLine();

    // A move that sent tokens home: the mover's board list index and how many went.
    void OnMarkerMoved(const MarkerMoveRecord& move) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Print(std::string& last, const std::string& line);

    std::string m_screen, m_turn, m_chatButton, m_emotion, m_ranking, m_coins;
    bool m_flying = false;
    std::map<int, bool> m_balloons;  // sender uid -> shown
};
