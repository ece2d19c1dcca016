#pragma once
// Free functions on single numbers: angle conversion, trigonometry in radians and degrees,
// minimum, maximum, clamping, wrapping, powers of two and the engine's random numbers.

// Small members are defined in the headers so that callers inline them; `used` makes the
// library still carry a copy under each one's own name, since this library is the program's
// exported interface.
#define ZEL_MATH_INLINE [[gnu::used]] inline

namespace ZEL {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;
constexpr float kPi = 3.1415927f;
// Below this length a 2D vector counts as zero for normalisation, angles and projections;
// the same bound keeps inverse scale factors and the 3x3 inverse away from division by ~0.
constexpr float kMathEpsilon = 0.00001f;

float DegToRad(float degrees);
float RadToDeg(float radians);

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float SinDeg(float degrees);
float CosDeg(float degrees);
float TanDeg(float degrees);
// Radian results; NaN outside -1..1 for ASin and ACos, as the C run time gives.
float ASin(float x);
float ACos(float x);
float ATan(float x);
// Degree results.
float ASinDeg(float x);
float ACosDeg(float x);
float ATanDeg(float x);

int Min(int a, int b);
float Min(float a, float b);
int Max(int a, int b);
float Max(float a, float b);
// The upper bound is applied first, so with lo > hi the result is lo.
int Clamp(int x, int lo, int hi);
float Clamp(float x, float lo, float hi);
// Shifts x by the width of the range once when it lies outside; not a modulo.
float Wrap(float x, float lo, float hi);
// Both ends included.
bool InRange(float x, float lo, float hi);

// 1 for a power of two, else 0.
unsigned IsPowOf2(unsigned x);
// The smallest power of two strictly above x: 8 gives 16; 2^31 and above give 0.
unsigned NextPowOf2(unsigned x);
// The integer part of log2(x); 0 for 0 and 1.
unsigned LogBase2(unsigned x);

// The next value, 0 to 32767, of the one process-wide random sequence that every random
// helper of the engine and the game draws from.
int Rand15();
// Restarts that sequence, as srand does; the same seed gives the same values.
void SeedRand15(unsigned seed);
// Rand15() / 32767: 0 to 1, both ends possible.
float RandFloat01();
// lo + (hi - lo) * Rand15() / 32767: lo to hi, both ends possible.
float RandFloat(float lo, float hi);

} // namespace ZEL
