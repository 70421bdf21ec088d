// The scalar types, the text type and the exception of generated code.
#ifndef OCLSUPPORT_BASIC_H
#define OCLSUPPORT_BASIC_H

#include <exception>
#include <string>
#include <utility>

namespace ocl
{
typedef bool Boolean;
typedef int Integer;
typedef double Real;
typedef char Char;
typedef void Void;

// A text: compares with string literals and joins with "+" as std::string does.
class String : public std::string
{
public:
    String() = default;
    String(const char* text) : std::string(text != nullptr ? text : "") {}
    String(const std::string& text) : std::string(text) {}
    String(std::string&& text) : std::string(std::move(text)) {}
    String(size_type count, char c) : std::string(count, c) {}
};

// What a failed check throws: a failed constraint ("Class invariant failed
// in: ..."), a role asked for more links than it may hold, an operation
// outside its range.
class Exception : public std::exception
{
public:
    explicit Exception(const char* message) : m_message(message != nullptr ? message : "") {}
    explicit Exception(const std::string& message) : m_message(message) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};
} // namespace ocl

#endif
