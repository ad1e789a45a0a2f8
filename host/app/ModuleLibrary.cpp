/*
 * Finds the module library by its full path, loads it and looks up its two entry points by name;
 * load has to succeed before the lookups are used.
 */
#include "app/ModuleLibrary.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// A relative folder is made absolute here, against the working directory of that moment.
ModuleLibrary::ModuleLibrary(const QString& folder)
    : m_filePath(QDir(folder).absoluteFilePath(u"libqeZEPLO_PLUS.so"_s))
{
}

bool ModuleLibrary::load(QString& errorText)
{
    // QLibrary's own text for a missing file lists every name it tried; the path alone is clearer.
    if (!QFileInfo(m_filePath).isFile()) {
        errorText = u"找不到模块库 %1"_s.arg(QDir::toNativeSeparators(m_filePath));
        return false;
    }
    m_library.setFileName(m_filePath);
    if (!m_library.load()) {
        errorText =
            u"模块库 %1 无法加载：%2"_s.arg(QDir::toNativeSeparators(m_filePath), m_library.errorString());
        return false;
    }
    return true;
}

// The cast checks nothing: TShowListProc has to match the signature of the exported function.
TShowListProc ModuleLibrary::showList()
{
    return reinterpret_cast<TShowListProc>(m_library.resolve(ShowListEntryName));
}

TShowMainWindowProc ModuleLibrary::showMainWindow()
{
    return reinterpret_cast<TShowMainWindowProc>(m_library.resolve(ShowMainWindowEntryName));
}
