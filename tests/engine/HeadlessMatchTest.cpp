#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/HeadlessMatch.h"

namespace {

using IngameVariables::GameType;

struct Played {
    int result = -1;
    std::string log;
    std::map<int, int> ranking;  // listIndex -> rank
    std::vector<std::string> lines;
};

Played Play(int seats, GameType type, std::uint64_t seed) {
    std::ostringstream out;
    HeadlessMatchOptions o;
    o.seats = seats;
    o.gameType = type;
    o.seed = seed;
    o.out = &out;
    Played p;
    p.result = HeadlessMatch::Play(o);
    p.log = out.str();
    std::istringstream in(p.log);
    for (std::string line; std::getline(in, line);) p.lines.push_back(line);
    if (!p.lines.empty() && p.lines.back().rfind("ranking", 0) == 0) {
        std::istringstream r(p.lines.back().substr(7));
        for (std::string item; r >> item;) {
            const auto eq = item.find('=');
            p.ranking[std::stoi(item.substr(0, eq))] = std::stoi(item.substr(eq + 1));
        }
    }
    return p;
}

TEST(HeadlessMatchRunner, SmokeFourSeats) {
    const Played p = Play(4, GameType::Local, 1);
    EXPECT_EQ(p.result, 0);
    ASSERT_FALSE(p.lines.empty());
    std::cout << p.lines.size() << " lines, last: " << p.lines.back() << "\n";
    for (std::size_t i = 0; i < 12 && i < p.lines.size(); ++i) std::cout << p.lines[i] << "\n";
}

}  // namespace
