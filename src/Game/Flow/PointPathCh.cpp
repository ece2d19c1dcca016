/*
 * Pays announced players by their distance to a set of points. Loading fills the points and their
 * radii, the getPlayer handler collects the players' transforms, and Update tests every player
 * against every point and books the pay in the shared Puntuations table. Start has to run before
 * the players are announced, since the list is filled only through that handler.
 */
#include "Game/Flow/PointPathCh.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Core/TransformComp.h"
#include "Game/Flow/Puntuations.h"
#include "Game/Player/Player.h"

namespace ZEL {
namespace {

constexpr const char* kReader = "PointPathCh";

} // namespace

void PointPathCh::Start() {
    // A level's spaces may start again; a second handler would count every player twice.
    if (mListenedTo || !mOwner || !mOwner->mSpace)
        return;
    // Serves both as the key needed to take the handler off and as the sign that it is filed.
    mListenedTo = mOwner->mSpace;
    Dispatcher()->Subscribe(mListenedTo, this, &PointPathCh::OnGetPlayer);
}

void PointPathCh::Shutdown() {
    if (mListenedTo)
        Dispatcher()->Unsubscribe(mListenedTo, &PointPathCh::OnGetPlayer);
    mListenedTo = nullptr;
    Dispatcher()->RemoveSender(this);
    RemoveFromSystem();
}

void PointPathCh::Update() {
    Puntuations* scores = GetSingleton<Puntuations>();
    for (TransformComp* transform : mPlayers) {
        const Player* player = transform->mOwner ? transform->mOwner->GetComp<Player>() : nullptr;
        // The world place, as for the checkpoints: a rider's local place is its platform's.
        const ZEVec2 p(transform->mWorld.mPosition.x, transform->mWorld.mPosition.y);
        // Compares squares, which spares a root; a player exactly on the edge counts. With radius
        // 3 and a point at (0, 0), a player at (2, 2) is in reach, as 8 <= 9. Two overlapping
        // points at 5 each pay 10 in one frame.
        for (size_t j = 0; j < mPoints.size() && j < mRadii.size(); ++j)
            if (mPoints[j].DistanceSq(p) <= mRadii[j] * mRadii[j])
                scores->AddPoints(player, mPointsPerHit);
    }
}

void PointPathCh::OnGetPlayer(getPlayer* message) {
    GameObject* object = message ? message->mPlayerObject : nullptr;
    if (!object || !object->GetComp<Player>())
        return;
    if (TransformComp* transform = object->GetComp<TransformComp>())
        mPlayers.push_back(transform);
}

void PointPathCh::FromJson(const json& value) {
    if (value.is_object() && value.contains("Point Gives to player"))
        ReadKey(value, "Point Gives to player", mPointsPerHit, kReader);
    int32_t unused = 0;
    // The number of points comes from the length of "Paths", not from this value.
    ReadKey(value, "NumOfPaths", unused, kReader);
    const json* paths = ReadArrayKey(value, "Paths", kReader);
    if (!paths)
        return;
    for (const json& entry : *paths) {
        ZEVec2 point;
        float radius = 0.0f;
        ReadKey(entry, "X:", point.x, kReader);
        ReadKey(entry, "Y:", point.y, kReader);
        ReadKey(entry, "Radius:", radius, kReader);
        // Both lists grow together, even for an entry lacking a key, so one position means the
        // same point in each.
        mPoints.push_back(point);
        mRadii.push_back(radius);
    }
}

void PointPathCh::ToJson(json& value) {
    value["Point Gives to player: "] = mPointsPerHit;
    value["NumOfPaths"] = mPoints.size();
    json paths = json::array();
    for (size_t j = 0; j < mPoints.size(); ++j)
        paths.push_back({{"X:", mPoints[j].x}, {"Y:", mPoints[j].y}, {"Radius:", j < mRadii.size() ? mRadii[j] : 0.0f}});
    value["Paths"] = paths;
}

} // namespace ZEL
