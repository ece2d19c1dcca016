#pragma once
// The whole math library in one include.
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/Vector.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Geometry.h"
