#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The host's settings file beside its executable: the executable's path with ".ini" (Linux
// executables have no extension to replace), the file the module reads the account-date step from.
QString hostSettingsFilePath();

// The list grids' colours the host publishes to the module.
struct GridColors {
    QColor back;        // ordinary cells
    QColor evenRow;     // rows with an even record number
    QColor selected;    // highlighted rows
    QColor pendingFont; // text of rows still waiting for verification

    friend bool operator==(const GridColors&, const GridColors&) = default;
};

GridColors defaultGridColors();

// Reads the colours from section [Grid] (BackColor, EvenRowColor, SelectedColor,
// PendingFontColor, written "#rrggbb"; any colour name Qt knows reads too). Keys that are missing
// or empty are written with their defaults, and so is [SysInfo] AccountDateStep=0, so the operator finds
// every setting in the file; the file is created when missing. A value that is not a colour keeps
// the default for this run and is left as it stands. Problems (a bad value, a file that cannot be
// written) are added to warnings; none of them stops the host.
GridColors loadGridColors(const QString& settingsFile, QStringList& warnings);

// The operator's own settings file (IniFilename of qeLib), in which the module remembers things
// between sessions, such as the last filter conditions: created with its folder when missing, so
// that remembering works from the first login on. An existing file, whatever it holds, is left as it
// is. A file that cannot be created is added to warnings; it does not stop the host.
void ensureUserSettingsFile(const QString& path, QStringList& warnings);
