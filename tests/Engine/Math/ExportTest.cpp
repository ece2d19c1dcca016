// The math library is the program's exported interface: every operation must be in the
// dynamic symbol table of the built shared library under its own name, inline ones included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace {

// Each entry has to match what nm -C prints character for character, because the names are
// compared as whole strings. That spelling puts const after the type (ZEL::ZEVec2 const&),
// separates parameters with a comma and one space, and ends a const method with " const". Each
// overload needs its own entry. Return types are not part of an ordinary function's symbol, so a
// changed return type goes unnoticed here, while a changed parameter type makes the entry missing.
// Two literals without a comma between them join into one entry, as in the sixteen-float ZEMtx44
// constructor.
const char* const kExported[] = {
    // Scalar helpers
    "ZEL::DegToRad(float)", "ZEL::RadToDeg(float)", "ZEL::Sin(float)", "ZEL::Cos(float)", "ZEL::Tan(float)",
    "ZEL::SinDeg(float)", "ZEL::CosDeg(float)", "ZEL::TanDeg(float)", "ZEL::ASin(float)", "ZEL::ACos(float)",
    "ZEL::ATan(float)", "ZEL::ASinDeg(float)", "ZEL::ACosDeg(float)", "ZEL::ATanDeg(float)", "ZEL::Min(int, int)",
    "ZEL::Min(float, float)", "ZEL::Max(int, int)", "ZEL::Max(float, float)", "ZEL::Clamp(int, int, int)",
    "ZEL::Clamp(float, float, float)", "ZEL::Wrap(float, float, float)", "ZEL::InRange(float, float, float)",
    "ZEL::IsPowOf2(unsigned int)", "ZEL::NextPowOf2(unsigned int)", "ZEL::LogBase2(unsigned int)",
    "ZEL::RandFloat01()", "ZEL::RandFloat(float, float)", "ZEL::Rand15()", "ZEL::SeedRand15(unsigned int)",

    // ZEVec2
    "ZEL::ZEVec2::ZEVec2()", "ZEL::ZEVec2::ZEVec2(float)", "ZEL::ZEVec2::ZEVec2(float, float)",
    "ZEL::ZEVec2::operator=(ZEL::ZEVec2 const&)", "ZEL::ZEVec2::operator+(ZEL::ZEVec2 const&) const",
    "ZEL::ZEVec2::operator-(ZEL::ZEVec2 const&) const", "ZEL::ZEVec2::operator-() const",
    "ZEL::ZEVec2::operator*(float) const", "ZEL::ZEVec2::operator/(float) const",
    "ZEL::ZEVec2::operator*(ZEL::ZEVec2 const&) const", "ZEL::ZEVec2::Dot(ZEL::ZEVec2 const&) const",
    "ZEL::ZEVec2::operator+=(ZEL::ZEVec2 const&)", "ZEL::ZEVec2::operator-=(ZEL::ZEVec2 const&)",
    "ZEL::ZEVec2::operator*=(float)", "ZEL::ZEVec2::operator/=(float)",
    "ZEL::ZEVec2::CrossMag(ZEL::ZEVec2 const&) const", "ZEL::ZEVec2::Length() const", "ZEL::ZEVec2::LengthSq() const",
    "ZEL::ZEVec2::Distance(ZEL::ZEVec2 const&) const", "ZEL::ZEVec2::DistanceSq(ZEL::ZEVec2 const&) const",
    "ZEL::ZEVec2::FromAngle(float)", "ZEL::ZEVec2::GetAngle() const", "ZEL::ZEVec2::Normalize() const",
    "ZEL::ZEVec2::NormalizeThis()", "ZEL::ZEVec2::Perp() const", "ZEL::ZEVec2::Project(ZEL::ZEVec2 const&) const",
    "ZEL::ZEVec2::ProjectPerp(ZEL::ZEVec2 const&) const", "ZEL::ZEVec2::Lerp(ZEL::ZEVec2, ZEL::ZEVec2, float)",
    "ZEL::ZEVec2::Random(ZEL::ZEVec2, ZEL::ZEVec2)",

    // ZEVec3
    "ZEL::ZEVec3::ZEVec3()", "ZEL::ZEVec3::ZEVec3(float)", "ZEL::ZEVec3::ZEVec3(float, float, float)",
    "ZEL::ZEVec3::ZEVec3(ZEL::ZEVec2 const&, float)", "ZEL::ZEVec3::operator=(ZEL::ZEVec3 const&)",
    "ZEL::ZEVec3::operator ZEL::ZEVec2() const", "ZEL::ZEVec3::operator+(ZEL::ZEVec3 const&) const",
    "ZEL::ZEVec3::operator-(ZEL::ZEVec3 const&) const", "ZEL::ZEVec3::operator*(float) const",
    "ZEL::ZEVec3::operator/(float) const", "ZEL::ZEVec3::operator*(ZEL::ZEVec3 const&) const",
    "ZEL::ZEVec3::operator+=(ZEL::ZEVec3 const&)", "ZEL::ZEVec3::operator-=(ZEL::ZEVec3 const&)",
    "ZEL::ZEVec3::operator*=(float)", "ZEL::ZEVec3::operator/=(float)",
    "ZEL::ZEVec3::Cross(ZEL::ZEVec3 const&) const", "ZEL::ZEVec3::Length() const", "ZEL::ZEVec3::LengthSq() const",
    "ZEL::ZEVec3::Distance(ZEL::ZEVec3 const&) const", "ZEL::ZEVec3::DistanceSq(ZEL::ZEVec3 const&) const",
    "ZEL::ZEVec3::Normalize() const", "ZEL::ZEVec3::NormalizeThis()",
    "ZEL::ZEVec3::Project(ZEL::ZEVec3 const&) const",

    // ZEVec4
    "ZEL::ZEVec4::ZEVec4(float, float, float, float)", "ZEL::ZEVec4::operator=(ZEL::ZEVec4 const&)",
    "ZEL::ZEVec4::operator=(ZEL::ZEVec4&&)", "ZEL::ZEVec4::operator*(float const&) const",
    "ZEL::ZEVec4::operator*(ZEL::ZEVec4 const&) const", "ZEL::ZEVec4::operator+(ZEL::ZEVec4 const&) const",
    "ZEL::ZEVec4::operator-(ZEL::ZEVec4 const&) const", "ZEL::ZEVec4::operator*=(float const&)",
    "ZEL::ZEVec4::operator*=(ZEL::ZEVec4 const&)", "ZEL::ZEVec4::operator+=(ZEL::ZEVec4 const&)",
    "ZEL::ZEVec4::operator-=(ZEL::ZEVec4 const&)",

    // ZEMtx33 members
    "ZEL::ZEMtx33::ZEMtx33()", "ZEL::ZEMtx33::ZEMtx33(float, float, float, float, float, float, float, float, float)",
    "ZEL::ZEMtx33::operator=(ZEL::ZEMtx33 const&)", "ZEL::ZEMtx33::operator=(ZEL::ZEMtx33&&)",
    "ZEL::ZEMtx33::operator*(ZEL::ZEMtx33 const&) const", "ZEL::ZEMtx33::operator*(ZEL::ZEVec2 const&) const",
    "ZEL::ZEMtx33::MultVec(ZEL::ZEVec2 const&) const", "ZEL::ZEMtx33::operator*=(ZEL::ZEMtx33 const&)",
    "ZEL::ZEMtx33::Concat(ZEL::ZEMtx33 const&) const", "ZEL::ZEMtx33::MultVecDir(ZEL::ZEVec2 const&) const",
    "ZEL::ZEMtx33::SetIdentity()", "ZEL::ZEMtx33::Transpose() const", "ZEL::ZEMtx33::TransposeThis()",
    "ZEL::ZEMtx33::Identity()", "ZEL::ZEMtx33::RotRad(float)", "ZEL::ZEMtx33::RotDeg(float)",
    "ZEL::ZEMtx33::Scale(float, float)", "ZEL::ZEMtx33::Translate(float, float)",

    // ZEMtx33 free functions
    "ZEL::ZEMtx33Identity(ZEL::ZEMtx33*)", "ZEL::ZEMtx33Concat(ZEL::ZEMtx33*, ZEL::ZEMtx33*, ZEL::ZEMtx33*)",
    "ZEL::ZEMtx33Determinant(ZEL::ZEMtx33*)", "ZEL::ZEMtx33Inverse(ZEL::ZEMtx33*, ZEL::ZEMtx33*)",
    "ZEL::ZEMtx33InvTranspose(ZEL::ZEMtx33*, ZEL::ZEMtx33*)", "ZEL::ZEMtx33Transpose(ZEL::ZEMtx33*, ZEL::ZEMtx33*)",
    "ZEL::ZEMtx33GetRow(ZEL::ZEVec2*, unsigned int, ZEL::ZEMtx33*)",
    "ZEL::ZEMtx33GetCol(ZEL::ZEVec2*, unsigned int, ZEL::ZEMtx33*)",
    "ZEL::ZEMtx33SetRow(ZEL::ZEMtx33*, unsigned int, ZEL::ZEVec2*)",
    "ZEL::ZEMtx33SetCol(ZEL::ZEMtx33*, unsigned int, ZEL::ZEVec2*)", "ZEL::ZEMtx33Trans(ZEL::ZEMtx33*, float, float)",
    "ZEL::ZEMtx33TransApply(ZEL::ZEMtx33*, ZEL::ZEMtx33*, float, float)",
    "ZEL::ZEMtx33Scale(ZEL::ZEMtx33*, float, float)",
    "ZEL::ZEMtx33ScaleApply(ZEL::ZEMtx33*, ZEL::ZEMtx33*, float, float)", "ZEL::ZEMtx33Rot(ZEL::ZEMtx33*, float)",
    "ZEL::ZEMtx33RotDeg(ZEL::ZEMtx33*, float)", "ZEL::ZEMtx33RotApply(ZEL::ZEMtx33*, ZEL::ZEMtx33*, float)",
    "ZEL::ZEMtx33RotDegApply(ZEL::ZEMtx33*, ZEL::ZEMtx33*, float)",
    "ZEL::ZEMtx33MultVec(ZEL::ZEVec2*, ZEL::ZEMtx33*, ZEL::ZEVec2*)",
    "ZEL::ZEMtx33MultVecSR(ZEL::ZEVec2*, ZEL::ZEMtx33*, ZEL::ZEVec2*)",
    "ZEL::ZEMtx33MultVecArray(ZEL::ZEVec2*, ZEL::ZEMtx33*, ZEL::ZEVec2*, unsigned int)",
    "ZEL::ZEMtx33MultVecArraySR(ZEL::ZEVec2*, ZEL::ZEMtx33*, ZEL::ZEVec2*, unsigned int)",

    // ZEMtx44
    "ZEL::ZEMtx44::ZEMtx44()", "ZEL::ZEMtx44::operator=(ZEL::ZEMtx44 const&)",
    "ZEL::ZEMtx44::ZEMtx44(float, float, float, float, float, float, float, float, float, float, float, float, float, "
    "float, float, float)",
    "ZEL::ZEMtx44::ZEMtx44(float const*)", "ZEL::ZEMtx44::ZEMtx44(ZEL::ZEMtx33 const&)",
    "ZEL::ZEMtx44::operator=(ZEL::ZEMtx33 const&)", "ZEL::ZEMtx44::operator ZEL::ZEMtx33() const",
    "ZEL::ZEMtx44::operator*(ZEL::ZEMtx44 const&) const", "ZEL::ZEMtx44::Mult(ZEL::ZEMtx44 const&) const",
    "ZEL::ZEMtx44::operator*(float) const", "ZEL::ZEMtx44::Mult(float) const",
    "ZEL::ZEMtx44::operator+(ZEL::ZEMtx44 const&) const", "ZEL::ZEMtx44::operator-(ZEL::ZEMtx44 const&) const",
    "ZEL::ZEMtx44::operator/(float) const", "ZEL::ZEMtx44::operator*(ZEL::ZEVec3 const&) const",
    "ZEL::ZEMtx44::MultVec(ZEL::ZEVec3 const&) const", "ZEL::ZEMtx44::operator/(ZEL::ZEVec3 const&) const",
    "ZEL::ZEMtx44::MultVecSR(ZEL::ZEVec3 const&) const", "ZEL::ZEMtx44::MultThis(ZEL::ZEMtx44 const&)",
    "ZEL::ZEMtx44::MultThis(float)", "ZEL::ZEMtx44::operator()(unsigned int, unsigned int)",
    "ZEL::ZEMtx44::operator()(unsigned int, unsigned int) const", "ZEL::ZEMtx44::RowCol(unsigned int, unsigned int)",
    "ZEL::ZEMtx44::RowCol(unsigned int, unsigned int) const", "ZEL::ZEMtx44::Transpose() const",
    "ZEL::ZEMtx44::TransposeThis()", "ZEL::ZEMtx44::Print() const", "ZEL::ZEMtx44::Identity()",
    "ZEL::ZEMtx44::IdentityThis()", "ZEL::ZEMtx44::Zero()", "ZEL::ZEMtx44::ZeroThis()",
    "ZEL::ZEMtx44::Translate(float, float, float)", "ZEL::ZEMtx44::TranslateThis(float, float, float)",
    "ZEL::ZEMtx44::Scale(float, float, float)", "ZEL::ZEMtx44::ScaleThis(float, float, float)",
    "ZEL::ZEMtx44::RotateXYZ(float, float, float)", "ZEL::ZEMtx44::RotateZYX(float, float, float)",
    "ZEL::ZEMtx44::Rotate(float, float, float)", "ZEL::ZEMtx44::Rotate(float, float, float, float)",
    "ZEL::ZEMtx44::RotateThis(float, float, float)", "ZEL::ZEMtx44::RotateThis(float, float, float, float)",
    "ZEL::ZEMtx44::LookAt(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::ZEVec3 const&)",
    "ZEL::ZEMtx44::LookAt(float, float, float, float, float, float, float, float, float)",
    "ZEL::ZEMtx44::InvLookAt(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::ZEVec3 const&)",
    "ZEL::ZEMtx44::OrthoProj(float, float, float, float)", "ZEL::ZEMtx44::OrthoProjGL(float, float, float, float)",
    "ZEL::ZEMtx44::PerspProj(float, float, float, float)", "ZEL::ZEMtx44::PerspProj(float, float, float, float, float)",
    "ZEL::ZEMtx44::GetEulerAnglesXYZ(float&, float&, float&) const",
    "ZEL::ZEMtx44::GetEulerAnglesZYX(float&, float&, float&) const", "ZEL::ZEMtx44::Inverse() const",
    "ZEL::ZEMtx44::InverseThis()",

    // Transform
    "ZEL::Transform::Transform()", "ZEL::Transform::Transform(ZEL::ZEVec3 const&, ZEL::ZEVec2 const&, float)",
    "ZEL::Transform::operator=(ZEL::Transform const&)", "ZEL::Transform::operator=(ZEL::Transform&&)",
    "ZEL::Transform::Concat(ZEL::Transform const&) const", "ZEL::Transform::operator*(ZEL::Transform const&) const",
    "ZEL::Transform::operator*=(ZEL::Transform const&)", "ZEL::Transform::MultVec(ZEL::ZEVec2 const&) const",
    "ZEL::Transform::operator*(ZEL::ZEVec2 const&) const", "ZEL::Transform::InvMultVec(ZEL::ZEVec2 const&) const",
    "ZEL::Transform::InvMultVec(ZEL::ZEVec3 const&) const",
    "ZEL::Transform::InverseConcat(ZEL::Transform const&) const", "ZEL::Transform::GetMatrix() const",
    "ZEL::Transform::GetMatrix44() const", "ZEL::Transform::GetInvMatrix() const",
    "ZEL::Transform::GetInvMatrix44() const",

    // Quaternion
    "ZEL::Quaternion::Quaternion()", "ZEL::Quaternion::Quaternion(ZEL::ZEVec3)",
    "ZEL::Quaternion::Quaternion(ZEL::ZEVec3, float)", "ZEL::Quaternion::Quaternion(float, float, float, float)",
    "ZEL::Quaternion::operator=(ZEL::Quaternion const&)", "ZEL::Quaternion::operator=(ZEL::Quaternion&&)",
    "ZEL::Quaternion::operator*(ZEL::Quaternion const&) const", "ZEL::Quaternion::operator*=(ZEL::Quaternion const&)",
    "ZEL::Quaternion::operator*(ZEL::ZEVec3 const&) const", "ZEL::Quaternion::operator*(float) const",
    "ZEL::Quaternion::operator/(float) const", "ZEL::Quaternion::operator*=(float)",
    "ZEL::Quaternion::operator/=(float)", "ZEL::Quaternion::operator+(ZEL::Quaternion const&) const",
    "ZEL::Quaternion::operator-(ZEL::Quaternion const&) const", "ZEL::Quaternion::operator+=(ZEL::Quaternion const&)",
    "ZEL::Quaternion::operator-=(ZEL::Quaternion const&)", "ZEL::Quaternion::Dot(ZEL::Quaternion const&) const",
    "ZEL::Quaternion::Length() const", "ZEL::Quaternion::Normalize() const", "ZEL::Quaternion::NormalizeThis()",
    "ZEL::Quaternion::SetIdentity()", "ZEL::Quaternion::Inverse() const",
    "ZEL::Quaternion::MakeAxisAngle(ZEL::ZEVec3 const&, float)", "ZEL::Quaternion::MakeEulerXYZ(float, float, float)",
    "ZEL::Quaternion::MakeMatrix33(ZEL::ZEMtx33 const&)",
    "ZEL::Quaternion::MakeLookAt(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&)",
    "ZEL::Quaternion::FromAxisAngle(ZEL::ZEVec3 const&, float)", "ZEL::Quaternion::FromEulerXYZ(float, float, float)",
    "ZEL::Quaternion::FromMtx33(ZEL::ZEMtx33 const&)", "ZEL::Quaternion::FromMtx44(ZEL::ZEMtx44 const&)",
    "ZEL::Quaternion::ToMtx33() const", "ZEL::Quaternion::ToMtx44() const", "ZEL::Quaternion::ToEulerXYZ() const",

    // Transform3D
    "ZEL::Transform3D::Transform3D()",
    "ZEL::Transform3D::Transform3D(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::ZEVec3 const&)",
    "ZEL::Transform3D::Transform3D(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::ZEMtx33 const&)",
    "ZEL::Transform3D::Transform3D(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::Quaternion const&)",
    "ZEL::Transform3D::operator=(ZEL::Transform3D const&)", "ZEL::Transform3D::operator=(ZEL::Transform3D&&)",
    "ZEL::Transform3D::operator*(ZEL::Transform3D const&) const",
    "ZEL::Transform3D::Concat(ZEL::Transform3D const&) const",
    "ZEL::Transform3D::InvConcat(ZEL::Transform3D const&) const", "ZEL::Transform3D::GetMatrix() const",
    "ZEL::Transform3D::GetInverseMatrix() const",

    // Geometry
    "ZEL::Line2D::Line2D()", "ZEL::Line2D::operator=(ZEL::Line2D const&)", "ZEL::Line2D::operator=(ZEL::Line2D&&)",
    "ZEL::Line2D::GetNormal() const", "ZEL::Rect2D::Rect2D()", "ZEL::Rect2D::operator=(ZEL::Rect2D const&)",
    "ZEL::Rect2D::operator=(ZEL::Rect2D&&)", "ZEL::Rect2D::Contains(ZEL::ZEVec2 const&) const", "ZEL::Ray3D::Ray3D()",
    "ZEL::Ray3D::operator=(ZEL::Ray3D const&)", "ZEL::Ray3D::operator=(ZEL::Ray3D&&)",
    "ZEL::PointInRect(ZEL::ZEVec2 const&, ZEL::ZEVec2, ZEL::ZEVec2)",
    "ZEL::TestPointToLine(ZEL::ZEVec2, ZEL::ZEVec2, ZEL::ZEVec2)",
    "ZEL::TestRecttoRect(ZEL::Rect2D const&, ZEL::Rect2D const&)", "ZEL::TestRecttoLine(ZEL::Rect2D, ZEL::Line2D)",
    "ZEL::RayToAABB(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::ZEVec3 const&)",
    "ZEL::RayToAABB(ZEL::Ray3D const&, ZEL::ZEVec3 const&, ZEL::ZEVec3 const&)",
    "ZEL::RayToOBB(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, ZEL::Transform3D const&)",
    "ZEL::RayToOBB(ZEL::Ray3D const&, ZEL::Transform3D const&)",
    "ZEL::RayToZPlane(ZEL::ZEVec3 const&, ZEL::ZEVec3 const&, float)", "ZEL::RayToZPlane(ZEL::Ray3D const&, float)",
};

// The demangled names of the defined dynamic symbols, from "address type name" lines.
std::set<std::string> ReadExports(const std::string& library) {
    // A set, because several symbols can share one demangled name: GCC and Clang emit separate
    // complete-object and base-object constructors that both read as ZEL::ZEVec2::ZEVec2(). It
    // stays empty when nothing could be read, and the callers can tell a failure only by that.
    std::set<std::string> names;
    // -D reads the dynamic symbol table, the one a program linking against the library sees;
    // --defined-only leaves out symbols the library merely imports, and -C turns mangled names
    // into the spelling used in kExported. Single quotes hold a path with spaces together, so the
    // path itself must contain no single quote. Error text is thrown away, which makes an
    // unreadable library look like one without symbols.
    const std::string command = "nm -D --defined-only -C '" + library + "' 2>/dev/null";
    // popen runs the command through a shell and succeeds even when nm then fails, so a null pipe
    // means only that the pipe or the process could not be set up. A failing nm shows up as a pipe
    // without lines.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return names;
    }
    // fgets takes at most 2047 characters at a time, leaving room for the terminator. A longer
    // line would arrive in pieces, and each piece would be parsed as a line of its own. The
    // longest entry in kExported, the sixteen-float constructor, has 133 characters, with 19 more
    // for a 64-bit address, the type and their spaces, so it fits easily.
    char line[2048];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // The newline would otherwise stay on the end of the name and no lookup would match. The
        // last line may come without one, and back() needs a string that is not empty.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        // For "0000000000001139 T ZEL::Sin(float)" the first space is at 16 and the second at 18,
        // so the name starts at 19. Only these two spaces are searched for; those inside a name,
        // as in "float, float", stay part of it.
        const size_t afterAddress = text.find(' ');
        // npos is passed on as it is, because npos + 1 wraps to 0 and the search would start again
        // at the beginning of the line.
        const size_t afterType = afterAddress == std::string::npos ? afterAddress : text.find(' ', afterAddress + 1);
        // A line with fewer than two spaces has no name in the expected place and is skipped.
        if (afterType != std::string::npos) {
            names.insert(text.substr(afterType + 1));
        }
    }
    pclose(pipe);
    return names;
}

TEST(Exports, LibraryListsEveryOperationByName) {
    // command -v succeeds only if the shell can find nm, and its output is dropped so that it does
    // not mix with the test's. A machine without the tool gets a skipped test and not a failure,
    // since nothing is then known about the library.
    if (std::system("command -v nm >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "nm is not installed";
    }
    // The macro has to expand to the library's path as a string, as it is both passed as a
    // std::string and printed.
    const std::set<std::string> names = ReadExports(ZEL_MATH_LIBRARY);
    // Stops the test here. With an empty set the loop below would report the whole of kExported as
    // missing and bury the real cause, a library that could not be read or exports nothing.
    ASSERT_FALSE(names.empty()) << "nm listed nothing for " << ZEL_MATH_LIBRARY;
    // Gathers the missing names so that one run reports them together, one to a line, where an
    // expectation inside the loop would give a separate failure for each.
    std::ostringstream missing;
    for (const char* name : kExported) {
        // The check goes one way: a listed name must be exported, but an exported ZEL name that
        // kExported lacks is not reported. A new operation is covered only once it has been added
        // to the list.
        if (names.count(name) == 0) {
            missing << "\n  " << name;
        }
    }
    EXPECT_TRUE(missing.str().empty()) << "not exported:" << missing.str();
}

// Looks from the other side, at what is exported and not at what is expected. Inline functions and
// templates of the standard library that a library's code uses can be emitted into it as weak
// symbols, and with default visibility they land in its dynamic table beside the math functions.
TEST(Exports, NoStandardLibraryHelpersLeak) {
    if (std::system("command -v nm >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "nm is not installed";
    }
    std::ostringstream foreign;
    // The loop keeps the returned set alive to its end. An empty set has nothing to report and
    // passes; the assertion in the test above is what catches a library that listed no names.
    for (const std::string& name : ReadExports(ZEL_MATH_LIBRARY)) {
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        // "ZEL::Sin(float)" gives 0 and passes, while a name such as "typeinfo for ZEL::ZEVec2"
        // gives npos, since ZEL:: stands further in, and is reported just like one from std. Names
        // with a leading underscore pass because the toolchain defines some of its own, such as
        // _init and _fini.
        if (name.rfind("ZEL::", 0) != 0 && name.rfind("_", 0) != 0) {
            foreign << "\n  " << name;
        }
    }
    EXPECT_TRUE(foreign.str().empty()) << "exported outside ZEL:" << foreign.str();
}

} // namespace
