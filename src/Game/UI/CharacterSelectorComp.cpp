/*
 * Runs the two-player pick as a count that moves between 0 and 2, with one preview slot for each
 * player. A pick message under the scene builds the preview, stores the type in the selections
 * file and then raises the count. A back press reverses this a frame later: Update announces the
 * undone player, lowers the count and destroys that preview. Character buttons react to the
 * announcement and read the count to colour their outlines. Start must come before the first pick
 * or scene change because it sets both file paths.
 */
#include "Game/UI/CharacterSelectorComp.h"

#include "Engine/Animation/SkeletonAnimComp.h"
#include "Engine/App/Scene.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Resources/ResourceManager.h"
#include "Game/UI/MenuMessages.h"

#include <optional>

namespace ZEL {
namespace {

constexpr int kEscape = 27;
constexpr unsigned kPadB = 0x2000;

// The selections file as a JSON object: empty when it is missing, broken or not an object.
json ReadSelections(const std::string& path) {
    constexpr const char* kAfresh = "the choices are written afresh";
    std::optional<json> document = ReadJsonFile(path, kAfresh, IfMissing::Silent);
    if (!document)
        return json::object();
    if (!document->is_object()) {
        DebugPrint("%s: not a JSON object; %s\n", path.c_str(), kAfresh);
        return json::object();
    }
    // The value lives inside the optional, so a plain return would copy the whole document; the
    // move avoids that.
    return std::move(*document);
}

bool PadBackPressed(Input* input, int pad) {
    input->PollGamepads();
    return input->GamepadTriggered(pad, kPadB);
}

} // namespace

const char* CharacterSpineFile(int32_t characterType) {
    static const char* const kFiles[] = {"mermaid.spine",  "hanselgretel.spine", "cpnhook.spine",
                                         "peterpan.spine", "seawitch.spine",     "whiterabbit.spine",
                                         "redhood.spine",  "madhat.spine",       "wolf.spine"};
    // The upper bound is written by hand and must change with the table: type 8 gives the last
    // entry, "wolf.spine", while 9 would read past the end.
    if (characterType < 0 || characterType > 8)
        return nullptr;
    return kFiles[characterType];
}

std::vector<CharacterSelectorComp*> SelectorsIn(const Space* space) {
    std::vector<CharacterSelectorComp*> selectors;
    if (!space)
        return selectors;
    for (const GameObject* object : space->mChildren)
        if (object->mName == "SelectionController")
            if (CharacterSelectorComp* selector = object->GetComp<CharacterSelectorComp>())
                selectors.push_back(selector);
    return selectors;
}

CharacterSelectorComp* LastSelectorIn(const Space* space) {
    std::vector<CharacterSelectorComp*> selectors = SelectorsIn(space);
    return selectors.empty() ? nullptr : selectors.back();
}

void CharacterSelectorComp::Start() {
    // The menus start every space again; a second handler would count each pick twice.
    if (!mSubscribed) {
        Dispatcher()->Subscribe(GetSingleton<Scene>(), this, &CharacterSelectorComp::OnCharacterSelected);
        mSubscribed = true;
    }
    mSelectionsFile = "./data/jsons/Selections.json";
    mMapSelectFile = "./data/jsons/MapSelect.json";
}

void CharacterSelectorComp::Shutdown() {
    Dispatcher()->Unsubscribe(GetSingleton<Scene>(), &CharacterSelectorComp::OnCharacterSelected);
    mSubscribed = false;
    RemoveFromSystem();
}

void CharacterSelectorComp::Update() {
    Scene* scene = GetSingleton<Scene>();
    // A request raised before both players have chosen is not cleared here, so it takes effect
    // once the count reaches 2.
    if (mMapScreenRequest && mCount == 2) {
        scene->SetNextScene(mMapSelectFile, false);
        scene->ChangeScene();
    }
    if (mBackRequest) {
        // Built before the count drops, because the count is also the number of the last player to
        // choose: 2 undoes player 2, 1 undoes player 1, and 0 tells listeners there was nothing to
        // undo.
        playerUnselected undone(mCount);
        Dispatcher()->SendMessage(scene, &undone);
        if (mCount > 0)
            --mCount;
        Space* space = mOwner ? mOwner->mSpace : nullptr;
        // The count is already lowered here: undoing from 2 leaves 1 and takes the second slot,
        // undoing from 1 leaves 0 and takes the first. Binding a reference lets the member itself
        // be cleared below.
        GameObject*& preview = mCount == 1 && mSecondPreview ? mSecondPreview : mFirstPreview;
        if (preview) {
            if (space)
                space->DestroyObject(preview);
            // An emptied slot keeps ShowsPreview truthful and stops ShowPreview from destroying
            // the same object again.
            preview = nullptr;
        }
        mBackRequest = false;
    }
    Input* input = GetSingleton<Input>();
    if (input->KeyTriggered(kEscape) || PadBackPressed(input, 0) || PadBackPressed(input, 1))
        mBackRequest = true;
}

void CharacterSelectorComp::OnCharacterSelected(CharacterSelectedZELMessage* message) {
    const int32_t type = message->mCharacterType;
    const bool first = mCount == 0;
    // With both choices made, a further pick replaces player 2's. The undo message releases the
    // button that player held, and the count stays at 2.
    if (mCount == 2) {
        playerUnselected replaced(2);
        Dispatcher()->SendMessage(GetSingleton<Scene>(), &replaced);
    }
    ShowPreview(first ? mFirstPreview : mSecondPreview, type, first ? kFirstPreviewPoint : kSecondPreviewPoint);
    WriteChoice(first ? "player1" : "player2", type);
    // Capped because the map change tests for exactly 2 and an undo sends the count as the player
    // number; a count of 3 would break both.
    if (mCount < 2)
        ++mCount;
}

void CharacterSelectorComp::ShowPreview(GameObject*& slot, int32_t characterType, const ZEVec3& point) {
    Space* space = mOwner ? mOwner->mSpace : nullptr;
    if (!space)
        return;
    if (slot)
        space->DestroyObject(slot);
    GameObject* preview = GetSingleton<Factory>()->Create<GameObject>();
    // The slot is filled before anything can fail, so even a preview abandoned by the early return
    // below can still be found and destroyed by a later pick or undo.
    slot = preview;
    preview->mName = "Selection";
    preview->Initialize();
    preview->mSpace = space;
    space->AddChild(preview, false);

    TransformComp* transform = preview->AddComp<TransformComp>();
    SkeletonAnimComp* skeleton = preview->AddComp<SkeletonAnimComp>();
    if (!transform || !skeleton)
        return;
    // An unknown type has no file; the preview object is still made, but no skeleton data is
    // assigned to it here.
    if (const char* file = CharacterSpineFile(characterType))
        skeleton->my_spine = GetResource<SpineData>(file);
    skeleton->ResetAnimation();

    const Transform wanted(ZEVec3(0.0f, 0.0f, 0.0f), kPreviewScale, 0.0f);
    // The point and scale are meant in world space, so under a parent they are converted through
    // its inverse into local values. Without a parent, local and world are the same.
    if (TransformComp* parent = transform->mParentTransform) {
        transform->mLocal.mScale = parent->mWorld.InverseConcat(wanted).mScale;
        transform->mLocal.mPosition = parent->mWorld.InvMultVec(point);
    } else {
        transform->mLocal.mScale = kPreviewScale;
        transform->mLocal.mPosition = point;
    }
    // Set directly as well, so the world position is already right before anything derives it from
    // the local one.
    transform->mWorld.mPosition = point;

    // The earlier call ran before the two components were added; this one runs with them in place,
    // ahead of Start.
    preview->Initialize();
    preview->Start();
    // The idle loops on track 0. Without an animation state or an animation of that name, the
    // preview simply gets no idle.
    if (skeleton->animation_state)
        if (spine::Animation* idle = skeleton->FindAnimation("character_idle"))
            skeleton->animation_state->setAnimation(0, idle, true);
}

void CharacterSelectorComp::WriteChoice(const char* player, int32_t characterType) {
    json document = ReadSelections(mSelectionsFile);
    // Indexing a missing key inserts a null, which is why null is replaced silently below while
    // any other non-object is reported. The reference points into the document, so a first pick of
    // type 3 turns "player1" into an object with "Type" 3 and leaves "player2" untouched.
    json& member = document[player];
    if (!member.is_object()) {
        if (!member.is_null())
            DebugPrint("%s: \"%s\" is not an object; it is written afresh\n", mSelectionsFile.c_str(), player);
        member = json::object();
    }
    member["Type"] = characterType;
    WriteJsonFile(mSelectionsFile, document, 4, "the pick still counts");
}

} // namespace ZEL
