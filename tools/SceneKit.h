#pragma once
// Builds scene and prefab files in the exact form the engine writes them. A component starts from
// what a fresh instance of its class writes (so every key the class writes is there, with its
// default) and takes the keys the scene gives over it; a key the class does not write is an error,
// which catches a misspelt key before the game silently ignores it. The shipped-scene tests then
// check that the engine reads each file without a word and writes it back unchanged.
#include "Engine/Core/Component.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/Singleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace SceneKit {

using Json = nlohmann::json;

// Set when a scene asked for something the engine cannot write; the generator then fails.
inline bool& Failed() {
    static bool failed = false;
    return failed;
}

inline void Fail(const std::string& what) {
    std::fprintf(stderr, "gen_scenes: %s\n", what.c_str());
    Failed() = true;
}

// Lays over onto base: objects key by key (only keys base has, unless open), anything else whole.
inline void Overlay(Json& base, const Json& over, const std::string& where, bool open) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        auto found = base.find(it.key());
        if (found == base.end()) {
            if (!open)
                Fail(where + ": key \"" + it.key() + "\" is not written by this class");
            base[it.key()] = it.value();
        } else if (found->is_object() && it.value().is_object()) {
            Overlay(*found, it.value(), where + "/" + it.key(), open);
        } else {
            *found = it.value();
        }
    }
}

// What a fresh component of the type writes, with "_type".
inline Json Defaults(const char* type) {
    ZEL::IBase* made = ZEL::GetSingleton<ZEL::Factory>()->Create(type);
    auto* comp = dynamic_cast<ZEL::IComp*>(made);
    if (!comp) {
        delete made;
        Fail(std::string("no component class \"") + type + "\" is registered");
        return Json{{"_type", type}};
    }
    Json value;
    value["_type"] = type;
    comp->ToJson(value);
    delete comp;
    return value;
}

// A component of the type: its written defaults with the given keys over them.
inline Json Comp(const char* type, const Json& keys = Json::object()) {
    Json value = Defaults(type);
    Overlay(value, keys, type, false);
    return value;
}

// For classes that write some keys only when they hold them: the given keys may be new.
inline Json OpenComp(const char* type, const Json& keys) {
    Json value = Defaults(type);
    Overlay(value, keys, type, true);
    return value;
}

inline Json Vec2(float x, float y) {
    return Json{{"x", x}, {"y", y}};
}
inline Json Vec3(float x, float y, float z) {
    return Json{{"x", x}, {"y", y}, {"z", z}};
}
inline Json Rgba(float r, float g, float b, float a = 1.0f) {
    return Json{{"r", r}, {"g", g}, {"b", b}, {"a", a}};
}

// A game object as GameObject::WriteJson writes it.
struct Object {
    std::string mName;
    std::string mTag;
    bool mEnabled = true;
    std::vector<Json> mComponents;
    std::vector<Json> mChildren;

    Object(std::string name, std::vector<Json> components = {}, std::vector<Json> children = {})
        : mName(std::move(name)), mComponents(std::move(components)), mChildren(std::move(children)) {}
    Object& Tag(std::string tag) {
        mTag = std::move(tag);
        return *this;
    }
    Object& Disabled() {
        mEnabled = false;
        return *this;
    }
    Object& Add(Json component) {
        mComponents.push_back(std::move(component));
        return *this;
    }
    Object& Child(Json child) {
        mChildren.push_back(std::move(child));
        return *this;
    }
    Json Write() const {
        Json value;
        value["Name"] = mName;
        value["Tag"] = mTag;
        value["Uid"] = static_cast<uint32_t>(0xFFFFFFFFu);
        value["Enabled"] = mEnabled;
        value["Components"] = List(mComponents);
        value["Children"] = List(mChildren);
        return value;
    }
    operator Json() const { return Write(); }

    // The files write an empty list as null.
    static Json List(const std::vector<Json>& entries) {
        Json list = nullptr;
        for (const Json& entry : entries)
            list.push_back(entry);
        return list;
    }
};

// An object and everything below it disabled, as a hidden space writes its objects back.
inline void DisableTree(Json& object) {
    object["Enabled"] = false;
    if (object["Children"].is_array())
        for (Json& child : object["Children"])
            DisableTree(child);
}

// A space: a game object with its draw order. A hidden one hides all its objects.
inline Json Space(const std::string& name, int32_t drawOrder, std::vector<Json> objects, bool enabled = true) {
    Object space(name, {}, std::move(objects));
    Json value = space.Write();
    if (!enabled)
        DisableTree(value);
    value["DrawOrder"] = drawOrder;
    return value;
}

inline Json SceneFile(const std::string& name, std::vector<Json> spaces) {
    return Json{{"name", name}, {"spaces", Object::List(spaces)}};
}

// ---------------------------------------------------------------------------------------------
// The engine's common components.

inline Json Transform(float x, float y, float z, float sx = 1.0f, float sy = 1.0f, float rotation = 0.0f) {
    return Comp("TransformComp", {{"Postion", Vec3(x, y, z)}, {"Scale", Vec2(sx, sy)}, {"Rotation", rotation}});
}

// A plain sprite of a picture, as Renderable::Initialize leaves it.
inline Json Sprite(const std::string& texture, const Json& more = Json::object()) {
    Json value = Comp("Renderable", {{"ModelResource", "Quad.model"},
                                     {"ShaderProgramResource", "TextureMap.shader"},
                                     {"TextureResource", texture}});
    Overlay(value, more, "Renderable", false);
    return value;
}

// A sprite of an atlas region.
inline Json AtlasSprite(const std::string& atlas, const std::string& region, const Json& more = Json::object()) {
    Json value = Comp("Renderable", {{"ModelResource", "Quad.model"},
                                     {"ShaderProgramResource", "TextureMap.shader"},
                                     {"AtlasResource", {{"Atlas", atlas}, {"Region", region}}}});
    Overlay(value, more, "Renderable", false);
    return value;
}

// A text of the default font, shown by its language-table key.
inline Json Text(const std::string& identifier, const Json& more = Json::object()) {
    Json value = Comp("TextRenderable", {{"Font", "HennyPenny-Regular"},
                                         {"Identifier", identifier},
                                         {"ShaderProgramResource", "text.shader"},
                                         {"TextureResource", "HennyPenny-Regular.png"}});
    Overlay(value, more, "TextRenderable", false);
    return value;
}

inline Json CameraComp(float viewWidth, float viewHeight, float vx, float vy, float vw, float vh, bool clear,
                       bool editor = false) {
    return Comp("Camera", {{"Clear?", clear},
                           {"Editor Camera", editor},
                           {"Viewport", {{"x", vx}, {"y", vy}, {"z", vw}, {"w", vh}}},
                           {"Viewrect", Vec2(viewWidth, viewHeight)}});
}

// The three cameras every space ends with: one over the whole window, a second one with an
// empty viewport, and the editor camera last, which the frame loop keeps switched off.
inline std::vector<Json> MenuCameras(float width = 1280.0f, float height = 720.0f) {
    return {Object("Camera", {Transform(0, 0, 20), CameraComp(width, height, 0, 0, 1, 1, true)}),
            Object("Camera 2", {Transform(0, 0, 20), CameraComp(width, height, 0, 0, 0, 0, false)}),
            Object("Editor Camera", {Transform(0, 0, 20), CameraComp(width, height, 0, 0, 1, 1, true, true)})};
}

inline void Append(std::vector<Json>& to, std::vector<Json> more) {
    for (Json& entry : more)
        to.push_back(std::move(entry));
}

} // namespace SceneKit
