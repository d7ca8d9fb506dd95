/*
 * Tests that a painter can reduce a run of draw calls to one number that changes when the picture
 * would, without drawing anything. Each test gets its own surface, a software renderer that draws
 * into it and a painter on that renderer. Fingerprint runs the given calls between
 * BeginFingerprint and EndFingerprint, while Pixel reads the surface memory to tell whether
 * anything was really drawn.
 */
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace EngineTests {
namespace {

// A painter on a small off-screen surface.
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed ASSERT leaves SetUp at once, so a null surface never reaches the renderer and a
        // null renderer never reaches the painter.
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        painter = std::make_unique<Engine::Painter>(renderer);
        SDL_FillRect(surface, nullptr, 0);
    }
    // Undoes SetUp in reverse: the painter was built on the renderer, and the renderer draws into
    // the surface, so the surface must go last.
    void TearDown() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    std::uint64_t Fingerprint(const std::function<void(Engine::Painter&)>& draw) {
        painter->BeginFingerprint();
        draw(*painter);
        return painter->EndFingerprint();
    }
    std::uint32_t Pixel(int x, int y) const {
        // The pitch is the length of a row in bytes, and a pixel takes 4. With a pitch of 256,
        // pixel (10, 10) is element 10 * 256 / 4 + 10 = 650.
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine::Painter> painter;
};

TEST_F(PainterTest, AFingerprintChangesExactlyWithWhatWouldBeDrawn) {
    const Engine::RectF box{4, 4, 20, 20};
    const Engine::Color red{1, 0, 0, 1};
    const std::vector<Engine::Vec2> triangle{{2, 40}, {20, 40}, {10, 60}};
    const auto base = [&](Engine::Painter& p) {
        p.FillRect(box, red);
        p.FillRoundedRect({30, 30, 20, 20}, 5, red);
    };
    const auto shapes = [&](Engine::Painter& p) {
        p.FillPolygon(triangle, red);
        p.DrawPolyline(triangle, red, true);
    };
    EXPECT_EQ(Fingerprint(base), Fingerprint(base)) << "the same calls, the same picture";
    EXPECT_EQ(Fingerprint(shapes), Fingerprint(shapes));
    // Shifts of 0.2 and 0.1 must not change the fingerprint, while the whole pixel from 4 to 5 in
    // the first change below must.
    EXPECT_EQ(Fingerprint(base), Fingerprint([&](Engine::Painter& p) {
                  p.FillRect({4.2f, 4.1f, 20, 20}, red);  // lands on the same pixels
                  p.FillRoundedRect({30, 30, 20, 20}, 5, red);
              }));
    const std::vector<Engine::Vec2> moved{{2, 40}, {20, 40}, {10, 61}};
    // Each entry departs from base in a single respect: position, colour, corner radius, order or
    // noted content. A failure therefore points at the one property that the fingerprint missed.
    const std::function<void(Engine::Painter&)> changes[] = {
        [&](Engine::Painter& p) {
            p.FillRect({5, 4, 20, 20}, red), p.FillRoundedRect({30, 30, 20, 20}, 5, red);
        },
        [&](Engine::Painter& p) {
            p.FillRect(box, {0, 1, 0, 1}), p.FillRoundedRect({30, 30, 20, 20}, 5, red);
        },
        [&](Engine::Painter& p) {
            p.FillRect(box, red), p.FillRoundedRect({30, 30, 20, 20}, 8, red);
        },
        [&](Engine::Painter& p) {
            p.FillRoundedRect({30, 30, 20, 20}, 5, red), p.FillRect(box, red);
        },  // order
        [&](Engine::Painter& p) {
            base(p);
            // The draw calls are exactly those of base, so only the noted number can tell the two
            // apart.
            p.NoteContent(7);  // a texture refilled behind the same call
        },
    };
    const std::function<void(Engine::Painter&)> shapeChanges[] = {
        [&](Engine::Painter& p) { p.FillPolygon(moved, red), p.DrawPolyline(triangle, red, true); },
        [&](Engine::Painter& p) {
            p.FillPolygon(triangle, {0, 1, 0, 1}), p.DrawPolyline(triangle, red, true);
        },
        [&](Engine::Painter& p) { p.FillPolygon(triangle, red), p.DrawPolyline(moved, red, true); },
        [&](Engine::Painter& p) { p.FillPolygon(triangle, red), p.DrawPolyline(triangle, red, false); },
    };
    for (size_t i = 0; i < std::size(shapeChanges); ++i)
        EXPECT_NE(Fingerprint(shapes), Fingerprint(shapeChanges[i])) << "shape " << i;
    for (size_t i = 0; i < std::size(changes); ++i) EXPECT_NE(Fingerprint(base), Fingerprint(changes[i])) << i;
}

TEST_F(PainterTest, FingerprintingDrawsNothing) {
    Fingerprint([](Engine::Painter& p) {
        // The two fills cover the whole surface and the line runs along y = 10, so drawing by
        // mistake should show at pixel (10, 10).
        p.FillRect({0, 0, 64, 64}, {1, 1, 1, 1});
        p.FillPolygon({{0, 0}, {64, 0}, {64, 64}, {0, 64}}, {1, 1, 1, 1});
        p.DrawPolyline({{0, 10}, {64, 10}}, {1, 1, 1, 1}, false);
    });
    // SDL may hold draw calls back in a queue, so the renderer is presented before the pixel is
    // read. Without this, a zero pixel would prove little.
    SDL_RenderPresent(renderer);
    EXPECT_EQ(Pixel(10, 10), 0u);
    // Shows that the zero above came from fingerprinting, and not from a renderer whose output
    // never reaches the surface.
    painter->FillRect({0, 0, 64, 64}, {1, 1, 1, 1});
    SDL_RenderPresent(renderer);
    EXPECT_NE(Pixel(10, 10), 0u) << "outside a fingerprint the same call draws";
}

}  // namespace
}  // namespace EngineTests
