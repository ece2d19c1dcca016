/*
 * Builds the animated skeletons of the level objects, the menu button and the HUD gauge entirely
 * from code. Each builder function lays down bones, hangs slots on them, paints pictures in
 * pixels, binds those pictures to slots as regions and then keys animations on the bones and
 * slots. The parts find each other by string, so a renamed bone, slot or attachment has to be
 * renamed in the calls that use it as well. Slots are listed from back to front, which makes their
 * order part of the look. The functions share no state: each fills a local builder and returns it,
 * and All gathers the results into one list.
 */
#pragma once
// The level objects, the menu button and the HUD gauge. Level objects play one animation,
// "animation", which the game starts once and drives itself (time scale, track time); the water
// current has its four; the menu button "idle" and "hovered". Sizes are about 100 units per
// game unit at the usual scale of 0.01, each centred on its origin unless said otherwise.
#include "SkeletonKit.h"

namespace Props {

using namespace Kit;

// The cap rests across y = -4 to 16 and the base across -21 to -3, so they overlap by one unit at
// rest. Pressing lowers the cap by 9, to -13 to 7, and since its slot comes after the base it
// sinks in front of it.
inline SkeletonBuilder Button() {
    SkeletonBuilder b("button");
    b.Bone("root", "", 0, 0);
    b.Bone("cap", "root", 0, -4);
    b.Slot("base", "root", "base");
    b.Slot("cap", "cap", "cap");
    Picture base(100, 18);
    base.Paint(RoundRect(1, 1, 99, 17, 5), Hex("#7a7f88"), Hex("#3c4048"), 2);
    b.Region("base", "base", base, 0, -12);
    Picture cap(64, 20);
    // The rectangle runs to 24 in a picture only 20 high, so the rounded corners at that end are
    // cut off and the cap meets the base with a flat edge.
    cap.Paint(RoundRect(1, 1, 63, 24, 8), Hex("#e04040"), Hex("#801818"), 2);
    cap.Paint(RoundRect(10, 4, 40, 8, 2), Hex("#ff9090"));
    b.Region("cap", "cap", cap, 0, 10);
    // The cap is down after 0.15. The equal keys at 0.5 hold it there and stretch the animation to
    // half a second.
    b.Animation("animation")
        .Translate("cap", {{0, 0, 0}, {0.15f, 0, -9}, {0.5f, 0, -9}})
        .Color("cap", {{0, Hex("#ffffffff")}, {0.15f, Hex("#b0b0b0ff")}, {0.5f, Hex("#b0b0b0ff")}});
    return b;
}

// A door 100 wide and 200 tall whose two wings slide apart behind its frame; the clipping
// polygon keeps the wings inside the doorway. `light` makes the pale door that the game tints
// in its player's colour.
inline SkeletonBuilder Door(const char* name, bool light) {
    Rgba wood = light ? Hex("#e8e8e8") : Hex("#a0622c");
    Rgba woodDark = light ? Hex("#9a9a9a") : Hex("#5a3412");
    Rgba frameColour = light ? Hex("#c8c8c8") : Hex("#6a6e78");
    SkeletonBuilder b(name);
    b.Bone("root", "", 0, 0);
    b.Bone("wingL", "root", -22, 0);
    b.Bone("wingR", "root", 22, 0);
    // The order matters here: the doorway comes before the clip and stays whole, the two wings lie
    // between the clip and its end slot, and the frame comes after them, so it is neither clipped
    // nor covered.
    b.Slot("doorway", "root", "doorway");
    b.Slot("clip", "root", "clip");
    b.Slot("wingL", "wingL", "wing");
    b.Slot("wingR", "wingR", "wingmirror");
    b.Slot("frame", "root", "frame");
    Picture doorway(8, 16);
    doorway.Paint(Rect(0, 0, 8, 16), Hex("#1e1610"));
    b.RegionSized("doorway", "doorway", doorway, 0, 0, 88, 188);
    // Clipping runs from this slot up to and including wingR. The polygon is 88 x 188, the same as
    // the dark doorway and the hole in the frame, so all three have to change together.
    b.Clip("clip", "clip", {-44, -94, 44, -94, 44, 94, -44, 94}, "wingR");
    // Each wing is 44 wide on a bone at -22 or 22, so the closed pair covers -44 to 44 and meets
    // at 0. Opening moves each by its own width: the left one then covers -88 to -44, just outside
    // the clip.
    Picture wing(44, 188);
    wing.Paint(Rect(0, 0, 44, 188), wood, woodDark, 2);
    for (float x : {11.0f, 22.0f, 33.0f})
        wing.Paint(Rect(x - 0.75f, 3, x + 0.75f, 185), woodDark);
    wing.Paint(Circle(36, 94, 3.5f), Hex("#e0c040"), Hex("#806010"), 1);
    // The right wing shows the same picture turned over, its handle towards the middle.
    b.Region("wingL", "wing", wing, 0, 0);
    // A half turn can stand in for a mirror image because the wing is symmetrical about its middle
    // height. The handle, 14 right of the picture's centre, lands at x = -8 on the left wing and
    // at x = 8 on the right one. The last argument names the picture of the left wing, so both
    // share it.
    b.Region("wingR", "wingmirror", wing, 0, 0, 180, 1, "default", "wing");
    Picture frame(100, 200);
    frame.Paint(Subtract(RoundRect(1, 1, 99, 199, 6), Rect(6, 6, 94, 194)), frameColour, Shade(frameColour, 0.6f), 2);
    b.Region("frame", "frame", frame, 0, 0);
    b.Animation("animation")
        .Translate("wingL", {{0, 0, 0}, {1, -44, 0}})
        .Translate("wingR", {{0, 0, 0}, {1, 44, 0}});
    return b;
}

// The key seems to spin about its upright axis because its x scale goes 1, 0, -1, 0, 1 while it
// bobs by 6 units. The glow sits on the same bone, so it bobs and flattens with the key.
inline SkeletonBuilder DoorKey() {
    SkeletonBuilder b("key");
    b.Bone("root", "", 0, 0);
    b.Bone("key", "root", 0, 0);
    b.Slot("glow", "key", "glow");
    b.Slot("key", "key", "key");
    Picture glow(40, 40);
    glow.Paint(Circle(20, 20, 19), Hex("#fff2a050"));
    // The ring's centre is at x = 14 in a picture 64 wide, 18 left of the middle, hence the offset
    // of -18. It is mirrored along with the key, so the glow stays on the ring through the whole
    // turn.
    b.Region("glow", "glow", glow, -18, 0, 0, 1.2f);
    Picture key(64, 32);
    Shape ring = Subtract(Circle(14, 16, 12), Circle(14, 16, 6));
    Shape shaft = Rect(24, 13, 62, 19);
    Shape teeth = Union(Rect(46, 19, 51, 27), Rect(55, 19, 60, 25));
    key.Paint(Union(ring, Union(shaft, teeth)), Hex("#f0c030"), Hex("#8a6a10"), 2);
    b.Region("key", "key", key, 0, 0);
    b.Animation("animation")
        .Translate("key", {{0, 0, 0}, {0.5f, 0, 6}, {1, 0, 0}})
        .Scale("key", {{0, 1, 1}, {0.25f, 0, 1}, {0.5f, -1, 1}, {0.75f, 0, 1}, {1, 1, 1}})
        .Color("glow", {{0, Hex("#ffffffff")}, {0.5f, Hex("#ffffff60")}, {1, Hex("#ffffffff")}});
    return b;
}

// A column of water 100 wide and 400 tall standing on its base at y = -200; the game lowers and
// raises it by the track time of the two moving animations.
inline SkeletonBuilder WaterCurrent() {
    SkeletonBuilder b("watercurrent");
    b.Bone("root", "", 0, 0);
    b.Bone("column", "root", 0, -200);
    // The foam rides the top of the column on a bone of its own, so it keeps its shape when the
    // column is squashed.
    b.Bone("surface", "root", 0, 196);
    const float bubbleX[3] = {-25, 8, 30};
    // The bubbles are children of the column, so their heights are measured from its base and
    // shrink with its scale.
    for (int i = 0; i < 3; ++i)
        b.Bone("bubble" + std::to_string(i + 1), "column", bubbleX[i], 0);
    b.Slot("water", "column", "water", Hex("#ffffffcc"));
    b.Slot("foam", "surface", "foam");
    for (int i = 0; i < 3; ++i)
        b.Slot("bubble" + std::to_string(i + 1), "bubble" + std::to_string(i + 1), "bubble");
    Picture water(25, 100);
    water.Gradient(Rect(0, 0, 25, 100), 0, Hex("#9ee8ff"), 100, Hex("#1f78c8"));
    water.Paint(Rect(4, 0, 7, 100), Hex("#ffffff30"));
    // The small picture is stretched to 100 x 400 and raised by 200, which puts its lower edge on
    // the bone. Scaling the column in y therefore lowers the top and leaves the base at -200.
    b.RegionSized("water", "water", water, 0, 200, 100, 400);
    Picture foam(100, 16);
    foam.Paint(Union(Union(Circle(12, 10, 8), Circle(35, 8, 9)), Union(Circle(62, 10, 8), Circle(86, 8, 9))),
               Hex("#f0fcff"));
    b.Region("foam", "foam", foam, 0, 0);
    Picture bubble(14, 14);
    bubble.Paint(Circle(7, 7, 6), Hex("#ffffff40"), Hex("#ffffffd0"), 1.5f);
    b.Region("bubble1", "bubble", bubble, 0, 0);
    b.Region("bubble2", "bubble", bubble, 0, 0);
    b.Region("bubble3", "bubble", bubble, 0, 0);

    // Keep this a reference: keys added to a copy would not reach the builder.
    AnimationBuilder& up = b.Animation("spine_animations_watercurrent_stayingup");
    up.Scale("column", {{0, 1, 1}, {1, 1, 1}})
        .Color("water", {{0, Hex("#ffffffcc")}, {0.5f, Hex("#ffffffe6")}, {1, Hex("#ffffffcc")}});
    // Each bubble rises through the column once a loop, starting at its own third of the loop.
    for (int i = 0; i < 3; ++i) {
        // Bubbles climb 360 units per loop, from 20 to 380. For the second one start is 1/3: it
        // begins at 140, reaches 380 at 2/3, drops to 20 and is back at 140 at time 1, so the loop
        // closes without a jump.
        float start = i / 3.0f;
        float atTop = 1.0f - start;
        std::vector<Key> keys = {{0, 0, 20 + 360 * start}};
        // Two keys at the same time make the bubble jump from the top to the bottom instead of
        // gliding down, so their order must stay. The first bubble needs no such pair, because its
        // jump falls on the end of the loop.
        if (i > 0)
            keys.insert(keys.end(), {{atTop, 0, 380}, {atTop, 0, 20}});
        keys.push_back({1, 0, i > 0 ? 20 + 360 * start : 380});
        up.Translate("bubble" + std::to_string(i + 1), keys);
    }
    // The foam's drop has to match the column's scale. At 0.15 the column is 60 high and its top
    // is at -140, while the foam goes from 196 to -144, 4 below the top, just as at full height.
    // The end values here are the start values of the idle animation.
    b.Animation("spine_animations_watercurrent_goingdown")
        .Scale("column", {{0, 1, 1}, {1, 1, 0.15f}})
        .Translate("surface", {{0, 0, 0}, {1, 0, -340}})
        .Color("water", {{0, Hex("#ffffffcc")}, {1, Hex("#ffffff99")}});
    // The low column swells a little: at scale 0.16 its top rises by 4, and the foam rises by the
    // same 4. The bubbles are made transparent, as they would be squashed along with the column.
    b.Animation("spine_animations_watercurrent_idle")
        .Scale("column", {{0, 1, 0.15f}, {0.5f, 1.04f, 0.16f}, {1, 1, 0.15f}})
        .Translate("surface", {{0, 0, -340}, {0.5f, 0, -336}, {1, 0, -340}})
        .Color("water", {{0, Hex("#ffffff99")}, {1, Hex("#ffffff99")}})
        .Color("bubble1", {{0, Hex("#ffffff00")}})
        .Color("bubble2", {{0, Hex("#ffffff00")}})
        .Color("bubble3", {{0, Hex("#ffffff00")}});
    // This is the reverse of going down, starting from the idle pose and ending at the full height
    // and water colour with which staying up begins.
    b.Animation("spine_animations_watercurrent_goingup")
        .Scale("column", {{0, 1, 0.15f}, {1, 1, 1}})
        .Translate("surface", {{0, 0, -340}, {1, 0, 0}})
        .Color("water", {{0, Hex("#ffffff99")}, {1, Hex("#ffffffcc")}});
    return b;
}

// Three blocks of 33 units stand side by side, from -49.5 to 49.5. They shake until 0.6, crack at
// 0.3 on the way, then fall apart, turn and fade out by 1.0.
inline SkeletonBuilder BreakablePlatform() {
    SkeletonBuilder b("breakable_platform");
    b.Bone("root", "", 0, 0);
    const float x[3] = {-33, 0, 33};
    for (int i = 0; i < 3; ++i)
        b.Bone("block" + std::to_string(i + 1), "root", x[i], 0);
    for (int i = 0; i < 3; ++i)
        b.Slot("block" + std::to_string(i + 1), "block" + std::to_string(i + 1), "block");
    Picture block(33, 30);
    block.Paint(RoundRect(0.5f, 0.5f, 32.5f, 29.5f, 4), Hex("#9a8a7a"), Hex("#4a3e32"), 2);
    block.Paint(Rect(3, 9, 30, 10.5f), Hex("#b8a898"));
    // The copy is taken once the plain block is finished, so the cracked one differs from it only
    // by the two cracks.
    Picture cracked = block;
    cracked.Paint(Polygon({8, 2, 13, 12, 10, 16, 17, 28, 15, 28, 8, 16, 11, 12, 6, 2}), Hex("#3a3026"));
    cracked.Paint(Polygon({24, 29, 21, 18, 26, 12, 28, 13, 23, 18, 26, 29}), Hex("#3a3026"));
    AnimationBuilder& a = b.Animation("animation");
    for (int i = 0; i < 3; ++i) {
        std::string slot = "block" + std::to_string(i + 1);
        // Both looks live in the same slot under different names. The slot starts with "block",
        // and the Attach keys below switch to "cracked" by that name.
        b.Region(slot, "block", block, 0, 0);
        b.Region(slot, "cracked", cracked, 0, 0);
        // Gives -1, 0 and 1 for the left, middle and right block, so the outer two drift outwards
        // and the middle one drops straight down.
        float side = static_cast<float>(i - 1);
        std::vector<Key> shake;
        // The offset flips between -2 and 2 every tenth of a second, and the middle block takes
        // the opposite sign, so neighbours shake against each other.
        for (int k = 0; k <= 6; ++k)
            shake.push_back({k * 0.1f, (k % 2 ? 2.0f : -2.0f) * (i % 2 ? -1 : 1), 0, true});
        // The last shake key is also at 0.6, so the block jumps from there to side * 6 and the
        // fall starts from this point. Each block falls 10 further than the one before it: 45, 55
        // and 65.
        shake.push_back({0.6f, side * 6, 0});
        shake.push_back({1.0f, side * 18, -45 - 10.0f * i});
        // The turn ends at -22, 8 and 38 degrees for the three blocks; the added 8 makes the
        // middle one tilt too.
        a.Translate(slot, shake)
            .Rotate(slot, {{0.6f, 0}, {1.0f, side * 30 + 8}})
            .Attach(slot, {{0, "block"}, {0.3f, "cracked"}})
            .Color(slot, {{0.6f, Hex("#ffffffff")}, {1.0f, Hex("#ffffff00")}});
    }
    return b;
}

// The pad's bone hangs from the spring's, so squeezing the spring also lowers the pad, from 22 to
// 11 above the spring's bone at half scale.
inline SkeletonBuilder BouncingPlatform() {
    SkeletonBuilder b("bouncing_platform");
    b.Bone("root", "", 0, 0);
    b.Bone("spring", "root", 0, -12);
    b.Bone("pad", "spring", 0, 22);
    b.Slot("base", "root", "base");
    b.Slot("spring", "spring", "spring");
    b.Slot("pad", "pad", "pad");
    Picture base(80, 12);
    base.Paint(RoundRect(1, 1, 79, 11, 4), Hex("#5a5f6a"), Hex("#2a2e36"), 2);
    b.Region("base", "base", base, 0, -16);
    Picture spring(40, 24);
    std::vector<float> zig;
    // Collects seven points as x, y pairs, alternating between the left and right side and
    // climbing 3.3 each time, from 2 to 21.8 in a picture 24 high.
    for (int i = 0; i <= 6; ++i) {
        zig.push_back(i % 2 ? 34.0f : 6.0f);
        zig.push_back(2 + i * 3.3f);
    }
    // Each step joins one point to the next. Testing i + 3 keeps the last read inside the list, so
    // the 14 numbers give six strokes.
    for (size_t i = 0; i + 3 < zig.size(); i += 2)
        spring.Paint(Capsule(zig[i], zig[i + 1], zig[i + 2], zig[i + 3], 2), Hex("#c0c6cc"));
    b.Region("spring", "spring", spring, 0, 11);
    Picture pad(100, 20);
    pad.Paint(RoundRect(1, 1, 99, 19, 9), Hex("#30c060"), Hex("#106030"), 2);
    pad.Paint(RoundRect(12, 4, 60, 8, 2), Hex("#90f0b0"));
    b.Region("pad", "pad", pad, 0, 8);
    // The pad inherits the spring's scale, so its own keys work against it: 0.5 * 1.6 gives 0.8
    // and 1.3 * 0.8 gives 1.04. The pad thus keeps nearly its own thickness while the spring
    // changes a lot.
    b.Animation("animation")
        .Scale("spring", {{0, 1, 1}, {0.1f, 1, 0.5f}, {0.25f, 1, 1.3f}, {0.5f, 1, 1}})
        .Scale("pad", {{0, 1, 1}, {0.1f, 1.1f, 1.6f}, {0.25f, 0.95f, 0.8f}, {0.5f, 1, 1}});
    return b;
}

// Rod and plate share the piston bone and move as one piece, the rod reaching 4 units into the
// plate. The housing's slot is last, so it covers the upper end of the resting rod.
inline SkeletonBuilder PressingMachine() {
    SkeletonBuilder b("pressing_machine");
    b.Bone("root", "", 0, 0);
    b.Bone("piston", "root", 0, 70);
    b.Slot("rod", "piston", "rod");
    b.Slot("plate", "piston", "plate");
    b.Slot("housing", "root", "housing");
    Picture housing(100, 40);
    housing.Paint(RoundRect(1, 1, 99, 39, 6), Hex("#6a6e78"), Hex("#30343c"), 2);
    for (float x : {18.0f, 50.0f, 82.0f})
        housing.Paint(Circle(x, 20, 4), Hex("#c0c6cc"), Hex("#50545c"), 1);
    b.Region("housing", "housing", housing, 0, 80);
    Picture rod(16, 100);
    rod.Paint(Rect(2, 0, 14, 100), Hex("#b0b6bc"), Hex("#60666c"), 2);
    b.Region("rod", "rod", rod, 0, -40);
    Picture plate(96, 24);
    plate.Paint(RoundRect(1, 1, 95, 23, 3), Hex("#4a4e57"), Hex("#1a1c22"), 2);
    for (int i = 0; i < 6; ++i)
        plate.Paint(Polygon({8.0f + i * 16, 23, 16.0f + i * 16, 23, 12.0f + i * 16, 17}), Hex("#e0c040"));
    b.Region("plate", "plate", plate, 0, -98);
    // The stroke is uneven: down 40 units in 0.25, a pause until 0.45, then a slower return until
    // 1. The plate is reddest on arrival and back to its own colour when the pause ends.
    b.Animation("animation")
        .Translate("piston", {{0, 0, 0}, {0.25f, 0, -40}, {0.45f, 0, -40}, {1, 0, 0}})
        .Color("plate", {{0, Hex("#ffffffff")}, {0.25f, Hex("#ffc0c0ff")}, {0.45f, Hex("#ffffffff")}});
    return b;
}

inline SkeletonBuilder Turret() {
    SkeletonBuilder b("turret");
    b.Bone("root", "", 0, 0);
    b.Bone("barrel", "root", 0, 4);
    b.Slot("barrel", "barrel", "barrel");
    // Starts without an attachment, so the flash is seen only while the animation shows it, from 0
    // to 0.1. Being on the barrel's bone, it recoils with the barrel.
    b.Slot("flash", "barrel", "");
    b.Slot("base", "root", "base");
    Picture base(80, 44);
    base.Paint(Union(Circle(40, 24, 20), RoundRect(2, 26, 78, 43, 4)), Hex("#7a4a9a"), Hex("#3a1a5a"), 2);
    base.Paint(Circle(40, 24, 7), Hex("#ffd040"));
    b.Region("base", "base", base, 0, -8);
    Picture barrel(50, 18);
    barrel.Paint(RoundRect(1, 1, 49, 17, 4), Hex("#4a4e57"), Hex("#1a1c22"), 2);
    b.Region("barrel", "barrel", barrel, 30, 0);
    Picture flash(30, 30);
    flash.Paint(Star(15, 15, 6, 14, 6), Hex("#ffe060e0"));
    b.Region("flash", "flash", flash, 62, 0);
    b.Animation("animation")
        .Translate("barrel", {{0, 0, 0}, {0.05f, -9, 0}, {0.5f, 0, 0}})
        .Attach("flash", {{0, "flash"}, {0.1f, ""}});
    return b;
}

// The trail hangs on the root and not on the ball, so it stays level while the ball makes its full
// turn. It tapers towards negative x, so the bullet is drawn as flying towards positive x.
inline SkeletonBuilder Bullet() {
    SkeletonBuilder b("bullet");
    b.Bone("root", "", 0, 0);
    b.Bone("ball", "root", 0, 0);
    b.Slot("trail", "root", "trail");
    b.Slot("ball", "ball", "ball");
    Picture trail(40, 20);
    trail.Paint(Polygon({0, 10, 40, 2, 40, 18}), Hex("#ffe06070"));
    b.Region("trail", "trail", trail, -24, 0);
    Picture ball(28, 28);
    ball.Paint(Circle(14, 14, 13), Hex("#2a2e36"), Hex("#0a0c10"), 2);
    ball.Paint(Rect(2, 12, 26, 16), Hex("#ffd040"));
    ball.Paint(Circle(9, 8, 3), Hex("#ffffff80"));
    b.Region("ball", "ball", ball, 0, 0);
    b.Animation("animation")
        .Rotate("ball", {{0, 0}, {0.25f, -180}, {0.5f, -360}})
        .Color("trail", {{0, Hex("#ffffffff")}, {0.25f, Hex("#ffffff80")}, {0.5f, Hex("#ffffffff")}});
    return b;
}

// The pick-up of the candy challenge; its "default" skin is the one the challenge puts on.
inline SkeletonBuilder Candy() {
    SkeletonBuilder b("candy");
    b.Bone("root", "", 0, 0);
    b.Bone("candy", "root", 0, 0);
    b.Slot("candy", "candy", "candy");
    // Paints one candy in the given colours. The wrapper ends come first, so the body covers their
    // inner tips.
    auto paint = [](Rgba main, Rgba stripe) {
        Picture p(56, 28);
        p.Paint(Polygon({2, 3, 16, 14, 2, 25}), main, Shade(main, 0.6f), 1.5f);
        p.Paint(Polygon({54, 3, 40, 14, 54, 25}), main, Shade(main, 0.6f), 1.5f);
        p.Paint(Ellipse(28, 14, 15, 11), main, Shade(main, 0.6f), 2);
        for (float x : {20.0f, 28.0f, 36.0f})
            p.Paint(Capsule(x - 3, 5, x + 3, 23, 1.5f), stripe);
        return p;
    };
    // Both skins fill the same slot under the same attachment name, so the one animation serves
    // either. The picture names differ to keep the two paintings apart.
    b.Region("candy", "candy", paint(Hex("#ff70a0"), Hex("#ffffff")), 0, 0, 0, 1, "default", "candy_default");
    b.Region("candy", "candy", paint(Hex("#60d0a0"), Hex("#f0fff8")), 0, 0, 0, 1, "mint", "candy_mint");
    b.Animation("animation")
        .Rotate("candy", {{0, 0}, {0.25f, 10}, {0.75f, -10}, {1, 0}})
        .Translate("candy", {{0, 0, 0}, {0.5f, 0, 5}, {1, 0, 0}});
    return b;
}

// A menu button's plate, 300 x 100; the text is the game's own, drawn over it.
inline SkeletonBuilder MenuButton() {
    SkeletonBuilder b("menu_button");
    b.Bone("root", "", 0, 0);
    b.Bone("plate", "root", 0, 0);
    b.Slot("glow", "plate", "");
    b.Slot("plate", "plate", "plate");
    Picture glow(80, 32);
    glow.Paint(RoundRect(1, 1, 79, 31, 12), Hex("#ffd84090"));
    // The glow is 330 x 128 behind a plate of 300 x 100, leaving a rim of about 15 units all
    // round. It shares the plate's bone and grows with it.
    b.RegionSized("glow", "glow", glow, 0, 0, 330, 128);
    Picture plate(300, 100);
    plate.Paint(RoundRect(2, 2, 298, 98, 24), Hex("#f4e4c0"), Hex("#7a4a22"), 5);
    plate.Paint(RoundRect(16, 12, 284, 22, 5), Hex("#fff8e8"));
    b.Region("plate", "plate", plate, 0, 0);
    // Clearing the glow at time 0 takes away what the hovered animation attached.
    b.Animation("idle")
        .Scale("plate", {{0, 1, 1}, {0.5f, 1.02f, 1.02f}, {1, 1, 1}})
        .Attach("glow", {{0, ""}});
    // The glow is attached at once but starts fully transparent, so it fades in over 0.25 and does
    // not pop up.
    b.Animation("hovered")
        .Scale("plate", {{0, 1, 1}, {0.25f, 1.1f, 1.1f}})
        .Attach("glow", {{0, "glow"}})
        .Color("glow", {{0, Hex("#ffffff00")}, {0.25f, Hex("#ffffffff")}})
        .Color("plate", {{0, Hex("#ffffffff")}, {0.25f, Hex("#fff4c0ff")}});
    return b;
}

// The ability gauge, 200 x 40: the game sets its track time to the fraction of the cooldown
// passed times the duration, so the bar fills from red to green and glows when ready.
inline SkeletonBuilder HudGauge() {
    SkeletonBuilder b("hud_gauge");
    b.Bone("root", "", 0, 0);
    // The bone stands at the left end of the bar and the region is shifted right by half its width
    // of 180, so scaling in x fills the bar from left to right.
    b.Bone("fill", "root", -90, 0);
    b.Slot("back", "root", "back");
    b.Slot("fill", "fill", "fill", Hex("#e04040ff"));
    b.Slot("frame", "root", "frame");
    b.Slot("ready", "root", "");
    Picture back(200, 40);
    back.Paint(RoundRect(1, 1, 199, 39, 12), Hex("#2a2430"));
    b.Region("back", "back", back, 0, 0);
    // The picture is white and pale grey, so the slot's colour, multiplied in, decides the colour
    // of the bar.
    Picture fill(16, 8);
    fill.Paint(Rect(0, 0, 16, 8), Hex("#ffffff"));
    fill.Paint(Rect(0, 1, 16, 3), Hex("#ffffffff"));
    fill.Paint(Rect(0, 5, 16, 8), Hex("#d8d8d8"));
    b.RegionSized("fill", "fill", fill, 90, 0, 180, 24);
    Picture frame(200, 40);
    // The opening is 182 x 26, one unit wider on every side than the full bar.
    frame.Paint(Subtract(RoundRect(1, 1, 199, 39, 12), RoundRect(9, 7, 191, 33, 6)), Hex("#e8d8b0"), Hex("#6a4a22"), 2);
    b.Region("frame", "frame", frame, 0, 0);
    Picture ready(220, 60);
    ready.Paint(RoundRect(1, 1, 219, 59, 22), Hex("#fff06060"));
    b.Region("ready", "ready", ready, 0, 0);
    // The bar starts at 0.02, a sliver of 3.6 units, and is about 92 wide and yellow at the
    // halfway point. The glow is attached only by the key at 1, so it shows only once the track
    // time gets there.
    b.Animation("animation")
        .Scale("fill", {{0, 0.02f, 1}, {1, 1, 1}})
        .Color("fill", {{0, Hex("#e04040ff")}, {0.5f, Hex("#e0c040ff")}, {1, Hex("#40d060ff")}})
        .Attach("ready", {{0, ""}, {1, "ready"}});
    return b;
}

// Builds every skeleton afresh on each call. The two doors come from the same function and differ
// in name and palette. A new object has to be added here to be part of the list.
inline std::vector<SkeletonBuilder> All() {
    std::vector<SkeletonBuilder> all;
    all.push_back(Button());
    all.push_back(Door("door", false));
    all.push_back(Door("personal_door", true));
    all.push_back(DoorKey());
    all.push_back(WaterCurrent());
    all.push_back(BreakablePlatform());
    all.push_back(BouncingPlatform());
    all.push_back(PressingMachine());
    all.push_back(Turret());
    all.push_back(Bullet());
    all.push_back(Candy());
    all.push_back(MenuButton());
    all.push_back(HudGauge());
    return all;
}

} // namespace Props
