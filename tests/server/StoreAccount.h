#pragma once
// A new account made straight in a store, for tests that work below the sessions.
#include <algorithm>
#include <string>

#include "server/AccountStore.h"

namespace servertest {

// The nickname also stands for the login and, cut to size, for the identity hash.
inline std::int32_t MakeStoreAccount(server::AccountStore& store, const std::string& nick, std::int32_t coins,
                                     std::int32_t crystals) {
    server::Account a;
    a.nickname = nick;
    a.nationCode = "KR";
    a.coins = coins;
    a.crystals = crystals;
    server::IdentityHash id{};
    std::copy(nick.begin(), nick.begin() + std::min<std::size_t>(nick.size(), id.size()), id.begin());
    return store.CreateAccount(a, nick, id).uid;
}

}  // namespace servertest
