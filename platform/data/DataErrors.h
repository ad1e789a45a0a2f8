#pragma once

#include "core/Exception.h"

// Errors of recordsets and datasets: a field that does not exist, a closed recordset, a change
// on a read-only clone, a value that does not fit its field, a move outside the rows.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// A criteria or sort text that does not parse or names an unknown field. The message quotes the
// text and says at which character (counted from 1) it failed.
class EFilterError : public EDatabaseError {
public:
    EFilterError(const QString& text, int position, const QString& reason);
    const QString& text() const { return m_text; }
    int position() const { return m_position; }

private:
    QString m_text;
    int m_position;
};
