#include "shell/Singleton.h"

#include <algorithm>

std::vector<void (*)()>& SingletonRegistry::Deleters() {
    static std::vector<void (*)()> deleters;
    return deleters;
}

void SingletonRegistry::Register(void (*deleter)()) {
    auto& deleters = Deleters();
    if (std::find(deleters.begin(), deleters.end(), deleter) == deleters.end()) deleters.push_back(deleter);
}

void SingletonRegistry::DeleteAll() {
    // Take the list first: a destructor may touch (and so re-create) another singleton.
    auto deleters = std::move(Deleters());
    Deleters().clear();
    for (auto it = deleters.rbegin(); it != deleters.rend(); ++it) (*it)();
}
