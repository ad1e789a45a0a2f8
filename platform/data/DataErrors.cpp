/*
 * Composes the message once, at construction; text and position stay readable on their own.
 */
#include "data/DataErrors.h"

using namespace Qt::StringLiterals;

EFilterError::EFilterError(const QString& text, int position, const QString& reason)
    : EDatabaseError(u"Error in \"%1\" at character %2: %3"_s.arg(text, QString::number(position), reason)),
      m_text(text), m_position(position)
{
}
