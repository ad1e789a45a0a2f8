/*
 * Keeps the one error display of the process and turns exceptions into text. showHandlerError
 * hands an error to the installed display, or logs its text while there is none.
 */
#include "core/HandlerErrors.h"

#include "core/Exception.h"

#include <QtGlobal>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
HandlerErrorDisplay& installedDisplay()
{
    // Built at first use, so a display can be installed even while other static objects are being
    // initialised.
    static HandlerErrorDisplay display;
    return display;
}
} // namespace

HandlerErrorDisplay setHandlerErrorDisplay(HandlerErrorDisplay display)
{
    return std::exchange(installedDisplay(), std::move(display));
}

QString handlerErrorMessage(std::exception_ptr error)
{
    if (!error)
        return u"unknown error"_s;
    try {
        // Exception must be caught before its base std::exception, or its message would be decoded
        // from what() as local 8-bit text.
        std::rethrow_exception(std::move(error));
    } catch (const Exception& platformError) {
        return platformError.message();
    } catch (const std::exception& otherError) {
        return QString::fromLocal8Bit(otherError.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

void showHandlerError(std::exception_ptr error) noexcept
{
    try {
        if (const HandlerErrorDisplay& display = installedDisplay())
            display(error);
        else
            qWarning("handler failed: %s", qUtf8Printable(handlerErrorMessage(error)));
    } catch (...) {
        // This logs what the display threw, not the error it was given.
        qWarning("error display failed: %s", qUtf8Printable(handlerErrorMessage(std::current_exception())));
    }
}
