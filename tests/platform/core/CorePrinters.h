/*
 * GoogleTest finds these overloads by argument-dependent lookup when an assertion prints an
 * operand, so they belong in the namespace of the printed types.
 */
#pragma once

#include "core/Decimal.h"
#include "core/Variant.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure output for the core value types.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// An empty list and a list holding one empty string both print as [].
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}
inline void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const Variant& value, std::ostream* out)
{
    *out << value.typeName().toStdString() << ' ';
    // Arrays give only their element count.
    if (value.isArray())
        *out << '(' << value.size() << " elements)";
    else
        *out << value.toString().toStdString();
}
