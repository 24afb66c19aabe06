/*
 * Keeps the started downloads in a list that Update polls; a finished one is drawn on its texture
 * if that still exists, and leaves the list either way.
 */
#include "lobby/PictureLoader.h"

#include "runtime/IHttpClient.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "runtime/Texture.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"

PictureLoader* PictureLoader::Get() {
    return rt::TaggedComponent<PictureLoader>(SW_TAG::MANAGER);
}

void PictureLoader::Load(const std::string& url, rt::WeakRef<rt::Texture> target) {
    // rfind from position 0 tests the prefix alone; an empty address is dropped here too.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    rt::IHttpClient* http = GetRuntime().Http();
    if (!http) return;
    if (auto transfer = http->Get(url)) m_loads.push_back({std::move(transfer), std::move(target)});
}

void PictureLoader::Update() {
    std::erase_if(m_loads, [](Loading& load) {
        if (!load.transfer->IsDone()) return false;
        rt::Picture picture = load.transfer->Response().Ok() ? load.transfer->DecodePicture() : rt::Picture{};
        // A failed response and undecodable data both end here, as a picture without a size.
        if (picture.width <= 0 || picture.height <= 0) {
            DebugUtil::Warning("picture download failed : {0}", load.transfer->Response().error);
            return true;
        }
        if (rt::Texture* texture = load.target.Get()) {
            texture->SetPicture(std::move(picture));
            // The slot keeps its photo object inactive until there is a picture to show.
            Util::SetActiveObject(&texture->GetGameObject(), true);
        }
        return true;
    });
}
