#pragma once
// The clipboard test double: the text stays in this object, and every text set is kept in order.
#include <string>
#include <vector>

#include "runtime/IClipboard.h"

namespace rt {

class MemoryClipboard : public IClipboard {
public:
    bool SetText(const std::string& text) override {
        m_history.push_back(text);
        return true;
    }
    std::string GetText() const override { return m_history.empty() ? std::string() : m_history.back(); }
    const std::vector<std::string>& History() const { return m_history; }

private:
    std::vector<std::string> m_history;
};

}  // namespace rt
