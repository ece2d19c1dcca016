#pragma once
// Every component class a scene may hold, known to the factory as the running game knows them:
// what a program that builds scenes from code (the generator, the tests that write levels of
// their own) files before it asks SceneKit for a component.
#include "Engine/Animation/SkeletonRenderable.h"
#include "Engine/Audio/Emitter.h"
#include "Engine/Audio/Listener.h"
#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Components/TextRenderable.h"
#include "Engine/Graphics/Components/TileMap.h"
#include "Engine/Logic/LogicTypes.h"
#include "Engine/Physics/Colliders.h"
#include "Engine/Physics/Physics.h"
#include "Game/GameLogicTypes.h"

namespace SceneKit {

inline void RegisterSceneClasses() {
    ZEL::Factory* factory = ZEL::GetSingleton<ZEL::Factory>();
    factory->Register<ZEL::TransformComp>();
    factory->Register<ZEL::Renderable>();
    factory->Register<ZEL::Camera>();
    factory->Register<ZEL::SkeletonRenderable>();
    factory->Register<ZEL::ParticleEmitter>();
    factory->Register<ZEL::TextRenderable>();
    factory->Register<ZEL::TileMap>();
    factory->Register<ZEL::ZELBoxCollider2D>();
    factory->Register<ZEL::ZELCircleCollider2D>();
    factory->Register<ZEL::EmiterComp>();
    factory->Register<ZEL::ListenerComp>();
    factory->Register<ZEL::rigidbody>();
    ZEL::InstallGameLogicTypes(&ZEL::RegisterGameLogicTypes);
    ZEL::LogicTypeRegistrar registrar(*factory);
    ZEL::RegisterLogicTypes(registrar);
}

} // namespace SceneKit
