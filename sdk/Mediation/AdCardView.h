#pragma once
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerOverlay.h"
#include "sdk/Mediation/AdSurface.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Engine {
class Runtime;
}

namespace Sdk::Mediation {

// Draws the SDK's test ads above the whole game and turns presses on them into the
// surface's presses: the full-screen card of a shown ad (its close button, or a click
// anywhere else on it) and the strips of visible banners. Pointer presses reach it
// before any window. Made by the SDK once a renderer runs; the surface must outlive it.
class AdCardView : public Engine::IPointerOverlay {
public:
    // Above the scene's UI (layer 0) and whatever a game puts above that.
    static constexpr int LayerOrder = 1000;
    static constexpr float BannerWidth = 1080, BannerHeight = 160;  // design pixels

    AdCardView(Engine::Runtime& runtime, IAdSurface& surface);
    ~AdCardView() override;
    AdCardView(const AdCardView&) = delete;
    AdCardView& operator=(const AdCardView&) = delete;

    // Where the parts are on the design canvas (design pixels, y down).
    Engine::RectF CardRect() const;
    Engine::RectF CloseButtonRect() const;
    Engine::RectF BannerRect(BannerPosition position) const;

    bool OnOverlayPointerDown(const Engine::PointerEventData& data) override;
    void OnOverlayPointerUp(const Engine::PointerEventData& data) override;

private:
    enum class Target {
        Close,
        Card,
        Banner
    };
    struct Press {
        Target target = Target::Card;
        std::string bannerId;
    };

    void Draw(Engine::Painter& painter);
    void DrawCard(Engine::Painter& painter, const AdCard& card);
    void DrawCloseButton(Engine::Painter& painter, bool closable);
    void DrawBanner(Engine::Painter& painter, const BannerStrip& banner);
    // The loaded, visible banner under a design point.
    std::optional<BannerStrip> BannerAt(Engine::Vec2 point) const;
    Engine::Vec2 Canvas() const;

    Engine::Runtime& _runtime;
    IAdSurface& _surface;
    Engine::Renderer::LayerId _layer = 0;
    std::map<std::int64_t, Press> _presses;  // by pointer id
};

}  // namespace Sdk::Mediation
