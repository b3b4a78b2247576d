/*
 * Builds the engine's exceptions. Each one keeps its UTF-16 message and a UTF-8 copy for what() in
 * step. The factory functions fill fixed patterns through FormatMessage.
 */
#include "core/errors.h"

#include <utility>

namespace quorbel {

Exception::Exception(Text message) : m_message(std::move(message)), m_utf8(ToUtf8(m_message)) {}

// Both copies are replaced, so what() keeps matching Message() after a handler rewrites it.
void Exception::SetMessage(Text message) {
    m_message = std::move(message);
    m_utf8 = ToUtf8(m_message);
}

// Only the first placeholder is filled, and "%d" only when there is no "%s". A pattern with
// neither comes back unchanged.
Text FormatMessage(TextView pattern, TextView argument) {
    Text out(pattern);
    auto p = out.find(u"%s");
    if (p == Text::npos) p = out.find(u"%d");
    if (p != Text::npos) out.replace(p, 2, argument);
    return out;
}

EConvertError InvalidIntegerError(TextView text) {
    return EConvertError(FormatMessage(u"'%s' is not a valid integer value", text));
}

EConvertError InvalidFloatError(TextView text) {
    return EConvertError(FormatMessage(u"'%s' is not a valid floating point value", text));
}

EConvertError DateEncodeError() { return EConvertError(u"Invalid argument to date encode"); }

EConvertError TimeEncodeError() { return EConvertError(u"Invalid argument to time encode"); }

// The index is turned into text first, because FormatMessage only inserts text.
EListError ListIndexError(long long index) {
    return EListError(FormatMessage(u"List index out of bounds (%d)", IntToText(index)));
}

Exception InvalidFloatOperationError() { return Exception(u"Invalid floating point operation"); }

}  // namespace quorbel
