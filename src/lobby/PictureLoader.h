#pragma once
// Downloads the pictures of player slots and shows each on its texture when it arrives. On the
// long-lived object tagged "Manager", so a download outlives the slot that asked for it; a slot
// gone by then is simply not drawn on. A failed download leaves the slot as it was.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/WeakRef.h"

namespace rt {
class HttpTransfer;
class Texture;
}  // namespace rt

class PictureLoader : public rt::Component {
public:
    static PictureLoader* Get();

    void Load(const std::string& url, rt::WeakRef<rt::Texture> target);
    std::size_t Pending() const { return m_loads.size(); }

protected:
    void Update() override;

private:
    struct Loading {
        std::shared_ptr<rt::HttpTransfer> transfer;
        rt::WeakRef<rt::Texture> target;
    };
    std::vector<Loading> m_loads;
};
