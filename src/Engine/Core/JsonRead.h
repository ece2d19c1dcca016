#pragma once
// Typed reads of data-file keys that report what is wrong (file, object, key, expected type) in
// one diagnostic line and leave the target at its constructor's value.
#include "Engine/Core/Base.h"
#include "Engine/Math/Vector.h"

#include <limits>
#include <string>
#include <type_traits>

namespace ZEL {

// Names the file being read while the scope lasts, so readers deep in a tree can report it.
class JsonFileScope {
public:
    explicit JsonFileScope(std::string file);
    ~JsonFileScope();
    JsonFileScope(const JsonFileScope&) = delete;
    JsonFileScope& operator=(const JsonFileScope&) = delete;

private:
    std::string mPrevious;
};

// The file named by the innermost JsonFileScope ("(no file)" outside any).
const std::string& CurrentJsonFile();

// One line: "<file>: <owner>: key "<key>" <problem>".
void ReportJsonKey(const char* owner, const char* key, const char* problem);

namespace Detail {
bool ReadBoolValue(const json& value, bool& out);
bool ReadStringValue(const json& value, std::string& out);
// A fraction read into a whole number is cut toward zero, as the files were always read; one
// outside what the number can hold (or not finite) is not read at all, since converting it
// is undefined.
template <class T>
bool FitsWholeNumber(double number) {
    // For unsigned targets negative values are taken too, in the two's-complement form the
    // files use for -1 and its kin (a cell written as 4294967295).
    using Low = std::numeric_limits<std::make_signed_t<T>>;
    return number == number && number > static_cast<double>(Low::min()) - 1.0 &&
           number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
}

template <class T>
bool ReadNumberValue(const json& value, T& out) {
    if (!value.is_number())
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        // Past the largest float a double has no float to become.
        const double number = value.get<double>();
        if (number > static_cast<double>(std::numeric_limits<T>::max()) ||
            number < -static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(number);
    } else if constexpr (std::is_unsigned_v<T>) {
        if (value.is_number_float()) {
            const double number = value.get<double>();
            if (!FitsWholeNumber<T>(number))
                return false;
            out = number >= 0.0 ? static_cast<T>(number) : static_cast<T>(static_cast<long long>(number));
        } else if (value.is_number_integer() && !value.is_number_unsigned() && value.get<long long>() < 0) {
            out = static_cast<T>(value.get<long long>());
        } else {
            out = static_cast<T>(value.get<unsigned long long>());
        }
    } else {
        if (value.is_number_float()) {
            if (!FitsWholeNumber<T>(value.get<double>()))
                return false;
            out = static_cast<T>(value.get<double>());
        } else {
            out = static_cast<T>(value.get<long long>());
        }
    }
    return true;
}
} // namespace Detail

// Reads object[key] into out when it holds the right type; otherwise reports and leaves out as it was.
template <class T>
bool ReadKey(const json& object, const char* key, T& out, const char* owner) {
    if (!object.is_object()) {
        ReportJsonKey(owner, key, "cannot be read: the value is not an object");
        return false;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        ReportJsonKey(owner, key, "is missing");
        return false;
    }
    bool ok = false;
    const char* expected = "a number";
    if constexpr (std::is_same_v<T, bool>) {
        ok = Detail::ReadBoolValue(*it, out);
        expected = "a boolean";
    } else if constexpr (std::is_same_v<T, std::string>) {
        ok = Detail::ReadStringValue(*it, out);
        expected = "a string";
    } else {
        static_assert(std::is_arithmetic_v<T>, "ReadKey reads booleans, strings and numbers");
        ok = Detail::ReadNumberValue(*it, out);
    }
    if (!ok && it->is_number() && std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        ReportJsonKey(owner, key, "is a number out of range");
    else if (!ok)
        ReportJsonKey(owner, key, (std::string("is not ") + expected).c_str());
    return ok;
}

// The object under object[key]; null, reported, when it is missing or not an object.
const json* ReadObjectKey(const json& object, const char* key, const char* owner);

// The array under object[key]. Null when the value there is null, the files' way of writing an
// empty list; null and reported when it is missing or neither an array nor null.
const json* ReadArrayKey(const json& object, const char* key, const char* owner);

// Reads {"x", "y"} (and "z" for ZEVec3) under object[key]; each missing part is reported and kept.
bool ReadKey(const json& object, const char* key, ZEVec2& out, const char* owner);
bool ReadKey(const json& object, const char* key, ZEVec3& out, const char* owner);

json ToJson(const ZEVec2& v);
json ToJson(const ZEVec3& v);

} // namespace ZEL
