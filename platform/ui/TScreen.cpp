/*
 * Holds one cursor for the whole application and turns changes to it into operations on Qt's
 * override cursor stack.
 */
#include "ui/TScreen.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
Qt::CursorShape shapeOf(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crSQLWait:
        return Qt::BusyCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    // Both give the arrow, though SetCursor removes the override for crDefault instead of asking
    // for a shape.
    case crDefault:
    case crArrow:
        break;
    }
    return Qt::ArrowCursor;
}

bool haveGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == m_cursor)
        return;
    // The screen keeps at most one override of its own on Qt's stack.
    const bool overriding = m_cursor != crDefault;
    m_cursor = cursor;
    // Without a GUI application only the number is remembered.
    if (!haveGui())
        return;
    // From crDefault, crHourGlass pushes an override, crSQLWait then replaces it, and crDefault
    // pops it.
    if (cursor == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else if (overriding)
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(cursor)));
    else
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
}
