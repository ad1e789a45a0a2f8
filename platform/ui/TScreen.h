#pragma once

// The platform's cursor numbers.
enum TCursor : int {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crHourGlass = -11,
    crSQLWait = -17,
    crHandPoint = -21,
};

// The screen: the cursor shown over every window of the application. Anything but crDefault
// overrides the cursors of the controls until crDefault is set again.
class TScreen {
public:
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

private:
    TCursor m_cursor = crDefault;
};

TScreen& Screen();

// RAII: shows a cursor for a scope (the hourglass by default) and puts the remembered one back,
// also when the scope is left by an exception.
class ScopedScreenCursor {
public:
    explicit ScopedScreenCursor(TCursor cursor = crHourGlass) : m_saved(Screen().Cursor())
    {
        Screen().SetCursor(cursor);
    }
    ~ScopedScreenCursor() { Screen().SetCursor(m_saved); }
    ScopedScreenCursor(const ScopedScreenCursor&) = delete;
    ScopedScreenCursor& operator=(const ScopedScreenCursor&) = delete;

private:
    TCursor m_saved;
};
