/*
 * Finds an entry point by library and function name: the name is mapped to a shared object in this
 * library's own folder, which is loaded once and then searched. Any failure along the way ends in
 * a null pointer.
 */
#include "Dllinterface.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

// Host libraries live beside this library, wherever it was installed.
QString ownFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&GetLibProcAddress), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// "qeCommon.dll" -> "libqeCommon.so"; empty for anything that is not a plain file name.
QString sharedObjectName(const QString& libraryName)
{
    if (libraryName.contains(u'/') || libraryName.contains(u'\\'))
        return {};
    QString base = libraryName;
    // The suffix is optional and matched in any case, while the rest keeps its case; a bare ".dll"
    // leaves nothing and is refused.
    if (base.endsWith(u".dll"_s, Qt::CaseInsensitive))
        base.chop(4);
    return base.isEmpty() ? QString() : u"lib"_s + base + u".so"_s;
}

void* loadedLibrary(const QString& fileName)
{
    static QHash<QString, void*> loaded;
    if (void* handle = loaded.value(fileName))
        return handle;
    static const QString folder = ownFolder();
    const QByteArray path = QFile::encodeName(folder + u'/' + fileName);
    void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    // Only successful loads are remembered, so a failed one is tried again at the next call.
    // Handles are never closed, which keeps returned entry pointers valid.
    if (handle != nullptr)
        loaded.insert(fileName, handle);
    return handle;
}

} // namespace

void* GetLibProcAddress(const QString& libraryName, const char* entryName)
{
    const QString fileName = sharedObjectName(libraryName);
    if (fileName.isEmpty() || entryName == nullptr || *entryName == '\0')
        return nullptr;
    void* library = loadedLibrary(fileName);
    return library == nullptr ? nullptr : ::dlsym(library, entryName);
}
