#pragma once
// Everything of the skeletal runtime in one include: atlases and their texture loader, skeleton
// JSON reading, skeletons, animations, the animation state and clipping.
#include "Platform/Skeleton/Animation.h"
#include "Platform/Skeleton/AnimationState.h"
#include "Platform/Skeleton/Atlas.h"
#include "Platform/Skeleton/Attachment.h"
#include "Platform/Skeleton/AttachmentLoader.h"
#include "Platform/Skeleton/Color.h"
#include "Platform/Skeleton/Report.h"
#include "Platform/Skeleton/Skeleton.h"
#include "Platform/Skeleton/SkeletonClipping.h"
#include "Platform/Skeleton/SkeletonData.h"
#include "Platform/Skeleton/SkeletonJson.h"
