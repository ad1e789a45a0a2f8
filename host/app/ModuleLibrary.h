#pragma once

#include "contract/PlugInContract.h"

#include <QLibrary>
#include <QString>

// The module library libqeZEPLO_PLUS.so in a given folder, loaded by path so that no other copy
// on the system's search path is picked up. It stays loaded for the rest of the process: the
// windows and frames it creates run its code until they are gone.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const QString& folder);

    const QString& filePath() const { return m_filePath; }

    // Loads the library; false with errorText saying why (missing file, unresolved symbols).
    bool load(QString& errorText);

    // The entry points; null when the library does not export them.
    TShowListProc showList();
    TShowMainWindowProc showMainWindow();

private:
    QString m_filePath;
    QLibrary m_library;
};
