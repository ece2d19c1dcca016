/*
 * Draws each part of the story from a few painted shapes on bones and moves them with keys in a
 * single animation. A scene function calls Backdrop first, so that it lies behind everything, then
 * adds its own slots from back to front, and calls Veil last to cover them. Backdrop and Veil must
 * get the same `framed` value, because one declares the clipping slot that the other fills. Walk
 * and Wave make the repeated keys for hopping and swinging. All() collects the finished builders
 * in story order.
 */
#pragma once
// The intro's seven scenes, a short picture story, one skeleton each in a folder named for the
// scene. Each plays its first animation, "animation", once; it opens from black and closes to
// black, so that one scene cuts to the next unseen. A scene fills 1600 x 900 units around its
// origin (16 x 9 game units at the usual scale of 0.01).
#include "SkeletonKit.h"

namespace Intro {

using namespace Kit;

// The frame reaches from -800 to 800 and from -450 to 450. Shapes that start or end beyond these
// limits come into view or leave it.
constexpr float kWidth = 1600;
constexpr float kHeight = 900;

// A simple figure used for the heroes and for the face in the mirror. Most scenes place it 60
// above its bone at scale 1.6: the body ends 58 below the picture's centre, so its foot is at 60 -
// 58 * 1.6, about 33 below the bone.
inline Picture Doll(Rgba body, Rgba skin) {
    Picture p(60, 120);
    p.Paint(Ellipse(30, 82, 24, 36), body, Shade(body, 0.55f), 3);
    p.Paint(Circle(30, 26, 21), skin, Shade(skin, 0.6f), 3);
    p.Paint(Circle(37, 22, 3.5f), Hex("#222222"));
    p.Paint(RoundRect(32, 33, 42, 36, 1.5f), Shade(skin, 0.5f));
    return p;
}

// A five-pointed star that fills a square of the given size, less one unit at the points. Size 28
// gives an outer radius of 13 and an inner one of 6.3.
inline Picture Star5(int size, Rgba colour) {
    Picture p(size, size);
    float h = size / 2.0f;
    p.Paint(Star(h, h, 5, h - 1, h * 0.45f), colour, Shade(colour, 0.7f), 1.5f);
    return p;
}

// The scene's backdrop, stretched over the whole frame and a little beyond. With `framed`, a
// clipping rectangle first cuts everything up to the veil to the frame, for scenes whose shapes
// come from beyond it; the veil closes that clip (see Veil).
inline void Backdrop(SkeletonBuilder& b, Rgba top, Rgba bottom, bool framed = true) {
    if (framed)
        b.Slot("frame", "root", "frame");
    // Declared after the "frame" slot, because a clip acts on the slots that follow it.
    b.Slot("backdrop", "root", "backdrop");
    Picture sky(64, 36);
    sky.Gradient(Rect(0, 0, 64, 36), 0, top, 36, bottom);
    // A gradient survives stretching, so a 64 x 36 picture is enough. The extra 100 units leave 50
    // beyond each edge of the frame.
    b.RegionSized("backdrop", "backdrop", sky, 0, 0, kWidth + 100, kHeight + 100);
}

// `y` is the middle of the strip, not its top: -380 with height 240 puts the top edge at -260 and
// the bottom at -500, below the frame. Slots declared earlier are covered by it, later ones stand
// in front.
inline void Ground(SkeletonBuilder& b, Rgba top, Rgba bottom, float y, float height) {
    b.Slot("ground", "root", "ground");
    Picture ground(64, 16);
    ground.Gradient(Rect(0, 0, 64, 16), 0, top, 16, bottom);
    b.RegionSized("ground", "ground", ground, 0, y, kWidth + 100, height);
}

// A black sheet over everything: from black in the first half second, to black in the last.
inline void Veil(SkeletonBuilder& b, AnimationBuilder& a, float duration, bool framed = true) {
    // LastSlot() has to be read before the veil's slot is added. The clip then ends at the last
    // slot of the scene and the veil stays outside it, so any slot a scene adds after this call is
    // neither clipped nor covered.
    if (framed)
        b.Clip("frame", "frame", {-kWidth / 2, -kHeight / 2, kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2,
                                  -kWidth / 2, kHeight / 2},
               b.LastSlot());
    b.Slot("veil", "root", "veil", Hex("#ffffff00"));
    Picture black(8, 8);
    black.Paint(Rect(0, 0, 8, 8), Hex("#000000"));
    b.RegionSized("veil", "veil", black, 0, 0, kWidth + 200, kHeight + 200);
    // For a 4 s scene the keys fall at 0, 0.5, 3.5 and 4 s. The duration must be more than one
    // second, or the two middle keys change places.
    a.Color("veil", {{0, Hex("#ffffffff")},
                     {0.5f, Hex("#ffffff00")},
                     {duration - 0.5f, Hex("#ffffff00")},
                     {duration, Hex("#ffffffff")}});
}

// Keys that move a bone from x0 to x1 between t0 and t1, hopping `hop` units every `step` s.
inline std::vector<Key> Walk(float x0, float x1, float t0, float t1, float step, float hop) {
    std::vector<Key> keys;
    int steps = std::max(1, static_cast<int>(std::lround((t1 - t0) / step)));
    for (int i = 0; i <= steps; ++i) {
        float f = static_cast<float>(i) / steps;
        keys.push_back({t0 + (t1 - t0) * f, x0 + (x1 - x0) * f, i % 2 ? hop : 0.0f});
    }
    return keys;
}

// Rotation keys that switch between +angle and -angle, starting at +angle. An even number of steps
// also ends there: 4 s in steps of 0.25 s gives 16 swings. The minimum of one step avoids a
// division by zero for very short spans.
inline std::vector<Key> Wave(float t0, float t1, float step, float angle) {
    std::vector<Key> keys;
    int steps = std::max(1, static_cast<int>(std::lround((t1 - t0) / step)));
    for (int i = 0; i <= steps; ++i)
        keys.push_back({t0 + (t1 - t0) * i / steps, i % 2 ? -angle : angle});
    return keys;
}

// Once upon a time: under the night sky a book opens and its story rises out of it.
inline SkeletonBuilder Scene1() {
    const float d = 4.0f;
    SkeletonBuilder b("SCENE 1");
    AnimationBuilder& a = b.Animation("animation");
    b.Bone("root", "", 0, 0);
    // Unframed, as the moon, stars and book stay inside the frame. The Veil call at the end passes
    // false to match.
    Backdrop(b, Hex("#0b1a3a"), Hex("#2a3f7a"), false);

    b.Bone("moon", "root", 520, 220);
    b.Slot("moon", "moon", "moon");
    Picture moon(80, 80);
    moon.Paint(Circle(40, 40, 36), Hex("#fff4c0"), Hex("#d8c880"), 3);
    moon.Paint(Circle(28, 30, 7), Hex("#efe0a0"));
    moon.Paint(Circle(50, 52, 5), Hex("#efe0a0"));
    b.Region("moon", "moon", moon, 0, 0, 0, 1.5f);
    a.Translate("moon", {{0, 0, -60}, {d, 0, 20}});

    const float starX[5] = {-620, -380, -120, 200, 330};
    const float starY[5] = {300, 180, 330, 260, 380};
    Picture star = Star5(28, Hex("#fff8d0"));
    for (int i = 0; i < 5; ++i) {
        std::string n = "star" + std::to_string(i + 1);
        b.Bone(n, "root", starX[i], starY[i]);
        b.Slot(n, n, "star");
        b.Region(n, "star", star, 0, 0);
        // Each star starts 0.3 s after the one before. The fifth starts at 1.2 s and has its
        // fourth key at 3.0 s, which must stay before the closing key at `d`.
        float t = 0.3f * i;
        a.Color(n, {{t, Hex("#ffffff20")}, {t + 0.6f, Hex("#ffffffff")}, {t + 1.2f, Hex("#ffffff50")},
                    {t + 1.8f, Hex("#ffffffff")}, {d, Hex("#ffffffc0")}});
    }

    b.Bone("book", "root", 0, -130);
    b.Bone("cover", "book", 0, 0);
    b.Bone("glitter", "book", 0, 80);
    // The order makes the book work: the closed cover hides the right page, and once it has turned
    // over, the left page lies on top of it.
    b.Slot("pageRight", "book", "page");
    b.Slot("cover", "cover", "coverFront");
    b.Slot("pageLeft", "book", "pageLeft", Hex("#ffffff00"));
    b.Slot("glitter", "glitter", "");
    Picture page(140, 190);
    page.Paint(RoundRect(1, 1, 139, 189, 6), Hex("#fff8e8"), Hex("#c8b890"), 2);
    for (int line = 0; line < 9; ++line)
        page.Paint(RoundRect(18, 26 + line * 17.0f, line % 3 == 2 ? 90 : 122, 29 + line * 17.0f, 1.5f), Hex("#b8a888"));
    b.Region("pageRight", "page", page, 150, 0, 0, 2);
    b.Region("pageLeft", "pageLeft", page, -150, 0, 0, 2, "default", "page");
    Picture front(150, 200);
    front.Paint(RoundRect(1, 1, 149, 199, 10), Hex("#7a2a1a"), Hex("#e0b040"), 5);
    front.Paint(Star(75, 90, 5, 40, 18), Hex("#e0b040"));
    front.Paint(RoundRect(30, 150, 120, 160, 3), Hex("#e0b040"));
    // The picture is set 160 to the right of the cover's bone, so it spans 10 to 310. The bone is
    // therefore the hinge, and a negative x scale lays the cover on the other side.
    b.Region("cover", "coverFront", front, 160, 0, 0, 2);
    Picture inside(150, 200);
    inside.Paint(RoundRect(1, 1, 149, 199, 10), Hex("#a04a2a"), Hex("#e0b040"), 5);
    b.Region("cover", "coverBack", inside, 160, 0, 0, 2);
    Picture glitter(120, 80);
    for (int i = 0; i < 6; ++i)
        glitter.Paint(Star(12 + i * 19.0f, i % 2 ? 22.0f : 58.0f, 4, 11, 3), Hex("#fff2a0"));
    b.Region("glitter", "glitter", glitter, 0, 0, 0, 2.5f);

    // The cover turns by scaling x from 1 to -1 between 0.6 and 2.0 s. It passes zero at 1.3 s,
    // when it is seen edge-on, so the outside is swapped for the inside and the left page reaches
    // full opacity at that moment. Changing one of these times means changing the others.
    a.Scale("book", {{0, 0.7f, 0.7f}, {1.0f, 1, 1}})
        .Scale("cover", {{0, 1, 1}, {0.6f, 1, 1}, {2.0f, -1, 1}})
        .Attach("cover", {{0, "coverFront"}, {1.3f, "coverBack"}})
        .Color("pageLeft", {{0, Hex("#ffffff00"), true}, {1.3f, Hex("#ffffffff")}})
        .Attach("glitter", {{0, ""}, {2.0f, "glitter"}})
        .Translate("glitter", {{2.0f, 0, 0}, {d, 0, 260}})
        .Color("glitter", {{2.0f, Hex("#ffffffff")}, {3.6f, Hex("#ffffff00")}});
    Veil(b, a, d, false);
    return b;
}

// The way through the forest: the trees pass and our hero sets out.
inline SkeletonBuilder Scene2() {
    const float d = 4.0f;
    SkeletonBuilder b("SCENE 2");
    AnimationBuilder& a = b.Animation("animation");
    b.Bone("root", "", 0, 0);
    // Framed, because trees wait beyond the right edge: the last one starts at -700 + 6 * 300 =
    // 1100, and the frame ends at 800.
    Backdrop(b, Hex("#8fd3ff"), Hex("#e8f6ff"));

    b.Bone("sun", "root", -560, 280);
    b.Slot("sun", "sun", "sun");
    Picture sun(80, 80);
    sun.Paint(Circle(40, 40, 36), Hex("#ffe060"), Hex("#ffb020"), 4);
    b.Region("sun", "sun", sun, 0, 0, 0, 1.5f);

    Picture hill(200, 60);
    hill.Paint(Ellipse(100, 60, 98, 58), Hex("#7cc46a"));
    b.Bone("hills", "root", 0, -200);
    b.Slot("hillA", "hills", "hill");
    b.Slot("hillB", "hills", "hillB");
    b.Region("hillA", "hill", hill, -450, 0, 0, 5);
    b.Region("hillB", "hillB", hill, 450, -20, 0, 4, "default", "hill");
    // The hills move 120 units in the time the trees move 600. The slower layer looks farther
    // away, which gives the walk its depth.
    a.Translate("hills", {{0, 0, 0}, {d, -120, 0}});

    Picture tree(60, 120);
    tree.Paint(Rect(26, 60, 34, 118), Hex("#7a4a22"));
    tree.Paint(Union(Circle(30, 34, 26), Union(Circle(16, 52, 14), Circle(44, 52, 14))), Hex("#3a9a3a"),
               Hex("#1e5e1e"), 3);
    b.Bone("trees", "root", 0, -150);
    for (int i = 0; i < 7; ++i) {
        std::string n = "tree" + std::to_string(i + 1);
        b.Slot(n, "trees", n);
        // Each tree has its own slot and attachment name but passes "tree" as the name of the
        // picture they share. Offsets and scales repeat every two and three trees, so neighbours
        // differ.
        b.Region(n, n, tree, -700 + i * 300.0f, (i % 2) * 20.0f, 0, 2.0f + 0.3f * (i % 3), "default", "tree");
    }
    a.Translate("trees", {{0, 0, 0}, {d, -600, 0}});
    Ground(b, Hex("#6ab84a"), Hex("#3a7a2a"), -380, 240);

    b.Bone("hero", "root", -560, -250);
    b.Slot("hero", "hero", "hero");
    b.Region("hero", "hero", Doll(Hex("#e04040"), Hex("#f2c9a0")), 0, 60, 0, 1.6f);
    // With the landscape sliding left, 480 units are enough to look like a long walk: the hero
    // goes from -560 to -80 and stays in the frame.
    a.Translate("hero", Walk(0, 480, 0, d, 0.25f, 14));
    Veil(b, a, d);
    return b;
}

// Two heroes meet at sunset and leap for joy.
inline SkeletonBuilder Scene3And4() {
    const float d = 4.5f;
    SkeletonBuilder b("SCENE 3 AND 4");
    AnimationBuilder& a = b.Animation("animation");
    b.Bone("root", "", 0, 0);
    Backdrop(b, Hex("#ff9a5a"), Hex("#ffe3b0"));
    b.Bone("sun", "root", 0, -120);
    b.Slot("sun", "sun", "sun");
    Picture sun(100, 100);
    sun.Paint(Circle(50, 50, 48), Hex("#fff0a0c0"));
    sun.Paint(Circle(50, 50, 34), Hex("#ffd860"));
    b.Region("sun", "sun", sun, 0, 0, 0, 4);
    // The sun's slot comes before the ground's, so it sinks behind the horizon.
    a.Translate("sun", {{0, 0, 0}, {d, 0, -90}});
    Ground(b, Hex("#8a6a4a"), Hex("#5a3a2a"), -380, 240);

    b.Bone("red", "root", -700, -250);
    b.Bone("blue", "root", 700, -250);
    b.Slot("red", "red", "red");
    b.Slot("blue", "blue", "blue");
    b.Region("red", "red", Doll(Hex("#e04040"), Hex("#f2c9a0")), 0, 60, 0, 1.6f);
    b.Region("blue", "blue", Doll(Hex("#3a6ae0"), Hex("#f0c8a0")), 0, 60, 0, 1.6f);
    // Both heroes use the same keys with the sign of x turned round. They walk 560 units, take a
    // last step to 580 and so stop at -120 and 120, leaving room between them for the spark.
    for (int side = 0; side < 2; ++side) {
        float s = side ? -1.0f : 1.0f;
        // Eight steps, an even number, so the walk ends on the ground at 2 s and the leaps added
        // below start from there. Those keys must continue in rising time order.
        std::vector<Key> keys = Walk(0, 560 * s, 0, 2.0f, 0.25f, 12);
        keys.push_back({2.2f, 580 * s, 0});
        keys.push_back({2.55f, 580 * s, 150});
        keys.push_back({2.9f, 580 * s, 0});
        keys.push_back({3.5f, 580 * s, 0});
        keys.push_back({3.75f, 580 * s, 60});
        keys.push_back({4.0f, 580 * s, 0});
        a.Translate(side ? "blue" : "red", keys);
    }
    b.Bone("spark", "root", 0, -110);
    b.Slot("spark", "spark", "");
    Picture spark(90, 90);
    spark.Paint(Star(45, 45, 8, 44, 18), Hex("#fff4a0"), Hex("#ffb020"), 3);
    b.Region("spark", "spark", spark, 0, 0, 0, 2);
    // The spark stays detached until 2.5 s, just before the top of the first leap at 2.55 s. It
    // starts at size zero, overshoots to 1.6 and settles at 1.
    a.Attach("spark", {{0, ""}, {2.5f, "spark"}})
        .Scale("spark", {{2.5f, 0, 0}, {2.7f, 1.6f, 1.6f}, {3.0f, 1, 1}})
        .Rotate("spark", {{2.5f, 0}, {d, -120}});
    Veil(b, a, d);
    return b;
}

// A castle rises behind the hills as the sun comes up: the race will start there.
inline SkeletonBuilder Scene5() {
    const float d = 4.0f;
    SkeletonBuilder b("SCENE 5");
    AnimationBuilder& a = b.Animation("animation");
    b.Bone("root", "", 0, 0);
    Backdrop(b, Hex("#ffc0d8"), Hex("#fff4d8"));
    b.Bone("sun", "root", 480, -320);
    b.Slot("sun", "sun", "sun");
    Picture sun(80, 80);
    sun.Paint(Circle(40, 40, 36), Hex("#ffe070"), Hex("#ffa040"), 4);
    b.Region("sun", "sun", sun, 0, 0, 0, 2);
    a.Translate("sun", {{0, 0, 0}, {d, 0, 560}});

    // At -720 the castle is hidden: its flags reach to about -316, while the hills in front rise
    // above that where the towers stand. The hills' slots must stay after the castle's for it to
    // rise from behind them.
    b.Bone("castle", "root", 0, -720);
    b.Slot("towerL", "castle", "tower");
    b.Slot("towerR", "castle", "towerR");
    b.Slot("wall", "castle", "wall");
    Picture tower(60, 180);
    tower.Paint(Rect(6, 50, 54, 178), Hex("#c8c0d8"), Hex("#6a6080"), 3);
    tower.Paint(Polygon({0, 52, 30, 2, 60, 52}), Hex("#5a3a9a"), Hex("#2a1a5a"), 3);
    tower.Paint(RoundRect(22, 90, 38, 120, 8), Hex("#3a2a4a"));
    b.Region("towerL", "tower", tower, -230, 200, 0, 2);
    b.Region("towerR", "towerR", tower, 230, 200, 0, 2, "default", "tower");
    Picture wall(200, 120);
    std::vector<float> battlements = {0, 120, 0, 16};
    // Each turn adds a gap of 10 units at height 16 and a tooth of 10 at height 0: for i = 0 the
    // points are (10, 16), (10, 0), (20, 0), (20, 16). The last turn leaves out its fourth point,
    // since the wall's right side goes straight down from the tooth to (200, 120).
    for (int i = 0; i < 10; ++i) {
        float x = i * 20.0f;
        battlements.insert(battlements.end(), {x + 10, 16, x + 10, 0, x + 20, 0});
        if (i < 9)
            battlements.insert(battlements.end(), {x + 20, 16});
    }
    battlements.insert(battlements.end(), {200, 120});
    wall.Paint(Polygon(battlements), Hex("#d8d0e8"), Hex("#6a6080"), 3);
    wall.Paint(RoundRect(80, 60, 120, 120, 20), Hex("#5a3a2a"), Hex("#2a1a10"), 2);
    b.Region("wall", "wall", wall, 0, 120, 0, 2);
    Picture flag(40, 24);
    flag.Paint(Polygon({0, 0, 40, 6, 36, 12, 40, 18, 0, 24}), Hex("#e03040"), Hex("#801020"), 2);
    for (int side = 0; side < 2; ++side) {
        std::string n = side ? "flagR" : "flagL";
        b.Bone(n, "castle", side ? 230.0f : -230.0f, 380);
        b.Slot(n, n, n);
        // At scale 2 the flag is 80 wide, and its offset of 40 puts the left edge on the bone, so
        // it swings round its mast.
        b.Region(n, n, flag, 40, 0, 0, 2, "default", "flag");
        a.Rotate(n, Wave(0, d, 0.25f, side ? 10.0f : 14.0f));
    }
    // The castle waits half a second, until the veil has cleared, then rises 500 units, falls back
    // to 470 and settles at 480, like something heavy coming to rest.
    a.Translate("castle", {{0, 0, 0}, {0.5f, 0, 0}, {2.5f, 0, 500}, {2.8f, 0, 470}, {3.1f, 0, 480}});

    Picture hill(200, 60);
    hill.Paint(Ellipse(100, 60, 99, 59), Hex("#4a9a4a"), Hex("#2a6a2a"), 3);
    b.Bone("hills", "root", 0, -330);
    b.Slot("hillA", "hills", "hill");
    b.Slot("hillB", "hills", "hillB");
    b.Region("hillA", "hill", hill, -400, 0, 0, 5);
    b.Region("hillB", "hillB", hill, 420, -30, 0, 5, "default", "hill");
    Veil(b, a, d);
    return b;
}

// The race: both heroes dash for the flag.
inline SkeletonBuilder Scene6() {
    const float d = 4.0f;
    SkeletonBuilder b("SCENE 6");
    AnimationBuilder& a = b.Animation("animation");
    b.Bone("root", "", 0, 0);
    Backdrop(b, Hex("#a8e0ff"), Hex("#f0fbff"));
    Picture cloud(100, 50);
    cloud.Paint(Union(Circle(30, 30, 20), Union(Circle(55, 22, 22), Circle(75, 32, 18))), Hex("#ffffffe0"));
    for (int i = 0; i < 3; ++i) {
        std::string n = "cloud" + std::to_string(i + 1);
        b.Bone(n, "root", -500 + i * 500.0f, 280 - i * 40.0f);
        b.Slot(n, n, n);
        b.Region(n, n, cloud, 0, 0, 0, 2.0f + i * 0.5f, "default", "cloud");
        // The clouds get bigger from left to right and drift 160, 220 and 280 units, so the larger
        // ones look nearer.
        a.Translate(n, {{0, 0, 0}, {d, -160.0f - i * 60, 0}});
    }
    Ground(b, Hex("#6cc050"), Hex("#3a8a2a"), -360, 280);

    b.Bone("finish", "root", 640, -230);
    b.Bone("banner", "finish", 0, 260);
    b.Slot("pole", "finish", "pole");
    b.Slot("checkers", "banner", "checkers");
    Picture pole(12, 140);
    pole.Paint(RoundRect(1, 1, 11, 139, 4), Hex("#8a8a8a"), Hex("#3a3a3a"), 2);
    b.Region("pole", "pole", pole, 0, 140, 0, 2);
    Picture checkers(64, 40);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            checkers.Paint(Rect(x * 10.0f + 2, y * 9.0f + 2, x * 10.0f + 12, y * 9.0f + 11),
                           (x + y) % 2 ? Hex("#ffffff") : Hex("#202020"));
    // As with a real flag, the left edge is on the bone: 64 wide at scale 2 is 128, and the offset
    // is half of that.
    b.Region("checkers", "checkers", checkers, 64, 0, 0, 2);
    a.Rotate("banner", Wave(0, d, 0.2f, 6));

    // Blue leads at first; red catches up and wins by a head.
    const char* names[2] = {"red", "blue"};
    // Entry 0 of these arrays is red and entry 1 blue. At 1.8 s red is at -820 + 520 = -300 and
    // blue at -760 + 760 = 0; at 3.6 s red is at 440 and blue at 380. Blue's slot comes later and
    // its lane is lower, so it runs in front.
    const Rgba bodies[2] = {Hex("#e04040"), Hex("#3a6ae0")};
    const float startX[2] = {-820, -760};
    const float halfway[2] = {520, 760};
    const float endX[2] = {1260, 1140};
    const float laneY[2] = {-190, -330};
    Picture lines(60, 40);
    for (int i = 0; i < 3; ++i)
        lines.Paint(Capsule(6, 8 + i * 12.0f, 54 - i * 10.0f, 8 + i * 12.0f, 2.5f), Hex("#ffffffc0"));
    for (int i = 0; i < 2; ++i) {
        std::string n = names[i];
        b.Bone(n, "root", startX[i], laneY[i]);
        // The speed lines get a slot before their runner's and so lie behind it. They hang from
        // the same bone and share its hops and lean.
        b.Slot(n + "Lines", n, n + "Lines");
        b.Slot(n, n, n);
        b.Region(n + "Lines", n + "Lines", lines, -80, 70, 0, 2, "default", "lines");
        b.Region(n, n, Doll(bodies[i], Hex("#f2c9a0")), 0, 60, 0, 1.5f);
        std::vector<Key> run = Walk(0, halfway[i], 0, 1.8f, 0.2f, 18);
        std::vector<Key> rest = Walk(halfway[i], endX[i], 1.8f, 3.6f, 0.2f, 18);
        // Both parts have a key at 1.8 s with the same x, so the first key of the second is
        // dropped to keep the times strictly rising. That leaves 10 + 9 = 19 keys.
        run.insert(run.end(), rest.begin() + 1, rest.end());
        a.Translate(n, run)
            .Rotate(n, {{0, -10}, {d, -10}})
            .Color(n + "Lines", {{0, Hex("#ffffffff")}, {0.2f, Hex("#ffffff40")}, {0.4f, Hex("#ffffffff")},
                                 {0.6f, Hex("#ffffff40")}, {0.8f, Hex("#ffffffff")}});
    }
    Veil(b, a, d);
    return b;
}

// A magic mirror: stars, a moon and a face drift through the glass, cut to its round edge.
inline SkeletonBuilder Scene7() {
    const float d = 4.0f;
    SkeletonBuilder b("SCENE 7");
    AnimationBuilder& a = b.Animation("animation");
    b.Bone("root", "", 0, 0);
    // Unframed: nothing leaves the frame, and the mirror's own clip must not meet an active one.
    Backdrop(b, Hex("#1a0a2e"), Hex("#3a1a5e"), false);
    b.Bone("mirror", "root", 0, 20);
    // This slot has to come before the glass. The clip filled in below starts here and ends at
    // "face", so the glass, moon, stars and face are cut, while the mirror's rim is not.
    b.Slot("clip", "mirror", "clip");
    b.Slot("glass", "mirror", "glass");
    std::vector<float> circle;
    // A clip is a polygon, so the circle is made of 32 corners. Its radius of 262 lies under the
    // rim, which covers 258 to 296, so the straight edges are not seen.
    for (int i = 0; i < 32; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * i / 32;
        circle.push_back(262 * std::cos(angle));
        circle.push_back(262 * std::sin(angle));
    }
    Picture glass(64, 64);
    glass.Gradient(Rect(0, 0, 64, 64), 0, Hex("#6ab0ff"), 64, Hex("#c8a0ff"));
    // A square with a half side of 280 reaches past the circle of 262, so the glass fills it
    // completely and the clip makes it round.
    b.RegionSized("glass", "glass", glass, 0, 0, 560, 560);
    a.Color("glass", {{0, Hex("#ffffffff")}, {2, Hex("#ffd0f0ff")}, {d, Hex("#ffffffff")}});

    b.Bone("moon", "mirror", -420, 60);
    b.Slot("moon", "moon", "moon");
    Picture moon(80, 80);
    moon.Paint(Subtract(Circle(40, 40, 36), Circle(56, 32, 30)), Hex("#fff4c0"), Hex("#d8c880"), 3);
    b.Region("moon", "moon", moon, 0, 0, 0, 2);
    // The moon starts at -420 and ends at 400. With a radius of 72 it is outside the circle at
    // both ends, so it slides in and out at the rim.
    a.Translate("moon", {{0, 0, 0}, {d, 820, 40}}).Rotate("moon", {{0, 20}, {d, -40}});

    Picture star = Star5(30, Hex("#fffbe0"));
    for (int i = 0; i < 4; ++i) {
        std::string n = "star" + std::to_string(i + 1);
        b.Bone(n, "mirror", 380.0f - i * 60, -300.0f + i * 40);
        b.Slot(n, n, "star");
        b.Region(n, "star", star, 0, 0, 0, 2);
        a.Translate(n, {{0, 0, 0}, {d, -700.0f + i * 50, 480.0f - i * 70}})
            .Rotate(n, {{0, 0}, {d, 180.0f + 60 * i}});
    }
    b.Bone("face", "mirror", 0, -30);
    b.Slot("face", "face", "face", Hex("#ffffff00"));
    b.Region("face", "face", Doll(Hex("#8040c0"), Hex("#e8d8ff")), 0, 0, 0, 2.4f);
    // The face is fully transparent until 1.4 s, when its scale keys begin, so the change from its
    // resting size to 0.8 is not seen.
    a.Color("face", {{0, Hex("#ffffff00")}, {1.4f, Hex("#ffffff00")}, {2.4f, Hex("#ffffffc0")}, {d, Hex("#ffffffe0")}})
        .Scale("face", {{1.4f, 0.8f, 0.8f}, {d, 1.05f, 1.05f}});
    b.Clip("clip", "clip", circle, "face");

    // The name "frame" is free for the rim only because Backdrop was called unframed here;
    // otherwise it would already be the clipping slot's.
    b.Slot("frame", "mirror", "frame");
    Picture frame(300, 300);
    frame.Paint(Subtract(Circle(150, 150, 148), Circle(150, 150, 129)), Hex("#e0b040"), Hex("#806010"), 4);
    for (int i = 0; i < 8; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * i / 8;
        // Eight studs at radius 139, about the middle of the rim between 129 and 148.
        frame.Paint(Circle(150 + 139 * std::cos(angle), 150 + 139 * std::sin(angle), 6), Hex("#ff6080"), Hex("#a02040"), 2);
    }
    b.Region("frame", "frame", frame, 0, 0, 0, 2);
    Veil(b, a, d, false);
    return b;
}

// The end of the telling: a banner drops, confetti falls, and the curtain closes.
inline SkeletonBuilder Scene8() {
    const float d = 4.5f;
    SkeletonBuilder b("SCENE 8");
    AnimationBuilder& a = b.Animation("animation");
    b.Bone("root", "", 0, 0);
    Backdrop(b, Hex("#ffe08a"), Hex("#ffb0c0"));
    Ground(b, Hex("#e0a060"), Hex("#a06030"), -390, 220);

    const char* names[2] = {"red", "blue"};
    const Rgba bodies[2] = {Hex("#e04040"), Hex("#3a6ae0")};
    for (int i = 0; i < 2; ++i) {
        std::string n = names[i];
        b.Bone(n, "root", i ? 240.0f : -240.0f, -260);
        b.Slot(n, n, n);
        b.Region(n, n, Doll(bodies[i], Hex("#f2c9a0")), 0, 60, 0, 1.6f);
        std::vector<Key> hops;
        // The test compares the parity of k with the hero's index: red is up on odd keys and blue
        // on even ones, so they hop in turn. Ten keys half a second apart end exactly at `d`.
        for (int k = 0; k <= 9; ++k)
            hops.push_back({k * 0.5f, 0, (k % 2) != i ? 80.0f : 0.0f});
        a.Translate(n, hops);
    }

    b.Bone("banner", "root", 0, 760);
    b.Slot("banner", "banner", "banner");
    Picture banner(300, 80);
    // The tails are painted first, so the banner's body covers their inner ends.
    banner.Paint(Polygon({0, 10, 30, 40, 0, 70, 40, 70, 40, 10}), Hex("#a01828"));
    banner.Paint(Polygon({300, 10, 270, 40, 300, 70, 260, 70, 260, 10}), Hex("#a01828"));
    banner.Paint(RoundRect(30, 2, 270, 66, 8), Hex("#e03040"), Hex("#ffd040"), 5);
    banner.Paint(Star(150, 34, 5, 24, 10), Hex("#ffd040"));
    b.Region("banner", "banner", banner, 0, 0, 0, 2);
    // From 760, above the frame's top at 450, the banner drops to 220, bounces to 260 and rests at
    // 240.
    a.Translate("banner", {{0, 0, 0}, {0.4f, 0, 0}, {1.2f, 0, -540}, {1.4f, 0, -500}, {1.6f, 0, -520}});

    const Rgba colours[4] = {Hex("#ff4060"), Hex("#40c0ff"), Hex("#ffd040"), Hex("#60e080")};
    for (int i = 0; i < 12; ++i) {
        std::string n = "confetti" + std::to_string(i + 1);
        Picture scrap(12, 20);
        scrap.Paint(RoundRect(1, 1, 11, 19, 2), colours[i % 4]);
        b.Bone(n, "root", -720 + i * 130.0f, 520);
        b.Slot(n, n, n);
        // The colour and the picture name both follow i % 4, so twelve pieces need four pictures
        // and each name has one colour. Changing only one of the two would put different colours
        // under the same name.
        b.Region(n, n, scrap, 0, 0, 0, 2, "default", "confetti" + std::to_string(i % 4 + 1));
        float start = 0.3f + 0.17f * i;
        float spin = (i % 2 ? 1.0f : -1.0f) * (360 + 40 * i);
        // Each piece falls from 520 to -580, from above the frame to below it, starting 0.17 s
        // after the one before: the first falls from 0.3 to 2.9 s. It drifts by -90, 0 or 90
        // units, and neighbours spin in opposite directions.
        a.Translate(n, {{start, 0, 0}, {start + 2.6f, (i % 3 - 1) * 90.0f, -1100}}).Rotate(n, {{start, 0}, {start + 2.6f, spin}});
    }
    Veil(b, a, d);
    return b;
}

// Builds the scenes afresh on each call and returns them in the order of the story. A new scene
// has to be added here to be part of it.
inline std::vector<SkeletonBuilder> All() {
    std::vector<SkeletonBuilder> all;
    all.push_back(Scene1());
    all.push_back(Scene2());
    all.push_back(Scene3And4());
    all.push_back(Scene5());
    all.push_back(Scene6());
    all.push_back(Scene7());
    all.push_back(Scene8());
    return all;
}

} // namespace Intro
