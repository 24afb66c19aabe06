#pragma once
// Draws the runtime's draw list with SDL2: sprites as code-made art cached as textures, text in
// DejaVu Sans through SDL_ttf (with a Hangul font for what DejaVu lacks), downloaded pictures as streaming
// textures, clipping for scroll views, and the navy background with its vignette. Design units are scaled to
// fit the output and letterboxed (DesignViewport). Works on any SDL_Renderer, including the software one on a
// plain surface, so tests and benchmarks need no window.
//
// The frame is kept in a texture of its own. Each Draw compares the list with the last one and
// paints again only the regions where a command came, went or changed (its old and new bounds),
// then copies the frame out; an unchanged list paints nothing (Changed() is false, and the
// window need not present).
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "render/DesignViewport.h"
#include "render/FontChain.h"
#include "render/FontFiles.h"
#include "render/Palette.h"
#include "render/SpriteName.h"
#include "runtime/IRenderer.h"

namespace rt::render {

struct RenderSettings {
    std::string fontPath = FontFiles::Main();
    // Fonts for the characters the main one has no glyph for (Korean texts, Hangul nicknames),
    // asked in this order; a missing file is left out.
    std::vector<std::string> fallbackFontPaths = FontFiles::Fallbacks();
    Palette palette = Palette::Default();
    // The seat colours by colour set once the colour table is loaded (empty until then); asked
    // about twice a second, so the board and tokens follow the table without the renderer
    // knowing the game's tables.
    std::function<std::vector<SeatColors>()> seatColours;
};

class SdlRenderer : public IRenderer {
public:
    // Does not own `renderer`; it must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, RenderSettings settings = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Draw(const std::vector<DrawCommand>& commands) override;
    float TextWidth(const std::string& text, int fontSize) override;
    // The last Draw changed the output.
    bool Changed() const { return m_changed; }
    // Where the last Draw changed the output, in output pixels (the whole output after a full
    // copy). Only meaningful where the output keeps its pixels between presents (KeepsOutput).
    const std::vector<SDL_Rect>& Damage() const { return m_damage; }
    // The output holds its pixels from frame to frame (SDL's software renderer), so a present may
    // send only the damage.
    bool KeepsOutput() const { return m_outputKeeps; }
    // The next Draw paints everything (the window was uncovered, the output lost).
    void Invalidate() {
        m_frameValid = false;
        m_outputFresh = false;
    }

    // The seat colours of the board and tokens; cached drawings that use them are redrawn.
    void SetPalette(const Palette& palette);
    const Palette& GetPalette() const { return m_settings.palette; }
    // The mapping used by the last Draw (input maps pointer positions back with it).
    const DesignViewport& Viewport() const { return m_viewport; }
    bool HasFont() const { return !m_fontFailed; }

    // The current output as a PNG file; false (and a log line) when it cannot be written.
    bool SaveScreenshot(const std::string& path) const;

    std::size_t CachedTextures() const { return m_sprites.size() + m_texts.size() + m_pictures.size(); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        float shadowRadius = -1;
        std::uint64_t lastUsed = 0;
        std::uint64_t checksum = 0;
        std::vector<std::uint32_t> pixels;  // the untinted drawing, for baking tints
    };
    using SpriteKey = std::tuple<std::string, int, int>;
    using TextKey = std::tuple<std::string, int, int, int>;  // text, pixel size, wrap width, align

    void FollowSeatColours();
    // Window pixels a command may touch (shadows, rotation and text overflow included).
    SDL_Rect Bounds(const DrawCommand& c);
    // Output pixels a sprite surely covers, and the clear middle of an outline sprite (empty
    // boxes for others): changes beneath the one and inside the other need no painting there.
    SDL_Rect OpaqueInside(const DrawCommand& c) const;
    const SpriteRef& RefOf(const std::string& name) const;
    bool HasShadow(const std::string& name) const;
    SDL_Rect HollowInside(const DrawCommand& c) const;
    // The cached texture of a text and where it goes, or null.
    CachedTexture* TextTexture(const DrawCommand& c, SDL_Rect& placed);
    void Paint(const std::vector<DrawCommand>& commands, const SDL_Rect& region);
    bool EnsureFrameTexture();
    void DrawBackground();
    void DrawSprite(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void DrawPicture(const DrawCommand& c);
    void PushClip(const Rect& design);
    void PopClip();
    void ApplyClip();
    // The texture of a drawing at a pixel size, painted by `paint` when it has to be made. A new
    // size is first drawn with the nearest existing one (or, without useNearest, not at all)
    // until it has been asked for on a few frames in a row.
    CachedTexture* Lookup(const std::string& key, int w, int h, const std::function<CachedTexture()>& paint,
                          bool useNearest = true);
    void Blit(CachedTexture& base, const std::string& key, const SDL_Rect& dst, Color tint, float rotation);
    CachedTexture PaintSprite(const std::string& name, int w, int h);
    SDL_Texture* Upload(const std::vector<std::uint32_t>& argb, int w, int h);
    void Evict();

    SDL_Renderer* m_renderer;
    RenderSettings m_settings;
    DesignViewport m_viewport;
    int m_outputW = 0, m_outputH = 0;
    std::uint64_t m_frame = 0;
    std::uint32_t m_paletteVersion = 0;
    bool m_fontFailed = false;
    bool m_ttfStarted = false;
    std::unique_ptr<FontChain> m_fonts;
    std::map<SpriteKey, CachedTexture> m_sprites;
    std::map<SpriteKey, std::pair<std::uint64_t, std::uint64_t>> m_pending;  // frames asked, the last one
    std::map<TextKey, CachedTexture> m_texts;
    std::map<const void*, CachedTexture> m_pictures;
    CachedTexture m_background;
    std::vector<SDL_Rect> m_clips;
    SDL_Texture* m_frameTexture = nullptr;  // the whole output, painted region by region
    bool m_frameValid = false;
    bool m_changed = false;
    SDL_Rect m_region{};  // the region being painted; every clip lies inside it
    std::vector<DrawCommand> m_last;
    std::vector<std::uint64_t> m_lastSums;  // picture checksums of m_last
    std::vector<SDL_Rect> m_lastBounds;
    std::vector<SDL_Rect> m_damage;       // of the output, by the last Draw
    std::vector<SDL_Rect> m_provisional;  // drawn with a stand-in size: painted again next frame
    bool m_usedStandIn = false;
    bool m_outputKeeps = false;          // the output holds its pixels from frame to frame (software)
    bool m_outputFresh = false;          // the output shows the kept frame up to this frame's changes
    std::set<std::string> m_plainNames;  // logged once each
    mutable std::unordered_map<std::string, SpriteRef> m_refs;  // parsed sprite names
};

}  // namespace rt::render
