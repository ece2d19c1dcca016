#pragma once
// What the whole-program play tests share: the game's window read back through the X server and
// searched for a colour, key taps, and the run from the splash screens into a scene.
#include "Support/ProgramRunner.h"
#include "Support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZEL::WindowKit {

struct Spot {
    int count = 0;
    double x = 0;
    double y = 0;
    // Enough pixels to be a character or a marker rather than a stray edge of something else.
    bool Seen(int least = 50) const { return count >= least; }
};

inline bool Near(unsigned pixel, unsigned colour, int tolerance) {
    int distance = 0;
    for (int shift : {16, 8, 0})
        distance += std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF));
    return distance <= tolerance;
}

struct View {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;

    // Where the colour shows in a rectangle of the window (rows top to bottom, columns left to
    // right, the ends left out, clipped to the window): its pixel count and their centre, in
    // window pixels, y down.
    Spot FindIn(unsigned colour, int top, int bottom, int left = 0, int right = std::numeric_limits<int>::max()) const {
        return Gather(colour, top, bottom, left, right, [](int, int) { return true; });
    }

    // Where the colour shows in the top half of the window (player 1's camera), leaving out the top
    // left corner where a level's HUD shows player 1's book.
    Spot Find(unsigned colour) const {
        return Gather(colour, 0, height / 2, 0, width,
                      [this](int x, int y) { return y >= height * 3 / 20 || x >= width * 3 / 10; });
    }

    unsigned At(const Spot& spot) const {
        return pixels[static_cast<size_t>(static_cast<int>(spot.y) * width + static_cast<int>(spot.x))];
    }

private:
    template <class Inside>
    Spot Gather(unsigned colour, int top, int bottom, int left, int right, Inside inside) const {
        Spot spot;
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(width, right); ++x)
                if (inside(x, y) && Near(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)], colour, 24)) {
                    ++spot.count;
                    spot.x += x;
                    spot.y += y;
                }
        if (spot.count > 0) {
            spot.x /= spot.count;
            spot.y /= spot.count;
        }
        return spot;
    }
};

inline std::optional<View> Look(unsigned long window) {
    View view;
    if (!TestKit::ReadWindowPixels(window, view.width, view.height, view.pixels))
        return std::nullopt;
    return view;
}

// A character's place relative to a fixed marker, in window pixels (y down).
struct Offset {
    double x = 0;
    double y = 0;
    bool seen = false;
};

inline Offset RelativeTo(const View& view, unsigned colour, unsigned marker) {
    const Spot fixed = view.Find(marker);
    const Spot character = view.Find(colour);
    if (fixed.count < 50 || character.count < 50)
        return {};
    return {character.x - fixed.x, character.y - fixed.y, true};
}

// The "name" of the scene the program saved last; empty when there is none yet.
inline std::string SavedSceneName(const std::filesystem::path& save) {
    auto value = nlohmann::json::parse(TestKit::ReadFile(save), nullptr, false);
    if (!value.is_object() || !value.contains("name") || !value["name"].is_string())
        return "";
    return value["name"].get<std::string>();
}

inline void Tap(const char* key, std::chrono::milliseconds held) {
    TestKit::SendKey(key, true);
    std::this_thread::sleep_for(held);
    TestKit::SendKey(key, false);
}

// Runs the splash screens (the intro is skipped with a key) until the program has switched to
// the scene of that name; false when it does not in time or the program ends. The intro takes any
// key, and the temporary save names the next scene only some frames after it has started, so the
// key is one that no scene answers: a tap landing in the next scene does nothing there.
inline bool RunIntoScene(TestKit::ProgramRunner& program, unsigned long window, const std::filesystem::path& save,
                         const std::string& name) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 100s;
    while (std::chrono::steady_clock::now() < deadline && program.Running()) {
        const std::string saved = SavedSceneName(save);
        if (saved == name)
            return true;
        if (saved == "Disclaimer_Intro") {
            TestKit::FocusGameWindow(window);
            Tap("Return", 50ms);
        }
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// Waits until the level has faded in (the marker shows its own colour at its centre) and every
// colour shows beside it; false when that does not happen in time or the program ends.
inline bool WaitUntilShown(TestKit::ProgramRunner& program, unsigned long window, unsigned marker,
                           const std::vector<unsigned>& colours) {
    using namespace std::chrono_literals;
    TestKit::FocusGameWindow(window);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline && program.Running()) {
        std::optional<View> view = Look(window);
        bool all = view.has_value();
        for (unsigned colour : colours)
            all = all && RelativeTo(*view, colour, marker).seen;
        if (all) {
            if (Near(view->At(view->Find(marker)), marker, 6))
                return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Waits until the shipped first level's count-down has gone: its dark digits stand in a box right
// of both players, at (800..872, 64..160) of player 1's half of a 1280 by 720 window while its
// camera still looks where it starts. False when they still show when the time is up.
inline bool WaitOutCountDown(unsigned long window, std::chrono::seconds limit = std::chrono::seconds(40)) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int clear = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::optional<View> view = Look(window);
        int ink = 0;
        for (int y = 64; view && y < 160 && y < view->height; ++y)
            for (int x = 800; x < 872 && x < view->width; ++x) {
                const unsigned p = view->pixels[static_cast<size_t>(y * view->width + x)];
                ink += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 150;
            }
        clear = view && ink < 20 ? clear + 1 : 0;
        if (clear >= 3)
            return true;
        std::this_thread::sleep_for(300ms);
    }
    return false;
}

} // namespace ZEL::WindowKit
