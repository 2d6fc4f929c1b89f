#pragma once
// The stand-in's answer to looking a platform function up by name at run time: a fixed table, compiled into
// the program, of the functions of this layer that late-bound callers may ask for. No library is opened and
// no name or path from outside is used. A name the table lacks (or a library it does not know) raises
// FunctionNotFound, which ends the operation that asked.
#include <QString>
#include <functional>
#include <stdexcept>
#include <typeinfo>

namespace carbon {

// The two names by which callers know the platform's library.
inline constexpr const char* kCarbonFramework = "Carbon.framework";
inline constexpr const char* kCarbonLibraryPath = "/System/Library/Frameworks/Carbon.framework/Carbon";

class FunctionNotFound : public std::runtime_error {
public:
    FunctionNotFound(const QString& function, const QString& library);
    QString function() const { return m_function; }
    QString library() const { return m_library; }
    QString message() const; // names the function and the library

private:
    QString m_function;
    QString m_library;
};

using AnyFunction = void (*)();

namespace detail {
AnyFunction lookUp(const char* library, const char* name, const std::type_info& type);
} // namespace detail

// The function `name` of `library` as the function pointer type `Fn`; throws FunctionNotFound when the table
// has no such function of that type.
template <class Fn> Fn lookUp(const char* library, const char* name) {
    return reinterpret_cast<Fn>(detail::lookUp(library, name, typeid(Fn)));
}

// Where the framework runs an operation (an event of a control, a platform callback): a FunctionNotFound that
// escapes it is written to the system log as an error and ends only that operation. Answers whether `work`
// ran to its end.
bool runGuarded(const std::function<void()>& work);

namespace testing {
// Takes a name out of the table until showAllFunctions.
void hideFunction(const QString& name);
void showAllFunctions();
// All names in the table.
QStringList tableNames();
} // namespace testing

} // namespace carbon
