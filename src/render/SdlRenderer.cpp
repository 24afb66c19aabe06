#include "render/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "base/Log.h"
#include "render/SpriteArt.h"
#include "render/SpriteName.h"

namespace rt::render {

namespace {

// Below this many sprites, texts and pictures together, Evict does nothing.
constexpr std::size_t CacheSoftLimit = 400;
// A texture unused for more frames than this may be dropped once the limit is reached.
constexpr std::uint64_t KeepFrames = 120;
// In design units, scaled to the window where used. Bounds and DrawSprite both rely on these two
// values and must agree on them.
constexpr float ShadowMarginUnits = 12.f;
constexpr float ShadowDropUnits = 5.f;

// A drawing asked for at a new size keeps using its nearest existing size until the new size has
// been asked for on this many frames lately, so a zoom or a growing token does not paint a new
// texture every frame; once the size settles, or a pulse has come back to it, it is painted exactly.
constexpr std::uint64_t SettleFrames = 3;

// Whole pixels, so the software renderer copies textures 1:1 instead of stretching them.
SDL_Rect Snap(const Rect& r) {
    // The edges are rounded, not the width, so neighbours that share an edge still meet: x 10.4
    // with width 10.4 covers 10 to 21, and the next one, from 20.8, starts at 21. A very thin
    // rectangle still gets one pixel.
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    const int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

std::uint8_t Channel(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Pictures are replaced in place when a download completes, so a cheap checksum tells old from new.
std::uint64_t PictureSum(const Picture* p) {
    if (!p) return 0;
    std::uint64_t sum = std::uint64_t(p->width) * 1000003u + std::uint64_t(p->height);
    // About a thousand bytes are sampled however large the picture is: 256 x 256 has 196608 bytes,
    // a stride of 197 and 999 samples. Small pictures are read in full, and the lower bound of 1
    // keeps the loop moving.
    const std::size_t stride = std::max<std::size_t>(1, p->rgb.size() / 997);
    for (std::size_t i = 0; i < p->rgb.size(); i += stride) sum = sum * 131 + p->rgb[i];
    return sum;
}

bool Same(const DrawCommand& a, const DrawCommand& b) {
    // Pictures are compared by pointer only; Draw compares their checksums separately to notice
    // new contents.
    return a.kind == b.kind && a.rect == b.rect && a.rotation == b.rotation && a.tint == b.tint &&
           a.fontSize == b.fontSize && a.align == b.align && a.wrap == b.wrap && a.picture == b.picture &&
           a.name == b.name;
}

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    // An empty box adds nothing, so a loop can start from {} without pulling the result towards
    // the origin.
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    SDL_Rect u{};
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// `r` less its overlap with `hole`, as up to four strips appended to `out`.
void AddLess(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect in{};
    if (Empty(r)) return;
    if (!SDL_IntersectRect(&r, &hole, &in)) {
        out.push_back(r);
        return;
    }
    const int top = in.y - r.y, bottom = r.y + r.h - (in.y + in.h);
    const int left = in.x - r.x, right = r.x + r.w - (in.x + in.w);
    if (top > 0) out.push_back({r.x, r.y, r.w, top});
    if (bottom > 0) out.push_back({r.x, in.y + in.h, r.w, bottom});
    if (left > 0) out.push_back({r.x, in.y, left, in.h});
    if (right > 0) out.push_back({in.x + in.w, in.y, right, in.h});
}

// The box inside a rectangle inset by `by` pixels on each side (empty when nothing is left).
SDL_Rect Inset(const SDL_Rect& r, int by) {
    return {r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by)};
}

// The box round a rectangle turned about a point.
SDL_Rect Turned(const SDL_Rect& r, float degrees, float px, float py) {
    // An unturned box is returned exactly, without the spare pixels added below.
    if (degrees == 0.f) return r;
    const float rad = degrees * 3.14159265f / 180.f;
    const float c = std::cos(rad), s = std::sin(rad);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& [cx, cy] :
         {std::pair{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}}) {
        const float dx = float(cx) - px, dy = float(cy) - py;
        const float x = px + dx * c - dy * s, y = py + dx * s + dy * c;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // The spare pixels leave at least one on each side, which covers rounding and the soft edges
    // of a turned texture.
    return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1 - x0)) + 3,
            int(std::ceil(y1 - y0)) + 3};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RenderSettings settings)
    : m_renderer(renderer), m_settings(std::move(settings)), m_paletteVersion(m_settings.palette.Version()) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        base::Logger(base::Channels::RENDER)->error("Font library failed to start: {}", TTF_GetError());
        m_fontFailed = true;
    } else {
        m_ttfStarted = true;
        std::vector<std::string> paths{m_settings.fontPath};
        paths.insert(paths.end(), m_settings.fallbackFontPaths.begin(), m_settings.fallbackFontPaths.end());
        m_fonts = std::make_unique<FontChain>(std::move(paths));
        m_fontFailed = !m_fonts->Ok();
    }
    SDL_RendererInfo info{};
    m_outputKeeps = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    const auto drop = [](auto& cache) {
        for (auto& [key, entry] : cache) SDL_DestroyTexture(entry.texture);
        cache.clear();
    };
    drop(m_sprites);
    drop(m_texts);
    drop(m_pictures);
    if (m_background.texture) SDL_DestroyTexture(m_background.texture);
    if (m_frameTexture) SDL_DestroyTexture(m_frameTexture);
    m_fonts.reset();  // closes its fonts while the font library still runs
    if (m_ttfStarted) TTF_Quit();
}

void SdlRenderer::SetPalette(const Palette& palette) {
    m_settings.palette = palette;
    ++m_paletteVersion;
    // Sprites have the palette's colours painted into them, so all are dropped. Texts and pictures
    // take their colour from the tint when drawn and can stay.
    for (auto& [key, entry] : m_sprites) SDL_DestroyTexture(entry.texture);
    m_sprites.clear();
    if (m_background.texture) SDL_DestroyTexture(m_background.texture);
    m_background = {};
    // The commands may be identical to the last frame's, so the comparison alone would not trigger
    // a repaint.
    m_frameValid = false;
}

// The pixels must hold w x h values, row after row without padding. The caller owns the texture it
// gets, or gets null after a failure has been logged.
SDL_Texture* SdlRenderer::Upload(const std::vector<std::uint32_t>& argb, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        base::Logger(base::Channels::RENDER)->error("Texture {}x{} failed: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SdlRenderer::CachedTexture* SdlRenderer::Lookup(const std::string& key, int w, int h,
                                                const std::function<CachedTexture()>& paint,
                                                bool useNearest) {
    auto exact = SpriteKey{key, w, h};
    if (auto it = m_sprites.find(exact); it != m_sprites.end()) {
        it->second.lastUsed = m_frame;
        return &it->second;
    }
    // The nearest size already made, if any.
    CachedTexture* nearest = nullptr;
    int best = 0;
    for (auto it = m_sprites.lower_bound(SpriteKey{key, 0, 0});
         useNearest && it != m_sprites.end() && std::get<0>(it->first) == key; ++it) {
        const int d = std::abs(std::get<1>(it->first) - w) + std::abs(std::get<2>(it->first) - h);
        if (!nearest || d < best) {
            nearest = &it->second;
            best = d;
        }
    }
    if (nearest || !useNearest) {
        // Frames it was asked on lately: a size that settles, or one a pulse keeps coming back to.
        auto& [asks, lastAsked] = m_pending[exact];
        // A tint (no nearest size) must settle in a row: a fade's values never come back.
        if (lastAsked + (useNearest ? KeepFrames : 1) < m_frame) asks = 0;
        if (lastAsked != m_frame) ++asks;
        lastAsked = m_frame;
        if (asks < SettleFrames) {
            if (nearest) nearest->lastUsed = m_frame;
            m_usedStandIn = true;
            return nearest;
        }
        m_pending.erase(exact);
    }
    CachedTexture entry = paint();
    if (!entry.texture) return nearest;
    entry.lastUsed = m_frame;
    return &m_sprites.emplace(std::move(exact), entry).first->second;
}

SdlRenderer::CachedTexture SdlRenderer::PaintSprite(const std::string& name, int w, int h) {
    const SpriteRef ref = SpriteName::Parse(name);
    if (ref.family == SpriteRef::Family::Plain && m_plainNames.insert(name).second)
        base::Logger(base::Channels::RENDER)
            ->debug("Sprite \"{}\" has no drawing of its own: a plain rounded rectangle", name);
    Art art = SpriteArt::Paint(ref, w, h, m_viewport.Scale(), m_settings.palette);
    if (!art.label.empty()) {
        // The label is printed into the drawing itself, at the box's height.
        const int px = std::max(7, int((art.labelBox.y1 - art.labelBox.y0) * 0.86f));
        if (!m_fontFailed) {
            if (SDL_Surface* text = m_fonts->Render(art.label, px)) {
                if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0)) {
                    const int lx = int((art.labelBox.x0 + art.labelBox.x1 - float(rgba->w)) * 0.5f);
                    const int ly = int((art.labelBox.y0 + art.labelBox.y1 - float(rgba->h)) * 0.5f);
                    SDL_LockSurface(rgba);
                    art.canvas.BlendRgba(lx, ly, rgba->w, rgba->h,
                                         static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch,
                                         art.labelColor);
                    SDL_UnlockSurface(rgba);
                    SDL_FreeSurface(rgba);
                }
                SDL_FreeSurface(text);
            }
        }
    }
    CachedTexture entry;
    entry.pixels = art.canvas.Pixels();
    entry.texture = Upload(entry.pixels, art.canvas.Width(), art.canvas.Height());
    entry.width = art.canvas.Width();
    entry.height = art.canvas.Height();
    entry.shadowRadius = art.shadowRadius;
    return entry;
}

void SdlRenderer::FollowSeatColours() {
    // The frame counter starts at 1 in the first Draw, so the colours are asked for on frames 1,
    // 31, 61 and so on.
    if (!m_settings.seatColours || (m_frame % 30) != 1) return;
    const std::vector<SeatColors> sets = m_settings.seatColours();
    Palette next = m_settings.palette;
    bool changed = false;
    // Extra sets beyond the number of seats are ignored; SetSeat would wrap them round onto the
    // first seats.
    for (std::size_t i = 0; i < sets.size() && i < std::size_t(Palette::SeatCount); ++i) {
        const SeatColors& now = next.Seat(int(i));
        if (now.main == sets[i].main && now.light == sets[i].light && now.dark == sets[i].dark) continue;
        next.SetSeat(int(i), sets[i]);
        changed = true;
    }
    // All changes go in with one call, because each SetPalette empties the sprite cache.
    if (changed) SetPalette(next);
}

// Makes sure there is a texture of the output's size to keep the frame in. False means there is
// none, and Draw then paints the whole frame straight to the output each time.
bool SdlRenderer::EnsureFrameTexture() {
    int tw = 0, th = 0;
    if (m_frameTexture) SDL_QueryTexture(m_frameTexture, nullptr, nullptr, &tw, &th);
    if (m_frameTexture && tw == m_outputW && th == m_outputH) return true;
    if (m_frameTexture) SDL_DestroyTexture(m_frameTexture);
    m_frameTexture = nullptr;
    m_frameValid = false;
    if (!SDL_RenderTargetSupported(m_renderer) || m_outputW <= 0 || m_outputH <= 0) return false;
    m_frameTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       m_outputW, m_outputH);
    // Copying the kept frame out must replace what is there, not blend with it.
    if (m_frameTexture) SDL_SetTextureBlendMode(m_frameTexture, SDL_BLENDMODE_NONE);
    return m_frameTexture != nullptr;
}

SDL_Rect SdlRenderer::Bounds(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Sprite: {
            if (c.tint.a <= 0.f || c.rect.w <= 0.f || c.rect.h <= 0.f) return {};
            const SDL_Rect dst = Snap(m_viewport.ToWindow(c.rect));
            // Room for a drop shadow where the shape has one, else for smoothing and stand-ins.
            const bool shadow = HasShadow(c.name);
            const int margin =
                shadow ? std::max(2, int(std::lround(ShadowMarginUnits * m_viewport.Scale()))) + 1 : 2;
            const int drop = shadow ? int(std::lround(ShadowDropUnits * m_viewport.Scale())) : 0;
            const SDL_Rect r{dst.x - margin, dst.y - margin, dst.w + 2 * margin, dst.h + 2 * margin + drop};
            return Turned(r, c.rotation, float(dst.x) + float(dst.w) * 0.5f,
                          float(dst.y) + float(dst.h) * 0.5f);
        }
        case DrawCommand::Kind::Text: {
            SDL_Rect placed{};
            if (!TextTexture(c, placed)) return {};
            const Rect dst = m_viewport.ToWindow(c.rect);
            return Turned({placed.x - 1, placed.y - 1, placed.w + 2, placed.h + 2}, c.rotation,
                          dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f);
        }
        case DrawCommand::Kind::Texture: {
            const SDL_Rect dst = Snap(m_viewport.ToWindow(c.rect));
            const int margin = std::max(2, int(std::lround(ShadowMarginUnits * m_viewport.Scale()))) + 1;
            const SDL_Rect r{dst.x - margin, dst.y - margin, dst.w + 2 * margin, dst.h + 3 * margin};
            return Turned(r, c.rotation, float(dst.x) + float(dst.w) * 0.5f,
                          float(dst.y) + float(dst.h) * 0.5f);
        }
        case DrawCommand::Kind::PushClip: {
            const Rect r = m_viewport.ToWindow(c.rect);
            return {int(std::floor(r.x)) - 1, int(std::floor(r.y)) - 1, int(std::ceil(r.w)) + 3,
                    int(std::ceil(r.h)) + 3};
        }
        case DrawCommand::Kind::PopClip:
            break;
    }
    return {};
}

const SpriteRef& SdlRenderer::RefOf(const std::string& name) const {
    auto it = m_refs.find(name);
    if (it == m_refs.end()) {
        if (m_refs.size() > 4096) m_refs.clear();  // names are few; this only bounds a flood
        it = m_refs.emplace(name, SpriteName::Parse(name)).first;
    }
    return it->second;
}

bool SdlRenderer::HasShadow(const std::string& name) const {
    const SpriteRef& ref = RefOf(name);
    return ref.family == SpriteRef::Family::Shape &&
           (ref.shape == "Panel" || ref.shape == "Card" || ref.shape == "Button");
}

// Where a sprite is surely opaque (a filled shape at full alpha, unturned): what lies beneath it
// there cannot show, so a change beneath needs no painting there.
SDL_Rect SdlRenderer::OpaqueInside(const DrawCommand& c) const {
    if (c.kind != DrawCommand::Kind::Sprite || c.rotation != 0.f || c.tint.a < 1.f) return {};
    const SDL_Rect dst = Snap(m_viewport.ToWindow(c.rect));
    const float ppu = m_viewport.Scale(), side = float(std::min(dst.w, dst.h));
    const SpriteRef& ref = RefOf(c.name);
    if (ref.family != SpriteRef::Family::Shape) return {};
    const std::string& shape = ref.shape;
    float corner = -1;
    if (shape == "Panel" || shape == "Card") corner = std::min(24.f * ppu, side * 0.5f);
    if (shape == "Panel_Inner" || shape == "Block" || shape == "Block_BG")
        corner = std::min(10.f * ppu, side * 0.5f);
    if (shape == "Rect") corner = 0;
    if (corner < 0) return {};
    // A round corner cuts 1 - 1/sqrt(2) of its radius into the box along the diagonal: the box
    // inset by that on every side lies inside, with a pixel to spare for smoothing.
    return Inset(dst, int(std::ceil(corner * 0.2929f)) + 1);
}

// The clear middle of an outline sprite (a ring): a change of the ring leaves it untouched.
SDL_Rect SdlRenderer::HollowInside(const DrawCommand& c) const {
    if (c.kind != DrawCommand::Kind::Sprite || c.rotation != 0.f) return {};
    if (const SpriteRef& ref = RefOf(c.name); ref.family != SpriteRef::Family::Shape || ref.shape != "Ring")
        return {};
    const SDL_Rect dst = Snap(m_viewport.ToWindow(c.rect));
    const float side = float(std::min(dst.w, dst.h));
    const float line = std::max(1.5f, side * 0.12f);
    // The square inside the ring's inner edge, a pixel in for smoothing and stand-in sizes.
    const float half = (side * 0.5f - line) / 1.41421356f - 2.f;
    if (half <= 0) return {};
    const float cx = float(dst.x) + float(dst.w) * 0.5f, cy = float(dst.y) + float(dst.h) * 0.5f;
    const int x0 = int(std::ceil(cx - half)), y0 = int(std::ceil(cy - half));
    const int x1 = int(std::floor(cx + half)), y1 = int(std::floor(cy + half));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderer::Draw(const std::vector<DrawCommand>& commands) {
    ++m_frame;
    FollowSeatColours();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (w != m_outputW || h != m_outputH) {
        // A new window size: every sprite is drawn again at its new pixel size.
        m_outputW = w;
        m_outputH = h;
        m_viewport = DesignViewport(w, h);
        for (auto& [key, entry] : m_sprites) SDL_DestroyTexture(entry.texture);
        m_sprites.clear();
        for (auto& [key, entry] : m_texts) SDL_DestroyTexture(entry.texture);
        m_texts.clear();
        if (m_background.texture) SDL_DestroyTexture(m_background.texture);
        m_background = {};
        m_frameValid = false;
    }
    const bool kept = EnsureFrameTexture();
    if (!kept) m_frameValid = false;

    std::vector<std::uint64_t> sums(commands.size(), 0);
    std::vector<SDL_Rect> bounds(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind == DrawCommand::Kind::Texture) sums[i] = PictureSum(commands[i].picture);
        bounds[i] = Bounds(commands[i]);
    }

    // Where this frame differs from the last one.
    const SDL_Rect whole{0, 0, m_outputW, m_outputH};
    std::vector<SDL_Rect> damage = std::exchange(m_provisional, {});
    if (!m_frameValid) {
        damage = {whole};
    } else {
        const auto differs = [&](std::size_t i, std::size_t j) {
            return !Same(commands[i], m_last[j]) || sums[i] != m_lastSums[j] ||
                   (bounds[i].x != m_lastBounds[j].x || bounds[i].y != m_lastBounds[j].y ||
                    bounds[i].w != m_lastBounds[j].w || bounds[i].h != m_lastBounds[j].h);
        };
        if (commands.size() == m_last.size()) {
            // Opaque boxes of sprites drawn outside any clip, by list position: what changes
            // beneath one of them needs no painting inside it.
            std::vector<std::pair<std::size_t, SDL_Rect>> covers;
            int clipDepth = 0;
            for (std::size_t i = 0; i < commands.size(); ++i) {
                if (commands[i].kind == DrawCommand::Kind::PushClip) ++clipDepth;
                if (commands[i].kind == DrawCommand::Kind::PopClip) clipDepth = std::max(0, clipDepth - 1);
                if (clipDepth > 0) continue;
                const SDL_Rect o = OpaqueInside(commands[i]);
                if (!Empty(o)) covers.emplace_back(i, o);
            }
            for (std::size_t i = 0; i < commands.size(); ++i) {
                if (!differs(i, i)) continue;
                // A ring's clear middle, where neither its old nor its new drawing lies.
                SDL_Rect keep{};
                if (commands[i].name == m_last[i].name) {
                    const SDL_Rect a = HollowInside(commands[i]), b = HollowInside(m_last[i]);
                    if (!Empty(a) && !Empty(b)) SDL_IntersectRect(&a, &b, &keep);
                }
                // Else the biggest opaque box drawn over both.
                for (auto it = std::upper_bound(covers.begin(), covers.end(), i,
                                                [](std::size_t n, const auto&c) { return n < c.first; });
                     Empty(keep) && it != covers.end(); ++it) {
                    SDL_Rect overOld{}, overNew{};
                    if (SDL_IntersectRect(&it->second, &m_lastBounds[i], &overOld) &&
                        SDL_IntersectRect(&it->second, &bounds[i], &overNew) && overOld.w * overOld.h > 0)
                        keep = it->second;
                }
                if (Empty(keep)) {
                    damage.push_back(m_lastBounds[i]);
                    damage.push_back(bounds[i]);
                } else {
                    AddLess(m_lastBounds[i], keep, damage);
                    AddLess(bounds[i], keep, damage);
                }
            }
        } else {
            std::size_t prefix = 0;
            const std::size_t shorter = std::min(commands.size(), m_last.size());
            while (prefix < shorter && !differs(prefix, prefix)) ++prefix;
            std::size_t suffix = 0;
            while (suffix < shorter - prefix &&
                   !differs(commands.size() - 1 - suffix, m_last.size() - 1 - suffix))
                ++suffix;
            for (std::size_t i = prefix; i + suffix < m_last.size(); ++i) damage.push_back(m_lastBounds[i]);
            for (std::size_t i = prefix; i + suffix < commands.size(); ++i) damage.push_back(bounds[i]);
        }
    }
    std::erase_if(damage, [&](SDL_Rect& r) {
        SDL_Rect in{};
        if (!SDL_IntersectRect(&r, &whole, &in)) return true;
        r = in;
        return false;
    });
    // Overlapping regions become one where their common box adds little (painting a pixel twice
    // is only slower); many small ones become their common box.
    const auto area = [](const SDL_Rect& r) { return std::int64_t(r.w) * std::int64_t(r.h); };
    const auto worthMerging = [&](const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&a, &b, &both)) return false;
        return area(Union(a, b)) * 20 <= (area(a) + area(b) - area(both)) * 21;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < damage.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < damage.size(); ++j) {
                if (worthMerging(damage[i], damage[j])) {
                    damage[i] = Union(damage[i], damage[j]);
                    damage.erase(damage.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    if (damage.size() > 24) {
        SDL_Rect all{};
        for (const SDL_Rect& r : damage) all = Union(all, r);
        damage = {all};
    }
    m_last = commands;
    m_lastSums = std::move(sums);
    m_lastBounds = std::move(bounds);
    m_changed = !damage.empty();
    m_damage.clear();
    if (!m_changed) return;

    SDL_Texture* previousTarget = SDL_GetRenderTarget(m_renderer);
    if (kept) SDL_SetRenderTarget(m_renderer, m_frameTexture);
    for (const SDL_Rect& region : damage) Paint(commands, region);
    m_region = whole;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (kept) {
        SDL_SetRenderTarget(m_renderer, previousTarget);
        // The software renderer's output keeps its pixels between frames, so only what changed
        // is copied out; other outputs may lose theirs on presenting and get the whole frame.
        if (m_outputKeeps && m_outputFresh) {
            for (const SDL_Rect& region : damage)
                SDL_RenderCopy(m_renderer, m_frameTexture, &region, &region);
            m_damage = damage;
        } else {
            SDL_RenderCopy(m_renderer, m_frameTexture, nullptr, nullptr);
            m_damage = {whole};
        }
        m_outputFresh = true;
    } else {
        m_damage = {whole};
    }
    m_frameValid = kept;
    Evict();
}

void SdlRenderer::Paint(const std::vector<DrawCommand>& commands, const SDL_Rect& region) {
    m_region = region;
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, &region);
    const Color letterbox = Shade(m_settings.palette.background, 0.45f);
    SDL_SetRenderDrawColor(m_renderer, Channel(letterbox.r), Channel(letterbox.g), Channel(letterbox.b), 255);
    SDL_RenderFillRect(m_renderer, &region);
    DrawBackground();
    ApplyClip();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        const SDL_Rect& b = m_lastBounds[i];
        const bool inside = SDL_HasIntersection(&b, &region) == SDL_TRUE;
        m_usedStandIn = false;
        switch (c.kind) {
            case DrawCommand::Kind::Sprite:
                if (inside) DrawSprite(c);
                break;
            case DrawCommand::Kind::Text:
                if (inside) DrawText(c);
                break;
            case DrawCommand::Kind::Texture:
                if (inside) DrawPicture(c);
                break;
            case DrawCommand::Kind::PushClip:
                PushClip(c.rect);
                break;
            case DrawCommand::Kind::PopClip:
                PopClip();
                break;
        }
        // Only what this region painted of it is painted again.
        if (SDL_Rect painted{}; m_usedStandIn && SDL_IntersectRect(&b, &region, &painted))
            m_provisional.push_back(painted);
    }
}

void SdlRenderer::DrawBackground() {
    const Rect area = m_viewport.Area();
    const int w = std::max(1, int(std::lround(area.w))), h = std::max(1, int(std::lround(area.h)));
    if (!m_background.texture || m_background.width != w || m_background.height != h) {
        if (m_background.texture) SDL_DestroyTexture(m_background.texture);
        const Canvas c = SpriteArt::Background(w, h, m_settings.palette);
        // Resetting the entry first clears the pointer to the texture just destroyed.
        m_background = {};
        m_background.texture = Upload(c.Pixels(), w, h);
        m_background.width = w;
        m_background.height = h;
        // Blending is off, so the background replaces the pixels beneath it outright.
        if (m_background.texture) SDL_SetTextureBlendMode(m_background.texture, SDL_BLENDMODE_NONE);
    }
    if (!m_background.texture) return;
    const SDL_Rect dst{int(std::lround(area.x)), int(std::lround(area.y)), w, h};
    SDL_RenderCopy(m_renderer, m_background.texture, nullptr, &dst);
}

void SdlRenderer::DrawSprite(const DrawCommand& c) {
    if (c.tint.a <= 0.f || c.rect.w <= 0.f || c.rect.h <= 0.f) return;
    const SDL_Rect dst = Snap(m_viewport.ToWindow(c.rect));
    CachedTexture* t = Lookup(c.name, dst.w, dst.h, [&] { return PaintSprite(c.name, dst.w, dst.h); });
    if (!t) return;
    // A negative radius means that the drawing has no shadow.
    if (t->shadowRadius >= 0.f) {
        const int margin = std::max(2, int(std::lround(ShadowMarginUnits * m_viewport.Scale())));
        const int drop = int(std::lround(ShadowDropUnits * m_viewport.Scale()));
        // The shadow is larger than the sprite by the margin on each side and moved down by the
        // drop. At scale 1, a sprite at 50,50 of 100x40 has its shadow at 38,43 of 124x64.
        const SDL_Rect sr{dst.x - margin, dst.y - margin + drop, dst.w + 2 * margin, dst.h + 2 * margin};
        const float radius = t->shadowRadius;
        // The leading control character keeps shadows apart from sprite names in the shared cache.
        // The sprite's name is not in the key, so sprites of equal size and radius share one
        // shadow.
        const std::string key = "\x01shadow" + std::to_string(int(radius)) + "_" + std::to_string(margin);
        CachedTexture* s = Lookup(key, sr.w, sr.h, [&] {
            const Canvas canvas = SpriteArt::Shadow(sr.w, sr.h, float(margin), radius);
            CachedTexture entry;
            entry.pixels = canvas.Pixels();
            entry.texture = Upload(entry.pixels, canvas.Width(), canvas.Height());
            entry.width = canvas.Width();
            entry.height = canvas.Height();
            return entry;
        });
        // The shadow goes down before the sprite and takes only the tint's opacity, so it fades
        // along with it but stays uncoloured.
        if (s) Blit(*s, key, sr, Color{1, 1, 1, c.tint.a}, c.rotation);
    }
    Blit(*t, c.name, dst, c.tint, c.rotation);
}

void SdlRenderer::Blit(CachedTexture& base, const std::string& key, const SDL_Rect& dst, Color tint,
                       float rotation) {
    SDL_Texture* texture = base.texture;
    const std::uint8_t r = Channel(tint.r), g = Channel(tint.g), b = Channel(tint.b), a = Channel(tint.a);
    const bool plain = r == 255 && g == 255 && b == 255 && a == 255;
    // Tinted copies are slow on the software renderer, so a tint that stays is baked into a
    // texture of its own; a changing one (a fade) is drawn tinted until it settles.
    if (!plain && base.width == dst.w && base.height == dst.h && !base.pixels.empty()) {
        const std::uint32_t code =
            (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
        // The tint is part of the key, so a changing tint asks for a new key each frame and is not
        // baked until it holds still.
        const std::string tintKey = key + "\x02" + std::to_string(code);
        CachedTexture* tinted = Lookup(
            tintKey, dst.w, dst.h,
            [&] {
                CachedTexture entry;
                std::vector<std::uint32_t> px(base.pixels.size());
                for (std::size_t i = 0; i < px.size(); ++i) {
                    const std::uint32_t p = base.pixels[i];
                    // Each channel is scaled by its tint out of 255, rounding down: an alpha of
                    // 200 under a tint alpha of 128 becomes 100.
                    px[i] = (((p >> 24) * a / 255) << 24) | ((((p >> 16) & 255) * r / 255) << 16) |
                            ((((p >> 8) & 255) * g / 255) << 8) | ((p & 255) * b / 255);
                }
                // The entry's own pixels stay empty, so a baked copy is not used as the source of
                // another bake.
                entry.texture = Upload(px, dst.w, dst.h);
                entry.width = dst.w;
                entry.height = dst.h;
                return entry;
            },
            false);
        if (tinted) {
            texture = tinted->texture;
            // The tint is already in the pixels, so applying it again would darken them twice.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            if (rotation != 0.f)
                SDL_RenderCopyEx(m_renderer, texture, nullptr, &dst, double(rotation), nullptr,
                                 SDL_FLIP_NONE);
            else
                SDL_RenderCopy(m_renderer, texture, nullptr, &dst);
            return;
        }
    }
    // These settings stay with the texture, and the same texture serves commands with different
    // tints, so they are set before every copy.
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    if (rotation != 0.f)
        SDL_RenderCopyEx(m_renderer, texture, nullptr, &dst, double(rotation), nullptr, SDL_FLIP_NONE);
    else
        SDL_RenderCopy(m_renderer, texture, nullptr, &dst);
}

float SdlRenderer::TextWidth(const std::string& text, int fontSize) {
    // Measured at the pixel size it is drawn at: hinted glyphs do not scale exactly.
    const float scale = m_viewport.Scale() > 0 ? m_viewport.Scale() : 1.f;
    if (m_fontFailed) return -1;
    int w = 0, h = 0;
    if (!m_fonts->Size(text, std::max(4, int(std::lround(float(fontSize) * scale))), w, h)) return -1;
    return float(w) / scale;
}

SdlRenderer::CachedTexture* SdlRenderer::TextTexture(const DrawCommand& c, SDL_Rect& placed) {
    if (c.name.empty() || c.tint.a <= 0.f) return nullptr;
    const Rect dst = m_viewport.ToWindow(c.rect);
    const int px = std::max(4, int(std::lround(float(c.fontSize) * m_viewport.Scale())));
    if (m_fontFailed) return nullptr;
    int textW = 0, textH = 0;
    if (!m_fonts->Size(c.name, px, textW, textH)) return nullptr;
    // Text wider than its label, or with line breaks, wraps at the label's width.
    const bool wrap =
        c.wrap && (c.name.find('\n') != std::string::npos || (dst.w >= 8.f && float(textW) > dst.w + 1.f));
    const int wrapWidth = wrap ? std::max(8, int(dst.w)) : 0;
    const int align = int(c.align);
    auto key = TextKey{c.name, px, wrapWidth, wrap ? align : 0};
    CachedTexture* t = nullptr;
    if (auto it = m_texts.find(key); it != m_texts.end()) {
        t = &it->second;
    } else {
        SDL_Surface* surface = nullptr;
        surface = wrap ? m_fonts->RenderWrapped(c.name, px, wrapWidth, c.align) : m_fonts->Render(c.name, px);
        if (!surface) return nullptr;
        CachedTexture entry;
        entry.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        t = &m_texts.emplace(std::move(key), entry).first->second;
    }
    t->lastUsed = m_frame;
    float x = dst.x + (dst.w - float(t->width)) * 0.5f;
    if (c.align == TextAlign::Left) x = dst.x;
    if (c.align == TextAlign::Right) x = dst.x + dst.w - float(t->width);
    placed = {int(std::lround(x)), int(std::lround(dst.y + (dst.h - float(t->height)) * 0.5f)), t->width,
              t->height};
    return t;
}

void SdlRenderer::DrawText(const DrawCommand& c) {
    SDL_Rect r{};
    CachedTexture* t = TextTexture(c, r);
    if (!t) return;
    const Rect dst = m_viewport.ToWindow(c.rect);
    SDL_SetTextureColorMod(t->texture, Channel(c.tint.r), Channel(c.tint.g), Channel(c.tint.b));
    SDL_SetTextureAlphaMod(t->texture, Channel(c.tint.a));
    if (c.rotation != 0.f) {
        // The text turns about the middle of its label, not its own middle, which differ when it
        // is aligned left or right. SDL wants the point relative to the text's corner.
        const SDL_Point centre{int(std::lround(dst.x + dst.w * 0.5f)) - r.x,
                               int(std::lround(dst.y + dst.h * 0.5f)) - r.y};
        SDL_RenderCopyEx(m_renderer, t->texture, nullptr, &r, double(c.rotation), &centre, SDL_FLIP_NONE);
    } else {
        SDL_RenderCopy(m_renderer, t->texture, nullptr, &r);
    }
}

void SdlRenderer::DrawPicture(const DrawCommand& c) {
    const Picture* p = c.picture;
    // The size is checked against the data because the upload below reads width x 3 bytes for
    // every row.
    if (!p || p->width <= 0 || p->height <= 0 ||
        p->rgb.size() < std::size_t(p->width) * std::size_t(p->height) * 3) {
        // No picture yet: the frame shows where it will be.
        DrawCommand plain = c;
        plain.kind = DrawCommand::Kind::Sprite;
        plain.tint = Color{c.tint.r * 0.6f, c.tint.g * 0.6f, c.tint.b * 0.65f, c.tint.a * 0.5f};
        plain.name = "Panel_Inner";
        DrawSprite(plain);
        return;
    }
    const std::uint64_t sum = PictureSum(p);
    // The picture's address is the key, and a new entry starts without a texture, so the next test
    // uploads it.
    CachedTexture& t = m_pictures[p];
    if (!t.texture || t.checksum != sum || t.width != p->width || t.height != p->height) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t = {};
        t.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, p->width,
                                      p->height);
        if (!t.texture) {
            // Removes the entry just added, so that no picture is left in the cache without a
            // texture.
            m_pictures.erase(p);
            return;
        }
        SDL_UpdateTexture(t.texture, nullptr, p->rgb.data(), p->width * 3);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.width = p->width;
        t.height = p->height;
        t.checksum = sum;
    }
    t.lastUsed = m_frame;
    SDL_SetTextureColorMod(t.texture, Channel(c.tint.r), Channel(c.tint.g), Channel(c.tint.b));
    SDL_SetTextureAlphaMod(t.texture, Channel(c.tint.a));
    const SDL_Rect r = Snap(m_viewport.ToWindow(c.rect));
    if (c.rotation != 0.f)
        SDL_RenderCopyEx(m_renderer, t.texture, nullptr, &r, double(c.rotation), nullptr, SDL_FLIP_NONE);
    else
        SDL_RenderCopy(m_renderer, t.texture, nullptr, &r);
}

void SdlRenderer::PushClip(const Rect& design) {
    const Rect r = m_viewport.ToWindow(design);
    // Rounds outwards so that pixels only partly inside are kept: 10.3 to 20.6 becomes 10 to 21, a
    // width of 11.
    SDL_Rect clip{int(std::floor(r.x)), int(std::floor(r.y)),
                  int(std::ceil(r.x + r.w)) - int(std::floor(r.x)),
                  int(std::ceil(r.y + r.h)) - int(std::floor(r.y))};
    if (!m_clips.empty()) {
        SDL_Rect both{};
        // Clips that do not meet leave an empty one on the stack; it still takes its place there,
        // so that the matching pop removes the right clip.
        if (!SDL_IntersectRect(&clip, &m_clips.back(), &both)) both = {clip.x, clip.y, 0, 0};
        clip = both;
    }
    m_clips.push_back(clip);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    // A pop without a push is ignored.
    if (!m_clips.empty()) m_clips.pop_back();
    ApplyClip();
}

// Sets SDL's clip to what the design area, the region being painted and the innermost pushed clip
// have in common. The innermost is enough, because PushClip has already cut it to those around it.
void SdlRenderer::ApplyClip() {
    const Rect area = m_viewport.Area();
    SDL_Rect clip{int(std::lround(area.x)), int(std::lround(area.y)), int(std::lround(area.w)),
                  int(std::lround(area.h))};
    if (SDL_Rect in{}; SDL_IntersectRect(&clip, &m_region, &in))
        clip = in;
    else
        clip = {clip.x, clip.y, 0, 0};
    if (!m_clips.empty()) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&clip, &m_clips.back(), &both)) both = {clip.x, clip.y, 0, 0};
        clip = both;
    }
    // An empty clip rectangle means "no clipping" to SDL; a one-pixel one off screen hides all.
    if (clip.w <= 0 || clip.h <= 0) clip = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_renderer, &clip);
}

void SdlRenderer::Evict() {
    if (m_sprites.size() + m_texts.size() + m_pictures.size() < CacheSoftLimit) return;
    const auto sweep = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUsed + KeepFrames < m_frame) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(m_sprites);
    sweep(m_texts);
    sweep(m_pictures);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->second.second + KeepFrames < m_frame)
            it = m_pending.erase(it);
        else
            ++it;
    }
}

bool SdlRenderer::SaveScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return false;
    // The kept frame when there is one: an unchanged frame is not copied out again.
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    // The kept frame has the output's size, so the surface made above fits either source.
    if (m_frameValid && m_frameTexture) SDL_SetRenderTarget(m_renderer, m_frameTexture);
    bool ok =
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    // The same condition as above, so the target is put back exactly when it was changed.
    if (m_frameValid && m_frameTexture) SDL_SetRenderTarget(m_renderer, previous);
    // The file is written only if the pixels could be read.
    ok = ok && IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok)
        base::Logger(base::Channels::RENDER)
            ->error("Screenshot {} could not be written: {}", path, SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace rt::render
