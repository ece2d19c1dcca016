/*
 * Gathers bones, slots, attachments and keyframes as JSON values, with their pictures beside them,
 * and turns them into files in one last step. Attachment calls store a picture under a region name
 * and its JSON under skin, slot and attachment name; animation builders fill timelines. Write then
 * packs the pictures, paints the pages and dumps the JSON. The names that link bones, slots and
 * attachments are not checked here, so a misspelt one reaches the files as it is. Bones, slots and
 * keys come out in the order they were added.
 */
#pragma once
// The generator's workshop: skeletons described in code, their pictures packed into atlas pages,
// written as atlas text, skeleton JSON and page PNGs. Only the generator's headers include it.
#include "PictureKit.h"

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Kit {

using Json = nlohmann::ordered_json;

// Numbers as the files show them: three decimals, whole numbers without a fraction.
inline Json Num(double value) {
    double rounded = std::round(value * 1000.0) / 1000.0;
    // The bound keeps the cast within range. Going through an integer also turns a tiny negative
    // such as -0.0001 into 0 instead of -0.0; 2.0 gives 2 and 0.33333 gives 0.333.
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9)
        return Json(static_cast<long long>(rounded));
    return Json(rounded);
}

// A colour channel as the 8-bit value that the files and the page pictures hold.
inline uint8_t Byte(float v) {
    // Clamping first keeps overbright or negative channels from wrapping around in eight bits; 0.5
    // becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

inline std::string HexText(Rgba c) {
    // Eight hex digits and the terminator; Byte never yields more than two digits a channel, so
    // {1, 0.5, 0, 1} fits as ff8000ff.
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    return text;
}

// One key of a rotate, translate or scale timeline. Rotate reads only `a`; the other two take `a`
// as x and `b` as y. Both default to 0, so a scale key has to give both or the missing axis is
// written as 0.
struct Key {
    float time;
    float a = 0.0f;
    float b = 0.0f;
    bool stepped = false;
};

struct ColorKey {
    float time;
    Rgba color;
    bool stepped = false;
};

struct AttachKey {
    float time;
    std::string name; // empty: none
};

// Holds one animation as two JSON objects, bone name to timelines and slot name to timelines. The
// calls return the builder so that they can be chained. Calling one again for the same bone or
// slot appends to the existing timeline, and keys are not sorted, so they have to arrive in time
// order.
class AnimationBuilder {
public:
    AnimationBuilder& Rotate(const std::string& bone, const std::vector<Key>& keys) {
        // Indexing creates missing entries as null, and the first push_back turns the null into an
        // array. With no keys the timeline stays null.
        Json& list = mBones[bone]["rotate"];
        for (const Key& k : keys)
            list.push_back(CurveKey(k.time, k.stepped, {{"value", Num(k.a)}}));
        return *this;
    }
    AnimationBuilder& Translate(const std::string& bone, const std::vector<Key>& keys) {
        return XY(bone, "translate", keys);
    }
    AnimationBuilder& Scale(const std::string& bone, const std::vector<Key>& keys) {
        return XY(bone, "scale", keys);
    }
    AnimationBuilder& Color(const std::string& slot, const std::vector<ColorKey>& keys) {
        Json& list = mSlots[slot]["color"];
        for (const ColorKey& k : keys)
            list.push_back(CurveKey(k.time, k.stepped, {{"color", HexText(k.color)}}));
        return *this;
    }
    AnimationBuilder& Attach(const std::string& slot, const std::vector<AttachKey>& keys) {
        // An empty name is written as an explicit null, not left out, so the key still says that
        // the slot shows nothing from that time on.
        Json& list = mSlots[slot]["attachment"];
        for (const AttachKey& k : keys)
            list.push_back(Json{{"time", Num(k.time)}, {"name", k.name.empty() ? Json() : Json(k.name)}});
        return *this;
    }

    // Leaves out a group without timelines, so an untouched animation becomes an empty object.
    Json ToJson() const {
        Json out = Json::object();
        if (!mBones.empty())
            out["bones"] = mBones;
        if (!mSlots.empty())
            out["slots"] = mSlots;
        return out;
    }

private:
    AnimationBuilder& XY(const std::string& bone, const char* timeline, const std::vector<Key>& keys) {
        Json& list = mBones[bone][timeline];
        for (const Key& k : keys)
            list.push_back(CurveKey(k.time, k.stepped, {{"x", Num(k.a)}, {"y", Num(k.b)}}));
        return *this;
    }

    // Builds a key with the time first, then the values, then the curve; the ordered JSON type
    // keeps that order in the file. A key that isn't stepped gets no curve entry at all.
    static Json CurveKey(float time, bool stepped, Json values) {
        Json key{{"time", Num(time)}};
        for (auto& [k, v] : values.items())
            key[k] = v;
        if (stepped)
            key["curve"] = "stepped";
        return key;
    }

    Json mBones = Json::object();
    Json mSlots = Json::object();
};

// One influence of a mesh vertex, in the bone's space, in skeleton units.
struct Influence {
    std::string bone;
    float x, y, weight;
};

// Describes one skeleton and owns copies of its pictures until Write. Attachments may be added
// before or after the slots they name, because the two are only joined by name in the output.
class SkeletonBuilder {
public:
    explicit SkeletonBuilder(std::string name) : mName(std::move(name)) {}

    const std::string& Name() const { return mName; }
    // The slot added last, which is drawn on top.
    std::string LastSlot() const { return mSlots.empty() ? std::string() : mSlots.back()["name"].get<std::string>(); }

    // Fields that are zero, and an empty parent, are left out of the JSON. Bones are written in
    // call order, so add a parent before its children if the reader expects that.
    void Bone(const std::string& name, const std::string& parent, float x, float y, float rotation = 0.0f,
              float length = 0.0f) {
        Json bone{{"name", name}};
        if (!parent.empty())
            bone["parent"] = parent;
        if (length != 0.0f)
            bone["length"] = Num(length);
        if (x != 0.0f)
            bone["x"] = Num(x);
        if (y != 0.0f)
            bone["y"] = Num(y);
        if (rotation != 0.0f)
            bone["rotation"] = Num(rotation);
        mBones.push_back(bone);
    }

    void Slot(const std::string& name, const std::string& bone, const std::string& attachment = "",
              Rgba color = {1, 1, 1, 1}) {
        Json slot{{"name", name}, {"bone", bone}};
        // Compares the rounded text and not the floats, so a colour that would print as full white
        // counts as white and is left out.
        if (HexText(color) != "ffffffff")
            slot["color"] = HexText(color);
        // Written even when empty, as null, unlike the colour.
        slot["attachment"] = attachment.empty() ? Json() : Json(attachment);
        mSlots.push_back(slot);
    }

    // A region attachment showing the picture at `unitsPerPixel` skeleton units per pixel, centred
    // on (x, y) of the slot's bone. The picture is packed under `region` (default: the attachment's
    // name); several attachments may share one region.
    void Region(const std::string& slot, const std::string& name, const Picture& picture, float x, float y,
                float rotation = 0.0f, float unitsPerPixel = 1.0f, const std::string& skin = "default",
                const std::string& region = "") {
        // The path entry is needed only when the attachment's name differs from its region's, as
        // when several attachments share one picture.
        std::string regionName = region.empty() ? name : region;
        // If the region name is already taken, the earlier picture stays and this one is used only
        // for its size below. Attachments that share a region should therefore pass pictures of
        // the same size.
        AddPicture(regionName, picture);
        Json a = Json::object();
        if (regionName != name)
            a["path"] = regionName;
        if (x != 0.0f)
            a["x"] = Num(x);
        if (y != 0.0f)
            a["y"] = Num(y);
        if (rotation != 0.0f)
            a["rotation"] = Num(rotation);
        // The packed picture has a see-through margin; the attachment grows with it so that the
        // painted part keeps its size.
        a["width"] = Num((picture.Width() + 2 * kMargin) * unitsPerPixel);
        // For example, a picture 30 pixels high at 0.5 units per pixel gives (30 + 2) * 0.5 = 16
        // units, of which the painted part takes 15.
        a["height"] = Num((picture.Height() + 2 * kMargin) * unitsPerPixel);
        // The same skin, slot and name again replaces the attachment, though not the picture
        // packed for it.
        mSkins[skin][slot][name] = a;
    }

    // A region attachment that stretches the picture over width x height units. Its edge pixels
    // are repeated around it outside the region, so filtering keeps it solid to its border
    // however far it is stretched (backdrops, bars, sheets).
    void RegionSized(const std::string& slot, const std::string& name, const Picture& picture, float x, float y,
                     float width, float height, float rotation = 0.0f) {
        // The flag makes Write list the region without its margin, so width and height below apply
        // to the picture alone and need no growth as in Region.
        AddPicture(name, picture, true);
        Json a = Json::object();
        if (x != 0.0f)
            a["x"] = Num(x);
        if (y != 0.0f)
            a["y"] = Num(y);
        if (rotation != 0.0f)
            a["rotation"] = Num(rotation);
        a["width"] = Num(width);
        a["height"] = Num(height);
        mSkins["default"][slot][name] = a;
    }

    // A mesh over a picture: per vertex its influences and its place (u, v) in the unpadded picture.
    void Mesh(const std::string& slot, const std::string& name, const Picture& picture,
              const std::vector<std::vector<Influence>>& weights, const std::vector<float>& uvs,
              const std::vector<int>& triangles) {
        AddPicture(name, picture);
        float w = static_cast<float>(picture.Width() + 2 * kMargin);
        float h = static_cast<float>(picture.Height() + 2 * kMargin);
        Json a{{"type", "mesh"}};
        Json jw = Json::array();
        // Influences are written as given, without normalising the weights. There should be one
        // entry per vertex, in the same order as the uv pairs.
        for (const auto& vertex : weights) {
            Json influences = Json::array();
            for (const Influence& i : vertex)
                influences.push_back(Json::array({i.bone, Num(i.x), Num(i.y), Num(i.weight)}));
            jw.push_back(influences);
        }
        a["weights"] = jw;
        Json ju = Json::array();
        // Moves each pair from the bare picture to the one with its margin. With 30 pixels across,
        // u = 0 becomes 1/32, written 0.031, and u = 1 becomes 31/32, written 0.969. The list
        // needs an even length because i + 1 is read. The name must not already belong to a
        // RegionSized picture, whose region leaves out the margin counted here.
        for (size_t i = 0; i < uvs.size(); i += 2) {
            ju.push_back(Num((uvs[i] * picture.Width() + kMargin) / w));
            ju.push_back(Num((uvs[i + 1] * picture.Height() + kMargin) / h));
        }
        a["uvs"] = ju;
        a["triangles"] = triangles;
        mSkins["default"][slot][name] = a;
    }

    // A clipping polygon in the slot bone's space, clipping up to and including `endSlot`.
    void Clip(const std::string& slot, const std::string& name, const std::vector<float>& vertices,
              const std::string& endSlot) {
        Json v = Json::array();
        for (float f : vertices)
            v.push_back(Num(f));
        mSkins["default"][slot][name] = Json{{"type", "clipping"}, {"end", endSlot}, {"vertices", v}};
    }

    // Finds the animation by name or adds it, so one animation can be built up over several calls.
    // Adding a new name may move the vector's elements, so don't keep the returned reference
    // across a call that adds another.
    AnimationBuilder& Animation(const std::string& name) {
        for (auto& [n, a] : mAnimations) {
            if (n == name)
                return a;
        }
        mAnimations.emplace_back(name, AnimationBuilder());
        return mAnimations.back().second;
    }

    // Writes <root>/<name>/<name>.atlas, <name>.json and the pages <name>.png, <name>2.png ...,
    // replacing the folder.
    void Write(const std::filesystem::path& root) const;

private:
    // The margin belongs to the stored picture, one pixel on each side. The padding is empty page
    // space between pictures and along the page edges.
    static constexpr int kMargin = 1;
    static constexpr int kPadding = 2;
    // With padding and margin on both sides, the longest picture side that still fits is 512 - 4 -
    // 2 = 506 pixels.
    static constexpr int kMaxPage = 512;

    // The first picture under a name wins, along with its edge mode; later calls with that name
    // change nothing.
    void AddPicture(const std::string& name, const Picture& picture, bool repeatEdges = false) {
        for (const Packed& p : mPictures) {
            if (p.name == name)
                return;
        }
        Picture padded = picture.Padded(kMargin, repeatEdges);
        padded.Bleed(2);
        mPictures.push_back({name, std::move(padded), repeatEdges});
    }

    struct Packed {
        std::string name;
        Picture picture;
        // Stretched pictures' regions leave out the packing margin.
        bool stretched;
    };

    // One picture's place in the atlas. It points into mPictures, which must not change while
    // these exist; Write is const and leaves it alone. The picture itself stays upright, and the
    // stored width and height are swapped when it is turned.
    struct Placed {
        std::string name;
        const Picture* picture;
        bool stretched;
        bool rotated;
        int page, x, y;
        int StoredWidth() const { return rotated ? picture->Height() : picture->Width(); }
        int StoredHeight() const { return rotated ? picture->Width() : picture->Height(); }
    };

    // Shelf packing, tallest first; the smallest square page from 64 up that takes everything,
    // else as many 512 pages as needed. Returns the page size.
    int Pack(std::vector<Placed>& placed, int& pages) const;
    static bool PackInto(std::vector<Placed>& placed, int size, bool spill, int& pages);

    std::string mName;
    Json mBones = Json::array();
    Json mSlots = Json::array();
    // Skins keep their first-use order, "default" first.
    struct SkinMap {
        std::vector<std::pair<std::string, Json>> mSkins;
        // Finds or adds a skin. "default" goes to the front even when other skins came first,
        // which shifts them, so use the returned reference at once and don't store it.
        Json& operator[](const std::string& skin) {
            for (auto& [n, j] : mSkins) {
                if (n == skin)
                    return j;
            }
            if (skin == "default")
                return mSkins.insert(mSkins.begin(), {skin, Json::object()})->second;
            return mSkins.emplace_back(skin, Json::object()).second;
        }
    } mSkins;
    std::vector<Packed> mPictures;
    std::vector<std::pair<std::string, AnimationBuilder>> mAnimations;
};

// Fills shelves from left to right and top to bottom. Returns false if a picture can't fit even an
// empty page, or if the page is full and `spill` is off. After a failure some positions are
// already set and `pages` is unchanged; a later successful run overwrites every position.
inline bool SkeletonBuilder::PackInto(std::vector<Placed>& placed, int size, bool spill, int& pages) {
    int page = 0, x = kPadding, y = kPadding, shelf = 0;
    for (Placed& p : placed) {
        if (p.StoredWidth() + 2 * kPadding > size || p.StoredHeight() + 2 * kPadding > size)
            return false;
        // Starts a new shelf below the tallest picture of the current one. On a 64 page, a stored
        // 32x20 picture lands at (2, 2) and moves x to 36; a 28x18 one would need 66, so it goes
        // to (2, 24).
        if (x + p.StoredWidth() + kPadding > size) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        if (y + p.StoredHeight() + kPadding > size) {
            if (!spill)
                return false;
            ++page;
            x = kPadding;
            y = kPadding;
            shelf = 0;
        }
        p.page = page;
        p.x = x;
        p.y = y;
        x += p.StoredWidth() + kPadding;
        shelf = std::max(shelf, p.StoredHeight());
    }
    // Reached with no pictures as well, which gives one blank page.
    pages = page + 1;
    return true;
}

inline int SkeletonBuilder::Pack(std::vector<Placed>& placed, int& pages) const {
    // Pictures taller than wide are turned so that they lie flat, which keeps the shelves low.
    for (const Packed& p : mPictures)
        placed.push_back({p.name, &p.picture, p.stretched, p.picture.Height() > p.picture.Width(), 0, 0, 0});
    // Within a shelf no later picture is taller than the first, so little height is wasted. Ties
    // go by name, which keeps the layout independent of the order in which pictures were added.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.StoredHeight() != b.StoredHeight())
            return a.StoredHeight() > b.StoredHeight();
        return a.name < b.name;
    });
    for (int size = 64; size <= kMaxPage; size *= 2) {
        if (PackInto(placed, size, false, pages))
            return size;
    }
    // With spilling on, the only way to fail is a picture too big for an empty page.
    if (!PackInto(placed, kMaxPage, true, pages)) {
        std::fprintf(stderr, "%s: a picture is larger than a page\n", mName.c_str());
        std::exit(1);
    }
    return kMaxPage;
}

inline void SkeletonBuilder::Write(const std::filesystem::path& root) const {
    std::filesystem::path folder = root / mName;
    // Everything in the folder goes, so keep no handmade files there. This happens before packing,
    // so a failure further on leaves the folder incomplete.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    std::vector<Placed> placed;
    int pages = 1;
    int size = Pack(placed, pages);

    std::string atlas;
    for (int page = 0; page < pages; ++page) {
        // The first page has no number and the second gets 2: name.png, name2.png.
        std::string file = mName + (page ? std::to_string(page + 1) : "") + ".png";
        // Zeros make the unused parts of the page fully transparent.
        std::vector<uint8_t> pixels(size_t(size) * size * 4, 0);
        if (page)
            atlas += "\n";
        atlas += file + "\nsize: " + std::to_string(size) + ", " + std::to_string(size) +
                 "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
        for (const Placed& p : placed) {
            if (p.page != page)
                continue;
            const Picture& pic = *p.picture;
            // Traced for a turned picture 3 wide and 5 high at (10, 20): pixel (0, 0) goes to (14,
            // 20) and pixel (2, 4) to (10, 22), filling the 5x3 block that was reserved for it.
            for (int y = 0; y < pic.Height(); ++y) {
                for (int x = 0; x < pic.Width(); ++x) {
                    // Turned a quarter clockwise when stored: the upright top-left lands top-right.
                    int sx = p.rotated ? p.x + pic.Height() - 1 - y : p.x + x;
                    int sy = p.rotated ? p.y + x : p.y + y;
                    const Rgba& c = pic.At(x, y);
                    uint8_t* out = &pixels[(size_t(sy) * size + sx) * 4];
                    out[0] = Byte(c.r);
                    out[1] = Byte(c.g);
                    out[2] = Byte(c.b);
                    out[3] = Byte(c.a);
                }
            }
        }
        // Regions in name order, so the text does not depend on the packing order.
        std::vector<const Placed*> onPage;
        for (const Placed& p : placed) {
            if (p.page == page)
                onPage.push_back(&p);
        }
        std::sort(onPage.begin(), onPage.end(), [](const Placed* a, const Placed* b) { return a->name < b->name; });
        for (const Placed* p : onPage) {
            // Moves a stretched picture's region inside its margin: a stored width of 12 at x = 2
            // is listed as 10 at x = 3. The margin is equal on all sides, so this holds for turned
            // pictures too. The listed size stays upright even when rotate is true.
            int inset = p->stretched ? kMargin : 0;
            std::string w = std::to_string(p->picture->Width() - 2 * inset);
            std::string h = std::to_string(p->picture->Height() - 2 * inset);
            atlas += p->name + "\n  rotate: " + (p->rotated ? "true" : "false") + "\n  xy: " +
                     std::to_string(p->x + inset) + ", " + std::to_string(p->y + inset) + "\n  size: " + w + ", " + h +
                     "\n  orig: " + w + ", " + h + "\n  offset: 0, 0\n  index: -1\n";
        }
        std::string path = (folder / file).string();
        if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    // Binary mode keeps the line ends as plain \n on every platform, so the output does not vary
    // with the system.
    std::ofstream(folder / (mName + ".atlas"), std::ios::binary) << atlas;

    Json skeleton = Json::object();
    skeleton["bones"] = mBones;
    skeleton["slots"] = mSlots;
    Json skins = Json::array();
    // Skins are a list because their order counts. A skin appears only if an attachment was added
    // to it, and that includes "default".
    for (const auto& [name, attachments] : mSkins.mSkins)
        skins.push_back(Json{{"name", name}, {"attachments", attachments}});
    skeleton["skins"] = skins;
    // Animations are keyed by name and keep the order in which they were first asked for.
    Json animations = Json::object();
    for (const auto& [name, animation] : mAnimations)
        animations[name] = animation.ToJson();
    skeleton["animations"] = animations;
    std::ofstream(folder / (mName + ".json"), std::ios::binary) << skeleton.dump(1) << "\n";
}

} // namespace Kit
