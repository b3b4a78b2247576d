// The engine's one exception family. Every failure carries its message as
// text (UTF-16), so Portuguese characters survive to the window and the CLI.
#pragma once

#include <exception>
#include <string>

#include "core/text.h"

namespace quorbel {

// A general error ("Não encontrei o atributo: Id", "Tag <X> com conteúdo inválido. ").
class Exception : public std::exception {
public:
    explicit Exception(Text message);
    const Text& Message() const noexcept { return m_message; }
    // Replaces the message, so a handler can add where the failure happened
    // and rethrow the same error.
    void SetMessage(Text message);
    // The message in UTF-8.
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    Text m_message;
    std::string m_utf8;
};

// Text that does not convert to a number, date or time.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An index outside a list or collection.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened or read.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

// Errors of the fiscal-document component family.
class EDFeException : public Exception {
public:
    using Exception::Exception;
};

class ENFeException : public EDFeException {
public:
    using EDFeException::EDFeException;
};

// Fills the first "%s" (or "%d") of a message pattern.
Text FormatMessage(TextView pattern, TextView argument);

// "'%s' is not a valid integer value"
EConvertError InvalidIntegerError(TextView text);
// "'%s' is not a valid floating point value"
EConvertError InvalidFloatError(TextView text);
// "Invalid argument to date encode"
EConvertError DateEncodeError();
// "Invalid argument to time encode"
EConvertError TimeEncodeError();
// "List index out of bounds (%d)"
EListError ListIndexError(long long index);
// "Invalid floating point operation": a real that does not fit where it is stored.
Exception InvalidFloatOperationError();

}  // namespace quorbel
