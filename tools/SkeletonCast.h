/*
 * Paints the parts of a playable character as simple shapes, hangs them on one set of bones and
 * gives them one set of animations. Looks() holds the table of characters, and Character() turns
 * one row into a SkeletonBuilder: bones first, then slots in draw order, then the pictures for
 * those slots, then the animation keys. Slots refer to their pictures by plain strings, so the
 * names chosen in Character() must match the ones the Add functions register. Pictures measure y
 * downwards from their top edge, while bones and picture offsets measure it upwards, and
 * characters face +x.
 */
#pragma once
// The nine playable characters: one rig and one set of animations, each character in its own
// colours with its own hat, hair, tail or hand item. A character stands about 100 units tall
// with its feet on its origin, so at the usual scale of 0.01 a player object placed where it
// stands fills its 1 x 1 collider when that collider sits half a unit up, and growing the
// object's height keeps the feet on the ground.
#include "SkeletonKit.h"

namespace Cast {

using namespace Kit;

// The value picks one case in AddHeadExtras, which fills the slot in front of the head (Hat), the
// one behind it (Hair) or both (WolfHead).
enum class Extra { None, MermaidTail, Hat, TopHat, Tricorn, PointyHat, Hood, Ears, WolfHead, Hair };

// One row of the character table. Looks() fills the first six fields by position, and five of them
// are colours of the same type, so swapping two still compiles and only shows in the picture.
struct Look {
    const char* name;
    // `main` paints the torso and hood, `second` the sleeves and legs, `accent` the belt and fish
    // tail. `hair` also colours the hats, so a character with a hat gets its hat colour from
    // there.
    Rgba skin, main, second, accent, hair;
    Extra head = Extra::None;
    // Character() tests this for Hair alone and then adds the hair besides whatever `head` asks
    // for. If `head` brings its own back part, that part is the one shown at the start.
    Extra back = Extra::None;
    // Null means empty hands. The text doubles as the attachment name, and the pointer is copied
    // with the struct, so it has to point at something that outlives the Look, such as a literal.
    const char* handItem = nullptr; // "hook", "cookie", "orb", "watch", "basket", "teacup"
    // False leaves both leg slots empty and puts the fish tail in the tail slot, whatever `tail`
    // says.
    bool legs = true;
    bool tail = false; // a bushy tail (wolf) or a bobtail (rabbit)
    // The name under which the losing animation is registered. It is a field because "cpnhook"
    // uses "character_loose" where the other looks keep the default.
    const char* lose = "character_lose";
    Rgba eye = Hex("#222222");
};

// Outlines are derived from the fill colour, so a new look needs no outline colours of its own.
inline Rgba Dark(Rgba c) {
    return Shade(c, 0.55f);
}

// The eye, cheek and mouth sit right of the centre at x = 20, which is what makes the character
// face +x. Parts painted later cover earlier ones, so the glint must follow the eye.
inline Picture Head(const Look& l) {
    Picture p(40, 40);
    p.Paint(Circle(20, 20, 17), l.skin, Dark(l.skin), 2);
    p.Paint(Circle(27, 17, 2.8f), l.eye);
    p.Paint(Circle(27.8f, 16.2f, 0.9f), Hex("#ffffff"));
    p.Paint(Circle(29, 25, 3.2f), WithAlpha(Hex("#ff8a8a"), 0.45f));
    p.Paint(RoundRect(24, 27.5f, 31, 29.5f, 1), Dark(l.skin));
    return p;
}

// At its offset of 15 the 36-unit picture spans -3 to 33 around the torso bone, so it overlaps the
// tops of the legs and the neck joint at 30 and no gap opens when they turn.
inline Picture Torso(const Look& l) {
    Picture p(30, 36);
    p.Paint(RoundRect(2, 2, 28, 34, 8), l.main, Dark(l.main), 2);
    p.Paint(Rect(3, 24, 27, 28), l.accent);
    p.Paint(Circle(20, 12, 2), Shade(l.accent, 1.1f));
    return p;
}

// The shoulder is at the top of the picture and the hand at y = 25. Character() puts the centre at
// -11 from the arm bone, so the hand lies at 15 - 25 - 11 = -21, and AddHandItem places its items
// around that point.
inline Picture Arm(const Look& l) {
    Picture p(10, 30);
    p.Paint(Capsule(5, 5, 5, 20, 4), l.second, Dark(l.second), 1.5f);
    p.Paint(Circle(5, 25, 4), l.skin, Dark(l.skin), 1.5f);
    return p;
}

// Placed 15 below the hip, which is 32 above the ground, the centre of this 34-unit picture is at
// 17 and its lower edge at 0. That keeps the feet on the origin; a taller picture needs a new
// offset.
inline Picture Leg(const Look& l) {
    Picture p(14, 34);
    p.Paint(Capsule(6, 5, 6, 24, 5), l.second, Dark(l.second), 1.5f);
    p.Paint(RoundRect(2, 26, 13, 32, 3), Hex("#3a2a20"), Hex("#1a120c"), 1.5f);
    return p;
}

// Body and fin are joined before painting, so the outline runs round the whole shape and not
// across the place where they overlap.
inline Picture FishTail(const Look& l) {
    Picture p(26, 40);
    Shape body = Polygon({3, 0, 23, 0, 17, 28, 9, 28});
    Shape fin = Polygon({13, 26, 25, 39, 13, 34, 1, 39});
    p.Paint(Union(body, fin), l.accent, Dark(l.accent), 2);
    // The scales narrow with the body: half widths 6, 5 and 4 at heights 7, 14 and 21.
    for (int i = 0; i < 3; ++i)
        p.Paint(Ellipse(13, 7 + i * 7.0f, 6 - i, 2), Shade(l.accent, 1.2f));
    return p;
}

// Handles one extra per call, read from `head`, so Character() calls it a second time for hair.
// Offsets are measured from the head bone at the neck; the head's circle is centred 16 above it
// with radius 17, so its top is at 33. A value without a case adds nothing.
inline void AddHeadExtras(SkeletonBuilder& b, const Look& l) {
    switch (l.head) {
    case Extra::Hat: { // a green hunter's hat with a feather
        Picture p(44, 24);
        p.Paint(Polygon({6, 20, 38, 20, 32, 4, 12, 4}), l.hair, Dark(l.hair), 2);
        p.Paint(Rect(2, 18, 42, 22), Dark(l.hair));
        p.Paint(Ellipse(36, 8, 3, 8), Hex("#e8d060"));
        b.Region("headAccessory", "hat", p, 0, 34);
        break;
    }
    case Extra::TopHat: {
        Picture p(36, 40);
        p.Paint(Rect(7, 2, 29, 32), l.hair, Dark(l.hair), 2);
        p.Paint(Rect(7, 22, 29, 28), Hex("#e07a20"));
        p.Paint(RoundRect(1, 31, 35, 37, 3), l.hair, Dark(l.hair), 2);
        b.Region("headAccessory", "tophat", p, 0, 45);
        // The curls go behind the head. They reach 14 + 7 = 21 units from the middle, so about 4
        // units show on each side of a head of radius 17.
        Picture hair(44, 20);
        hair.Paint(Ellipse(8, 10, 7, 8), Hex("#ff8a1e"));
        hair.Paint(Ellipse(36, 10, 7, 8), Hex("#ff8a1e"));
        b.Region("backAccessory", "curls", hair, 0, 16);
        break;
    }
    case Extra::Tricorn: {
        Picture p(48, 22);
        p.Paint(Polygon({2, 18, 24, 2, 46, 18, 24, 14}), l.hair, Dark(l.hair), 2);
        p.Paint(Polygon({8, 17, 24, 12, 40, 17, 24, 15}), Hex("#e0b040"));
        p.Paint(Circle(24, 8, 3), Hex("#f4f4f4"));
        b.Region("headAccessory", "tricorn", p, 0, 33);
        break;
    }
    case Extra::PointyHat: {
        Picture p(44, 34);
        p.Paint(Polygon({4, 30, 40, 30, 10, 3}), l.hair, Dark(l.hair), 2);
        p.Paint(Ellipse(30, 14, 4, 11), Hex("#e03030"));
        b.Region("headAccessory", "pointyhat", p, -2, 36);
        break;
    }
    case Extra::Ears: {
        Picture p(36, 48);
        for (float x : {10.0f, 26.0f}) {
            p.Paint(Ellipse(x, 24, 7, 22), l.skin, Dark(l.skin), 2);
            p.Paint(Ellipse(x, 26, 3.5f, 16), Hex("#f5a9c0"));
        }
        // The ears are in the slot behind the head, which hides their roots, and they lean by -8
        // degrees.
        b.Region("backAccessory", "ears", p, 0, 48, -8);
        break;
    }
    case Extra::WolfHead: {
        Picture ears(40, 22);
        ears.Paint(Polygon({4, 21, 10, 2, 17, 21}), l.skin, Dark(l.skin), 2);
        ears.Paint(Polygon({22, 21, 30, 2, 36, 21}), l.skin, Dark(l.skin), 2);
        b.Region("backAccessory", "wolfears", ears, 0, 34);
        // The snout is drawn over the face and reaches 16 + 12 = 28 units forward, past the head's
        // edge at 17, which gives the wolf its profile. Its ears stay behind the head.
        Picture snout(26, 20);
        snout.Paint(Ellipse(13, 10, 12, 8), Shade(l.skin, 1.15f), Dark(l.skin), 2);
        snout.Paint(Ellipse(22, 7, 3.5f, 3), Hex("#1a1a1a"));
        snout.Paint(RoundRect(8, 14, 20, 16, 1), Dark(l.skin));
        b.Region("headAccessory", "snout", snout, 16, 10);
        break;
    }
    case Extra::Hood: {
        Picture hood(48, 50);
        hood.Paint(Polygon({24, 1, 46, 22, 42, 48, 6, 48, 2, 22}), l.main, Dark(l.main), 2);
        b.Region("backAccessory", "hood", hood, -2, 18);
        // The hood itself lies behind the head. This rim is drawn in front and has its middle cut
        // away, so only an arc over the forehead is left and the face stays open.
        Picture rim(44, 20);
        rim.Paint(Subtract(Ellipse(22, 18, 21, 17), Ellipse(24, 22, 17, 16)), l.main, Dark(l.main), 2);
        b.Region("headAccessory", "hoodrim", rim, 0, 30);
        break;
    }
    case Extra::Hair: {
        Picture hair(48, 56);
        hair.Paint(Union(Circle(24, 20, 20), Ellipse(16, 38, 13, 17)), l.hair, Dark(l.hair), 2);
        b.Region("backAccessory", "hair", hair, -5, 10);
        break;
    }
    default:
        break;
    }
}

// Paints the item named by the look and hangs it on the front arm, so it follows that arm in each
// animation. The names are compared as text; one that matches no branch still registers the blank
// 22 x 22 picture at the default place.
inline void AddHandItem(SkeletonBuilder& b, const Look& l) {
    if (!l.handItem)
        return;
    std::string item = l.handItem;
    Picture p(22, 22);
    float x = 3, y = -27;
    if (item == "hook") {
        // The hook and the basket replace the default canvas because their proportions differ, and
        // so they need their own offsets. Here the 24-unit picture centred at -32 has its top at
        // -20, which puts the start of the shaft at the hand (-21).
        p = Picture(16, 24);
        p.Paint(Subtract(Circle(8, 16, 7), Circle(10, 14, 4)), Hex("#c0c6cc"), Hex("#6a7078"), 1.5f);
        p.Paint(Rect(5, 1, 9, 12), Hex("#c0c6cc"), Hex("#6a7078"), 1.5f);
        x = 2;
        y = -32;
    } else if (item == "cookie") {
        p.Paint(Circle(11, 11, 9), Hex("#c27a3a"), Hex("#7a4a22"), 2);
        p.Paint(Circle(8, 9, 1.5f), Hex("#ffffff"));
        p.Paint(Circle(14, 9, 1.5f), Hex("#ffffff"));
        p.Paint(RoundRect(7, 13, 15, 15, 1), Hex("#ffffff"));
    } else if (item == "orb") {
        p.Paint(Circle(11, 11, 9), Hex("#c04fffcc"), Hex("#7020b0"), 2);
        p.Paint(Circle(8, 8, 2.5f), Hex("#ffffffaa"));
    } else if (item == "watch") {
        p.Paint(Circle(11, 12, 8), Hex("#e8c040"), Hex("#9a7a10"), 2);
        p.Paint(Circle(11, 12, 5), Hex("#fff8e0"));
        p.Paint(Rect(10.5f, 8, 11.5f, 12), Hex("#222222"));
        p.Paint(Rect(11, 11.5f, 14, 12.5f), Hex("#222222"));
    } else if (item == "basket") {
        p = Picture(26, 22);
        p.Paint(Subtract(Circle(13, 11, 9), Circle(13, 11, 6.5f)), Hex("#a0682c"));
        p.Paint(Polygon({2, 10, 24, 10, 20, 21, 6, 21}), Hex("#a0682c"), Hex("#5a3a16"), 2);
        p.Paint(Circle(9, 9, 3), Hex("#e03030"));
        x = 6;
        y = -30;
    } else if (item == "teacup") {
        p.Paint(Polygon({3, 6, 17, 6, 15, 18, 5, 18}), Hex("#ffffff"), Hex("#8a8aa0"), 1.5f);
        p.Paint(Subtract(Circle(18, 11, 4), Circle(18, 11, 2)), Hex("#ffffff"));
        p.Paint(Rect(4, 7, 16, 9), Hex("#b05a20"));
    }
    b.Region("handItem", item, p, x, y);
}

// Registers the four effect pictures in the "fx" slot, which starts empty. An animation shows one
// by its name, so renaming a picture here means changing the matching Attach key in AddAnimations.
inline void AddEffects(SkeletonBuilder& b) {
    Picture stars(60, 22);
    for (int i = 0; i < 3; ++i)
        stars.Paint(Star(10 + i * 20.0f, 11, 5, 9, 4), Hex("#ffe040"), Hex("#c09000"), 1.5f);
    b.Region("fx", "stars", stars, 0, 104);
    Picture shield(64, 64);
    shield.Paint(Circle(32, 32, 30), Hex("#7ac8ff66"), Hex("#b8e4ffee"), 3);
    // Radius 30 at scale 1.6 is 48, so around a centre at 50 the shield spans 2 to 98 and covers
    // the whole figure.
    b.Region("fx", "shield", shield, 10, 50, 0, 1.6f);
    Picture streak(36, 30);
    // The lines get shorter going down, ending at x = 32, 26 and 20, and the picture is placed at
    // -40, behind a character that faces +x.
    for (int i = 0; i < 3; ++i)
        streak.Paint(Capsule(4, 6 + i * 9.0f, 32 - i * 6.0f, 6 + i * 9.0f, 2), Hex("#ffffffaa"));
    b.Region("fx", "streak", streak, -40, 50);
    Picture sparkle(64, 64);
    sparkle.Paint(Star(32, 32, 4, 30, 7), Hex("#fff6c0cc"));
    sparkle.Paint(Star(32, 32, 8, 16, 6), Hex("#ffffffee"));
    b.Region("fx", "sparkle", sparkle, 0, 50, 0, 1.5f);
}

// Adds at most one kind of tail. The tests mirror the choice of the tail slot's name in
// Character(), so a change to one has to be made in the other.
inline void AddTail(SkeletonBuilder& b, const Look& l) {
    if (l.legs == false) {
        // The tail bends with three bones: each row of the mesh follows the bone at its height,
        // rows between two bones half and half.
        const float rows[4] = {2, -10, -22, -34};
        const char* bones[3] = {"tail1", "tail2", "tail3"};
        // Bone heights measured from the hip, adding up the offsets in Character(): -4, then -4 -
        // 12 = -16, then -28. If those bones move, these numbers must move too, or the mesh is
        // distorted at rest.
        const float boneY[3] = {-4, -16, -28};
        std::vector<std::vector<Influence>> weights;
        std::vector<float> uvs;
        for (int r = 0; r < 4; ++r) {
            for (int side = 0; side < 2; ++side) {
                float x = side ? 13.0f : -13.0f;
                std::vector<Influence> v;
                if (r == 0) {
                    // Each influence stores the corner relative to its own bone. Row 0 is at 2 and
                    // tail1 at -4, so the stored height is 6.
                    v.push_back({bones[0], x, rows[r] - boneY[0], 1});
                } else if (r == 3) {
                    v.push_back({bones[2], x, rows[r] - boneY[2], 1});
                } else {
                    // Both entries describe the same resting point. Row 1 at -10 is -6 from tail1
                    // and +6 from tail2; the halves agree until the bones turn, and then the
                    // corner moves to the average. The weights of a corner must add up to 1.
                    v.push_back({bones[r - 1], x, rows[r] - boneY[r - 1], 0.5f});
                    v.push_back({bones[r], x, rows[r] - boneY[r], 0.5f});
                }
                weights.push_back(v);
                uvs.push_back(static_cast<float>(side));
                // The four rows are evenly spaced, so r / 3 spreads the picture exactly from its
                // top (0) to its bottom (1).
                uvs.push_back(r / 3.0f);
            }
        }
        std::vector<int> triangles;
        for (int r = 0; r < 3; ++r) {
            int a = 2 * r;
            // Corners are numbered left, right, row by row, so row r starts at 2r. The first strip
            // gives 0, 1, 3 and 0, 3, 2, and the three strips make six triangles.
            triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        b.Mesh("tail", "fishtail", FishTail(l), weights, uvs, triangles);
    } else if (l.tail && l.head == Extra::WolfHead) {
        Picture p(24, 40);
        p.Paint(Ellipse(12, 20, 10, 18), l.skin, Dark(l.skin), 2);
        p.Paint(Ellipse(12, 33, 6, 5), Hex("#e8e8e8"));
        b.Region("tail", "bushytail", p, -10, -4, -40);
    } else if (l.tail) {
        Picture p(16, 16);
        p.Paint(Circle(8, 8, 7), Hex("#ffffff"), Hex("#c8c8c8"), 1.5f);
        b.Region("tail", "bobtail", p, -15, 6);
    }
}

// Adds the same animations to every look. They may turn tail1 and tail2 even for characters
// without a tail, because Character() creates those bones each time. Keys are offsets from the
// resting pose, with times in seconds; where the first and last keys are equal the animation can
// repeat without a jump.
inline void AddAnimations(SkeletonBuilder& b, const Look& l) {
    b.Animation("character_idle")
        .Scale("torso", {{0, 1, 1}, {0.6f, 1.02f, 1.04f}, {1.2f, 1, 1}})
        .Translate("head", {{0, 0, 0}, {0.6f, 0, 1.5f}, {1.2f, 0, 0}})
        .Rotate("armF", {{0, 2}, {0.6f, -3}, {1.2f, 2}})
        .Rotate("armB", {{0, -2}, {0.6f, 3}, {1.2f, -2}})
        .Rotate("tail1", {{0, 4}, {0.6f, -4}, {1.2f, 4}});
    // Arms swing against the legs. The hip rises by 3 at 0.15 and 0.45 s, when the legs pass each
    // other, so it bobs twice in one 0.6 s stride, and tail2 turns against tail1 to make the tail
    // wave.
    b.Animation("character_run")
        .Rotate("legF", {{0, 30}, {0.3f, -30}, {0.6f, 30}})
        .Rotate("legB", {{0, -30}, {0.3f, 30}, {0.6f, -30}})
        .Rotate("armF", {{0, -35}, {0.3f, 35}, {0.6f, -35}})
        .Rotate("armB", {{0, 35}, {0.3f, -35}, {0.6f, 35}})
        .Translate("hip", {{0, 0, 0}, {0.15f, 0, 3}, {0.3f, 0, 0}, {0.45f, 0, 3}, {0.6f, 0, 0}})
        .Rotate("torso", {{0, -8}, {0.6f, -8}})
        .Rotate("head", {{0, 4}, {0.6f, 4}})
        .Rotate("tail1", {{0, 12}, {0.3f, -12}, {0.6f, 12}})
        .Rotate("tail2", {{0, -8}, {0.3f, 8}, {0.6f, -8}});
    // Ends in the crouch and does not return. The hip drops to 25 while the legs shrink to 0.8 of
    // their 32 units, 25.6, so the feet stay within a unit of the ground.
    b.Animation("character_jump_anticipation")
        .Translate("hip", {{0, 0, 0}, {0.25f, 0, -7}})
        .Scale("legF", {{0, 1, 1}, {0.25f, 1, 0.8f}})
        .Scale("legB", {{0, 1, 1}, {0.25f, 1, 0.8f}})
        .Rotate("armF", {{0, 0}, {0.25f, -40}})
        .Rotate("armB", {{0, 0}, {0.25f, -30}})
        .Rotate("torso", {{0, 0}, {0.25f, -10}});
    b.Animation("character_jump_takeoff")
        .Translate("hip", {{0, 0, 4}, {0.4f, 0, 4}})
        .Rotate("legF", {{0, -20}, {0.2f, -10}, {0.4f, -20}})
        .Rotate("legB", {{0, 15}, {0.2f, 25}, {0.4f, 15}})
        .Rotate("armF", {{0, 150}, {0.2f, 160}, {0.4f, 150}})
        .Rotate("armB", {{0, 140}, {0.2f, 130}, {0.4f, 140}})
        .Scale("torso", {{0, 0.97f, 1.05f}, {0.4f, 0.97f, 1.05f}})
        .Rotate("tail1", {{0, -15}, {0.4f, -15}});
    b.Animation("character_jump_falling")
        .Rotate("armF", {{0, 110}, {0.25f, 135}, {0.5f, 110}})
        .Rotate("armB", {{0, 100}, {0.25f, 125}, {0.5f, 100}})
        .Rotate("legF", {{0, 15}, {0.25f, 25}, {0.5f, 15}})
        .Rotate("legB", {{0, -15}, {0.25f, -25}, {0.5f, -15}})
        .Rotate("head", {{0, 5}, {0.5f, 5}})
        .Rotate("tail1", {{0, 20}, {0.25f, 10}, {0.5f, 20}});
    b.Animation("character_dash")
        .Rotate("torso", {{0, -25}, {0.35f, -25}})
        .Rotate("head", {{0, 10}, {0.35f, 10}})
        .Rotate("armF", {{0, -70}, {0.175f, -80}, {0.35f, -70}})
        .Rotate("armB", {{0, -60}, {0.175f, -70}, {0.35f, -60}})
        .Rotate("legF", {{0, 45}, {0.175f, 50}, {0.35f, 45}})
        .Rotate("legB", {{0, -45}, {0.175f, -50}, {0.35f, -45}})
        .Rotate("tail1", {{0, -25}, {0.35f, -25}})
        .Attach("fx", {{0, "streak"}})
        .Color("fx", {{0, Hex("#ffffffcc")}, {0.175f, Hex("#ffffff66")}, {0.35f, Hex("#ffffffcc")}});
    // The stars are taken off at 0.95 s, just before the end, and the head's tint returns to white
    // at 1 s, so neither is left in the last pose.
    b.Animation("character_stun")
        .Rotate("head", {{0, 0}, {0.15f, 15}, {0.3f, -15}, {0.45f, 15}, {0.6f, -15}, {0.8f, 8}, {1, 0}})
        .Rotate("torso", {{0, 0}, {0.2f, 6}, {0.5f, -6}, {1, 0}})
        .Attach("fx", {{0, "stars"}, {0.95f, ""}})
        .Color("fx", {{0, Hex("#ffffffff")}, {0.25f, Hex("#ffffff80")}, {0.5f, Hex("#ffffffff")},
                      {0.75f, Hex("#ffffff80")}, {0.95f, Hex("#ffffffff")}})
        .Color("head", {{0, Hex("#ffffffff")}, {0.1f, Hex("#b8c0ffff")}, {0.9f, Hex("#b8c0ffff")}, {1, Hex("#ffffffff")}});
    b.Animation("character_block")
        .Rotate("armF", {{0, 0}, {0.15f, 80}, {1, 80}})
        .Rotate("armB", {{0, 0}, {0.15f, 70}, {1, 70}})
        .Rotate("torso", {{0, 0}, {0.15f, 5}, {1, 5}})
        .Attach("fx", {{0, "shield"}})
        .Color("fx", {{0, Hex("#ffffff00")}, {0.15f, Hex("#ffffffdd")}, {0.5f, Hex("#ffffff99")}, {1, Hex("#ffffffdd")}});
    // The front arm hangs down at rest, so 95 degrees points it forward, and scaling it along y
    // makes the reach longer. It holds from 0.35 to 0.6 s.
    b.Animation("character_grab")
        .Rotate("armF", {{0, 0}, {0.35f, 95}, {0.6f, 95}, {1, 0}})
        .Scale("armF", {{0, 1, 1}, {0.35f, 1, 1.25f}, {0.6f, 1, 1.25f}, {1, 1, 1}})
        .Rotate("torso", {{0, 0}, {0.35f, -12}, {0.6f, -12}, {1, 0}})
        .Rotate("legF", {{0, 0}, {0.35f, 20}, {1, 0}})
        .Rotate("legB", {{0, 0}, {0.35f, -15}, {1, 0}});
    // Turning the hip turns the body and limbs with it. The "fx" bone hangs from the root, so the
    // sparkle does not spin, but it does grow with the root to 1.3.
    b.Animation("character_transformation")
        .Rotate("hip", {{0, 0}, {0.75f, 180}, {1.5f, 360}})
        .Scale("root", {{0, 1, 1}, {0.75f, 1.3f, 1.3f}, {1.5f, 1, 1}})
        .Attach("fx", {{0, "sparkle"}, {1.45f, ""}})
        .Color("fx", {{0, Hex("#ffffff00")}, {0.4f, Hex("#ffffffff")}, {1.1f, Hex("#ffffffff")}, {1.45f, Hex("#ffffff00")}})
        .Color("torso", {{0, Hex("#ffffffff")}, {0.75f, Hex("#ffffa0ff")}, {1.5f, Hex("#ffffffff")}})
        .Color("head", {{0, Hex("#ffffffff")}, {0.75f, Hex("#ffffa0ff")}, {1.5f, Hex("#ffffffff")}});
    // The angles add up along the bones: the torso leans back by 12 and the head drops by 20,
    // leaving it 8 degrees forward.
    b.Animation(l.lose)
        .Rotate("head", {{0, -20}, {0.6f, -24}, {1.2f, -20}})
        .Translate("head", {{0, 0, -2}, {0.6f, 0, -4}, {1.2f, 0, -2}})
        .Rotate("torso", {{0, 12}, {0.6f, 14}, {1.2f, 12}})
        .Rotate("armF", {{0, 5}, {1.2f, 5}})
        .Rotate("armB", {{0, -5}, {1.2f, -5}})
        .Translate("hip", {{0, 0, -3}, {0.6f, 0, -4}, {1.2f, 0, -3}})
        .Rotate("tail1", {{0, 25}, {1.2f, 25}})
        .Color("torso", {{0, Hex("#c8c8d0ff")}, {1.2f, Hex("#c8c8d0ff")}})
        .Color("head", {{0, Hex("#c8c8d0ff")}, {1.2f, Hex("#c8c8d0ff")}});
}

// Assembles one character. Parents are declared before their children, and the order of the Slot
// calls is the draw order from back to front, so moving one changes what covers what.
inline SkeletonBuilder Character(const Look& l) {
    SkeletonBuilder b(l.name);
    b.Bone("root", "", 0, 0);
    b.Bone("hip", "root", 0, 32);
    b.Bone("torso", "hip", 0, 0, 0, 30);
    b.Bone("head", "torso", 0, 30, 0, 34);
    b.Bone("armB", "torso", -9, 27, 0, 26);
    b.Bone("armF", "torso", 9, 27, 0, 26);
    b.Bone("legB", "hip", -6, 0, 0, 32);
    b.Bone("legF", "hip", 6, 0, 0, 32);
    b.Bone("tail1", "hip", 0, -4);
    b.Bone("tail2", "tail1", 0, -12);
    b.Bone("tail3", "tail2", 0, -12);
    b.Bone("fx", "root", 0, 0);

    // The first match wins, so a head extra with a back part goes before plain hair. An empty
    // string leaves the slot empty.
    const char* back = l.head == Extra::Ears       ? "ears"
                       : l.head == Extra::WolfHead ? "wolfears"
                       : l.head == Extra::Hood     ? "hood"
                       : l.head == Extra::TopHat   ? "curls"
                       : l.back == Extra::Hair     ? "hair"
                                                   : "";
    const char* front = l.head == Extra::Hat         ? "hat"
                        : l.head == Extra::TopHat    ? "tophat"
                        : l.head == Extra::Tricorn   ? "tricorn"
                        : l.head == Extra::PointyHat ? "pointyhat"
                        : l.head == Extra::WolfHead  ? "snout"
                        : l.head == Extra::Hood      ? "hoodrim"
                                                     : "";
    const char* tail = !l.legs ? "fishtail" : l.tail ? (l.head == Extra::WolfHead ? "bushytail" : "bobtail") : "";
    // A grey tint for the far arm and leg, which use the same pictures as the near ones and would
    // otherwise be hard to tell from them.
    Rgba behind = Hex("#c4c4ccff");
    b.Slot("backAccessory", "head", back);
    b.Slot("tail", "tail1", tail);
    b.Slot("armB", "armB", "arm", behind);
    b.Slot("legB", "legB", l.legs ? "leg" : "", behind);
    b.Slot("torso", "torso", "torso");
    b.Slot("legF", "legF", l.legs ? "leg" : "");
    b.Slot("head", "head", "head");
    b.Slot("headAccessory", "head", front);
    b.Slot("armF", "armF", "arm");
    b.Slot("handItem", "armF", l.handItem ? l.handItem : "");
    b.Slot("fx", "fx");

    // AddHeadExtras looks only at `head`, so a copy with `head` set to Hair draws the hair and the
    // call below then adds the real head extra.
    if (l.back == Extra::Hair) {
        Look withHair = l;
        withHair.head = Extra::Hair;
        AddHeadExtras(b, withHair);
    }
    AddHeadExtras(b, l);
    b.Region("head", "head", Head(l), 0, 16);
    b.Region("torso", "torso", Torso(l), 0, 15);
    b.Region("armB", "arm", Arm(l), 0, -11);
    b.Region("armF", "arm", Arm(l), 0, -11);
    if (l.legs) {
        b.Region("legB", "leg", Leg(l), 0, -15);
        b.Region("legF", "leg", Leg(l), 0, -15);
    }
    AddTail(b, l);
    AddHandItem(b, l);
    AddEffects(b);
    AddAnimations(b, l);
    return b;
}

// The table of characters; the name becomes the name of the skeleton. A new row needs the six
// positional values, and the rest keep their defaults unless set.
inline std::vector<Look> Looks() {
    std::vector<Look> looks;
    // Sleeves are painted in the second colour, so giving it the skin's value leaves the arms
    // bare.
    Look mermaid{"mermaid", Hex("#f2c9a0"), Hex("#e85a8a"), Hex("#f2c9a0"), Hex("#1fa39a"), Hex("#ff7043")};
    mermaid.back = Extra::Hair;
    mermaid.legs = false;
    looks.push_back(mermaid);

    Look hansel{"hanselgretel", Hex("#f0c8a0"), Hex("#4f9a3a"), Hex("#7a4a22"), Hex("#e8d060"), Hex("#2f6b2a")};
    hansel.head = Extra::Hat;
    hansel.handItem = "cookie";
    looks.push_back(hansel);

    Look hook{"cpnhook", Hex("#e9b98f"), Hex("#b3202a"), Hex("#23305e"), Hex("#e0b040"), Hex("#1b1b1b")};
    hook.head = Extra::Tricorn;
    hook.handItem = "hook";
    hook.lose = "character_loose";
    looks.push_back(hook);

    Look peter{"peterpan", Hex("#f0c8a0"), Hex("#3cbf3c"), Hex("#2a8a2a"), Hex("#8a5a2a"), Hex("#2a9a2a")};
    peter.head = Extra::PointyHat;
    looks.push_back(peter);

    Look witch{"seawitch", Hex("#b9a3d9"), Hex("#5a2a82"), Hex("#2c1740"), Hex("#40c0b0"), Hex("#eeeeff")};
    witch.back = Extra::Hair;
    witch.handItem = "orb";
    witch.eye = Hex("#40103a");
    looks.push_back(witch);

    Look rabbit{"whiterabbit", Hex("#f8f8f8"), Hex("#c8312f"), Hex("#e6e6e6"), Hex("#e8c040"), Hex("#f8f8f8")};
    rabbit.head = Extra::Ears;
    rabbit.handItem = "watch";
    // Without a wolf's head this gives the round bobtail; the wolf below sets the same flag and
    // gets the bushy one.
    rabbit.tail = true;
    rabbit.eye = Hex("#d02040");
    looks.push_back(rabbit);

    Look red{"redhood", Hex("#f2c9a0"), Hex("#d6262c"), Hex("#6b4226"), Hex("#f4e8d0"), Hex("#6b4226")};
    red.head = Extra::Hood;
    red.handItem = "basket";
    looks.push_back(red);

    Look hatter{"madhat", Hex("#f2c9a0"), Hex("#6a3d9a"), Hex("#5b6b2a"), Hex("#e07a20"), Hex("#23463a")};
    hatter.head = Extra::TopHat;
    hatter.handItem = "teacup";
    looks.push_back(hatter);

    Look wolf{"wolf", Hex("#8a8f99"), Hex("#5a5f6a"), Hex("#4a4e57"), Hex("#b0b4bc"), Hex("#8a8f99")};
    wolf.head = Extra::WolfHead;
    wolf.tail = true;
    wolf.eye = Hex("#f0c020");
    looks.push_back(wolf);
    return looks;
}

} // namespace Cast
