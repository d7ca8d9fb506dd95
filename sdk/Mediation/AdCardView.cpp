/*
 * Draws a test ad card and banner strips over the game and turns presses on them into calls on the
 * ad surface. The surface is asked afresh at each draw and press for what is showing, so the view
 * itself remembers only the presses in progress. Drawing and hit testing share the same rectangle
 * helpers, which keeps what is seen and what reacts in one place. A press is recorded at pointer
 * down and takes effect, if at all, at pointer up.
 */
#include "sdk/Mediation/AdCardView.h"

#include "engine/runtime/Runtime.h"
#include "engine/ui/PointerInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Sdk::Mediation {
namespace {

using Engine::RectF;
using Engine::TextAlign;
using Engine::VerticalAlign;

constexpr float Margin = 48;  // from the canvas edges, design pixels
constexpr float CloseButtonSize = 120;

const Engine::Color Background = Engine::Color::FromHex(0x0F1320FF);
const Engine::Color Panel = Engine::Color::FromHex(0x1E2433FF);
const Engine::Color BadgeYellow = Engine::Color::FromHex(0xFFC933FF);
const Engine::Color Ink = Engine::Color::FromHex(0x151925FF);
const Engine::Color Bright = Engine::Color::FromHex(0xF4F6FAFF);
const Engine::Color Muted = Engine::Color::FromHex(0x9AA3B8FF);
const Engine::Color InterstitialAccent = Engine::Color::FromHex(0x3D7EFFFF);
const Engine::Color RewardedAccent = Engine::Color::FromHex(0xF39C12FF);
const Engine::Color Granted = Engine::Color::FromHex(0x2ECC71FF);

// A card counts whole seconds down: 4.2 s left reads "5".
int WholeSeconds(float seconds) { return static_cast<int>(std::ceil(std::max(0.0f, seconds) - 1e-3f)); }

// At most the last four characters, and none of an id so short that they would be most of it.
std::string UnitText(const std::string& adUnitId) {
    // An 8-character id is the shortest that shows its last 4; with 7 the generic text appears.
    constexpr size_t Shown = 4, ShortestShown = 8;
    if (adUnitId.size() < ShortestShown) return "Ad unit (test)";
    return "Ad unit \u2026" + adUnitId.substr(adUnitId.size() - Shown);
}

// One line, made smaller until it fits the box's width (ids and placements can be long).
void Text(Engine::Painter& painter, const std::string& text, int size, bool bold, const RectF& box, Engine::Color color,
          TextAlign align = TextAlign::Center) {
    // Shrinking goes in steps of 4, so a text starting at 52 stops at 24. What is still too wide
    // then is drawn anyway.
    constexpr int SmallestSize = 24;
    Engine::TextStyle style;
    style.size = size;
    style.bold = bold;
    style.align = align;
    while (style.size > SmallestSize && painter.MeasureText(text, style).x > box.w) style.size -= 4;
    painter.DrawText(text, style, box, VerticalAlign::Middle, color);
}

std::string CountdownText(const AdCard& card) {
    // WholeSeconds takes a thousandth off before rounding up, so 3.0005 s left reads 3 rather than
    // 4, and 0.001 or less counts as finished.
    const int seconds = WholeSeconds(card.secondsLeft);
    // Tested first, so a card that closes by itself never tells the player to close it, even at 0.
    if (card.closesBySelf) return fmt::format("Closes in {} s", seconds);
    if (seconds > 0) return fmt::format("Ad ends in {} s", seconds);
    return "Ad finished: close it with \u2715";
}

}  // namespace

// The draw callback and the overlay entry both refer to this object, so it must outlive them; the
// destructor undoes both. Without a renderer only the overlay is registered.
AdCardView::AdCardView(Engine::Runtime& runtime, IAdSurface& surface) : _runtime(runtime), _surface(surface) {
    if (Engine::Renderer* renderer = Engine::Renderer::Find(runtime))
        _layer = renderer->AddLayer(LayerOrder, [this](Engine::Painter& painter) { Draw(painter); });
    Engine::PointerInput::Of(runtime).AddOverlay(*this);
}

AdCardView::~AdCardView() {
    // Either may have gone first when the runtime tears down.
    if (Engine::Renderer* renderer = Engine::Renderer::Find(_runtime)) renderer->RemoveLayer(_layer);
    if (auto* input = _runtime.Find<Engine::PointerInput>()) input->RemoveOverlay(*this);
}

Engine::Vec2 AdCardView::Canvas() const {
    if (const Engine::Renderer* renderer = Engine::Renderer::Find(_runtime))
        return {static_cast<float>(renderer->DesignWidth()), static_cast<float>(renderer->DesignHeight())};
    // Without a renderer there is no design size to ask for, and hit testing still needs a layout.
    return {1080, 1920};
}

RectF AdCardView::CardRect() const {
    const Engine::Vec2 canvas = Canvas();
    return {0, 0, canvas.x, canvas.y};
}

RectF AdCardView::CloseButtonRect() const {
    // On a 1080-wide canvas the button spans x 912 to 1032 and y 34 to 154.
    return {Canvas().x - Margin - CloseButtonSize, Margin - 14, CloseButtonSize, CloseButtonSize};
}

RectF AdCardView::BannerRect(BannerPosition position) const {
    const Engine::Vec2 canvas = Canvas();
    // Limited to the canvas, so on a small one the strip shrinks instead of starting at a negative
    // coordinate.
    const float w = std::min(BannerWidth, canvas.x), h = std::min(BannerHeight, canvas.y);
    // The start values are the bottom center; each case below changes just the coordinates that
    // differ from it.
    float x = (canvas.x - w) / 2, y = canvas.y - h;
    switch (position) {
        case BannerPosition::TopLeft:
            x = 0;
            y = 0;
            break;
        case BannerPosition::TopCenter: y = 0; break;
        case BannerPosition::TopRight:
            x = canvas.x - w;
            y = 0;
            break;
        case BannerPosition::Centered: y = (canvas.y - h) / 2; break;
        case BannerPosition::BottomLeft: x = 0; break;
        case BannerPosition::BottomCenter: break;
        case BannerPosition::BottomRight: x = canvas.x - w; break;
    }
    return {x, y, w, h};
}

// Banners that are not loaded are passed over here as they are in Draw, so a strip that is not
// drawn takes no press.
std::optional<BannerStrip> AdCardView::BannerAt(Engine::Vec2 point) const {
    std::optional<BannerStrip> hit;
    // The last drawn is on top.
    for (const BannerStrip& banner : _surface.VisibleBanners())
        if (banner.loaded && BannerRect(banner.position).Contains(point)) hit = banner;
    return hit;
}

bool AdCardView::OnOverlayPointerDown(const Engine::PointerEventData& data) {
    // The card comes before the banners because it is drawn above them.
    if (_surface.Card()) {
        // The card covers the game: every press is the card's.
        const bool onClose = CloseButtonRect().Contains(data.position);
        // Stored per pointer id, so two fingers are followed separately. A new press of the same
        // pointer replaces its old entry.
        _presses[data.pointerId] = {onClose ? Target::Close : Target::Card, {}};
        return true;
    }
    if (std::optional<BannerStrip> banner = BannerAt(data.position)) {
        _presses[data.pointerId] = {Target::Banner, banner->adUnitId};
        return true;
    }
    return false;
}

void AdCardView::OnOverlayPointerUp(const Engine::PointerEventData& data) {
    auto it = _presses.find(data.pointerId);
    // No entry means that this view did not claim the press when it began.
    if (it == _presses.end()) return;
    // Copied and erased before the surface is called, so nothing that call sets off can invalidate
    // the press in use.
    const Press press = it->second;
    _presses.erase(it);
    switch (press.target) {
        // The release point decides, not dragging: a finger may wander off the button and come
        // back, but letting go elsewhere cancels.
        case Target::Close:
            // A press on the dimmed button does nothing; the surface knows when it is live.
            if (CloseButtonRect().Contains(data.position)) _surface.PressClose();
            break;
        // The target was fixed at pointer down, so sliding from the card onto the close button is
        // still no close. A drag is not a click either.
        case Target::Card:
            if (!data.dragging) _surface.PressCard();
            break;
        case Target::Banner: {
            // Looked up again, since the banner may have gone, moved or been covered while the
            // finger was down. Only the same ad unit under the release counts as a click.
            const std::optional<BannerStrip> banner = BannerAt(data.position);
            if (!data.dragging && banner && banner->adUnitId == press.bannerId) _surface.PressBanner(press.bannerId);
            break;
        }
    }
}

// The order sets the stacking: the card comes last and its background fills the whole canvas,
// hiding the banners.
void AdCardView::Draw(Engine::Painter& painter) {
    for (const BannerStrip& banner : _surface.VisibleBanners())
        if (banner.loaded) DrawBanner(painter, banner);
    if (const std::optional<AdCard> card = _surface.Card()) DrawCard(painter, *card);
}

void AdCardView::DrawCard(Engine::Painter& painter, const AdCard& card) {
    const RectF area = CardRect();
    const float w = area.w;
    const bool rewarded = card.kind == AdKind::Rewarded;
    const Engine::Color accent = rewarded ? RewardedAccent : InterstitialAccent;
    painter.FillRect(area, Background);

    const RectF badge{Margin, Margin, 236, 84};
    painter.FillRoundedRect(badge, 20, BadgeYellow);
    Text(painter, "TEST AD", 40, true, badge, Ink);
    Text(painter, "Test Network", 36, false, {badge.x + badge.w + 32, badge.y, 360, badge.h}, Muted, TextAlign::Left);
    DrawCloseButton(painter, card.closable);

    // The rewarded panel is taller because of its extra reward line, which ends 920 below the
    // panel's top and would overrun 900. On a 1080 by 1920 canvas the rewarded panel starts at y =
    // 420, the other at 470.
    const float panelHeight = rewarded ? 1000 : 900;
    const RectF panel{80, (area.h - panelHeight) / 2 - 40, w - 160, panelHeight};
    painter.FillRoundedRect(panel, 48, Panel);
    const RectF icon{(w - 200) / 2, panel.y + 80, 200, 200};
    painter.FillRoundedRect(icon, 44, accent);
    Text(painter, rewarded ? "\u2605" : "AD", rewarded ? 120 : 84, true, icon, Bright);

    // Leaves 60 free on both sides of the panel: 800 of its 920 on a 1080-wide canvas. The rows
    // below are placed relative to the panel's top, so they move with it.
    const float textX = panel.x + 60, textW = panel.w - 120;
    Text(painter, rewarded ? "Test rewarded ad" : "Test interstitial", 80, true, {textX, panel.y + 320, textW, 110},
         Bright);
    Text(painter, "Placement", 38, false, {textX, panel.y + 460, textW, 50}, Muted);
    Text(painter, card.placement.empty() ? "(none)" : card.placement, 52, true, {textX, panel.y + 515, textW, 70},
         Bright);
    Text(painter, UnitText(card.adUnitId), 38, false, {textX, panel.y + 600, textW, 50}, Muted);
    painter.FillRect({panel.x + 120, panel.y + 690, panel.w - 240, 3}, Muted.WithAlpha(0.35f));

    Text(painter, CountdownText(card), 56, true, {textX, panel.y + 740, textW, 80}, Bright);
    if (rewarded) {
        const std::string what = fmt::format("{} {}", card.reward.amount, card.reward.label);
        // The reward runs on its own countdown, apart from the one for closing, so it can read as
        // granted while the ad is still going.
        if (card.rewardSecondsLeft > 0)
            Text(painter, fmt::format("Reward ({}) in {} s", what, WholeSeconds(card.rewardSecondsLeft)), 46, false,
                 {textX, panel.y + 850, textW, 70}, RewardedAccent);
        else
            Text(painter, fmt::format("\u2714 Reward granted: {}", what), 46, true, {textX, panel.y + 850, textW, 70},
                 Granted);
    }

    Text(painter, "Tap anywhere on the card to test a click", 38, false, {Margin, area.h - 260, w - 2 * Margin, 60},
         Muted);
}

void AdCardView::DrawCloseButton(Engine::Painter& painter, bool closable) {
    const RectF button = CloseButtonRect();
    // Dimmed until it is live.
    const float alpha = closable ? 1.0f : 0.3f;
    // A corner radius of half the width turns the square into a circle.
    painter.FillRoundedRect(button, button.w / 2, Bright.WithAlpha(alpha));
    Text(painter, "\u2715", 64, true, button, Ink.WithAlpha(closable ? 1.0f : 0.6f));
}

void AdCardView::DrawBanner(Engine::Painter& painter, const BannerStrip& banner) {
    const RectF strip = BannerRect(banner.position);
    // A background with zero alpha is skipped, leaving only the inset creative on screen.
    if (banner.background.a > 0)
        painter.FillRect(
            strip, Engine::Color{banner.background.r, banner.background.g, banner.background.b, banner.background.a});
    const RectF creative{strip.x + 24, strip.y + 16, strip.w - 48, strip.h - 32};
    painter.FillRoundedRect(creative, 22, Bright);
    // Centered vertically by halving what the creative's height leaves over beyond the badge's 60.
    const RectF badge{creative.x + 24, creative.y + (creative.h - 60) / 2, 96, 60};
    painter.FillRoundedRect(badge, 14, BadgeYellow);
    Text(painter, "AD", 34, true, badge, Ink);
    Text(painter, "Test banner", 52, true, creative, Ink);
    // Shares the creative's box with the centered title; right alignment and a 28 inset place it
    // at the far edge.
    Text(painter, UnitText(banner.adUnitId), 30, false, {creative.x, creative.y, creative.w - 28, creative.h}, Muted,
         TextAlign::Right);
}

}  // namespace Sdk::Mediation
