#pragma once
// The platform services one Runtime uses. Each has a real implementation and a test double;
// a headless runtime has no renderer.
#include <memory>

#include "runtime/IAudio.h"
#include "runtime/IClipboard.h"
#include "runtime/IDevice.h"
#include "runtime/IHttpClient.h"
#include "runtime/IPreferences.h"
#include "runtime/IRandom.h"
#include "runtime/IRenderer.h"
#include "runtime/IResources.h"
#include "runtime/IScreen.h"

namespace rt {

struct Services {
    std::unique_ptr<IPreferences> preferences;        // plain store: saved games
    std::unique_ptr<IPreferences> securePreferences;  // encrypted store: ids, login type, options
    std::unique_ptr<IHttpClient> http;
    std::unique_ptr<IResources> resources;
    std::unique_ptr<IRandom> random;
    std::unique_ptr<IDevice> device;
    std::unique_ptr<IAudio> audio;
    std::unique_ptr<IRenderer> renderer;    // none headless
    std::unique_ptr<IScreen> screen;        // none headless: the design size is assumed
    std::unique_ptr<IClipboard> clipboard;  // the window puts the system's in; none headless
};

}  // namespace rt
