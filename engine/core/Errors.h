/*
 * Gives failures distinct exception types under one base, Error, which is itself a
 * std::runtime_error, so a handler for either base catches every kind here. The kinds made by the
 * macro differ in type alone; the argument errors also carry the parameter's name.
 */
#pragma once
#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace Engine {

// The standard error kinds. what() is the message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Inherited constructors never include a default one, so each kind declares its own, with an empty
// message.
#define ENGINE_DEFINE_ERROR(Name) \
    class Name : public Error {   \
    public:                       \
        using Error::Error;       \
        Name() : Error("") {}     \
    };

ENGINE_DEFINE_ERROR(NullReferenceError)
ENGINE_DEFINE_ERROR(InvalidOperationError)
ENGINE_DEFINE_ERROR(IndexOutOfRangeError)
ENGINE_DEFINE_ERROR(InvalidCastError)
ENGINE_DEFINE_ERROR(NotSupportedError)
ENGINE_DEFINE_ERROR(KeyNotFoundError)
ENGINE_DEFINE_ERROR(OperationCanceledError)
#undef ENGINE_DEFINE_ERROR

// A bad argument; ArgumentError with a duplicate key is the map's duplicate-key error.
class ArgumentError : public Error {
public:
    explicit ArgumentError(const std::string& message, std::string paramName = {})
        : Error(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentOutOfRangeError : public ArgumentError {
public:
    // paramName is copied, not moved, into the base: the order in which the two base arguments are
    // evaluated is unspecified, and the message still has to read it.
    ArgumentOutOfRangeError(std::string paramName, std::string actualValue)
        : ArgumentError(fmt::format("Specified argument was out of the range of valid values. (Parameter '{}') "
                                    "Actual value was {}.",
                                    paramName, actualValue),
                        paramName),
          _actualValue(std::move(actualValue)) {}
    const std::string& ActualValue() const { return _actualValue; }

private:
    std::string _actualValue;
};

}  // namespace Engine
