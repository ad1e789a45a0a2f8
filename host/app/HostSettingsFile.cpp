/*
 * Reads the grid colours from the settings file named after the executable, adding keys it lacks,
 * and creates the operator's own settings file when there is none. One table ties each key to its
 * GridColors member, so a single loop fills, reads and checks them. Failed writes and unreadable
 * colours become entries in warnings, and the defaults stay in force.
 */
#include "app/HostSettingsFile.h"

#include "Qeiniutils.h"
#include "core/Exception.h"
#include "qeLib/SettingsTextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString GridSection = u"Grid"_s;

struct ColorKey {
    QString name;
    // The pointer to member lets the loop read the default and store the result without a branch
    // for each key.
    QColor GridColors::*member;
};

const std::vector<ColorKey>& colorKeys()
{
    static const std::vector<ColorKey> keys = {{u"BackColor"_s, &GridColors::back},
                                               {u"EvenRowColor"_s, &GridColors::evenRow},
                                               {u"SelectedColor"_s, &GridColors::selected},
                                               {u"PendingFontColor"_s, &GridColors::pendingFont}};
    return keys;
}

// A key the file does not have, or has without a value, is written with its default; the file keeps
// everything else.
bool ensureKey(TqeIniFile& ini, const QString& section, const QString& key, const QString& value,
               QStringList& warnings)
{
    // With an empty default, a missing key and a key without a value look the same, and both get
    // filled.
    if (!ini.ReadString(section, key, QString()).isEmpty())
        return true;
    try {
        ini.WriteString(section, key, value);
        return true;
    } catch (const Exception& error) {
        // The false result tells the caller to stop writing, so a file that cannot be written
        // yields one warning and not one for each key.
        warnings.append(error.message());
        return false;
    }
}

} // namespace

QString hostSettingsFilePath()
{
    return QCoreApplication::applicationFilePath() + u".ini"_s;
}

GridColors defaultGridColors()
{
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0xEE, 0xF4, 0xFB), QColor(0xC6, 0xDF, 0xF7),
            QColor(0xB0, 0x1E, 0x1E)};
}

GridColors loadGridColors(const QString& settingsFile, QStringList& warnings)
{
    GridColors colors = defaultGridColors();
    TqeIniFile ini(settingsFile);
    bool writable = true;
    for (const ColorKey& key : colorKeys()) {
        QColor& color = colors.*key.member;
        // The default serves as text too: QColor(0xEE, 0xF4, 0xFB) gives "#eef4fb", which
        // fromString reads back as the same colour.
        const QString fallback = color.name();
        if (writable)
            writable = ensureKey(ini, GridSection, key.name, fallback, warnings);
        const QString text = ini.ReadString(GridSection, key.name, fallback);
        const QColor read = QColor::fromString(text);
        // Text that is no colour leaves the default in place for this run; the entry in the file
        // is not overwritten, since ensureKey only fills empty ones.
        if (read.isValid())
            color = read;
        else
            warnings.append(u"%1 中 [%2] %3=%4 不是颜色，本次使用缺省值 %5"_s.arg(
                QDir::toNativeSeparators(settingsFile), GridSection, key.name, text, fallback));
    }
    // Skipped once a colour key could not be written, as this goes to the same file.
    if (writable)
        ensureKey(ini, u"SysInfo"_s, u"AccountDateStep"_s, u"0"_s, warnings);
    return colors;
}

void ensureUserSettingsFile(const QString& path, QStringList& warnings)
{
    // An existing file is left untouched, whatever it holds.
    if (path.isEmpty() || QFileInfo::exists(path))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    // QSaveFile puts the text under the final name only at commit(), so a failure on the way
    // leaves no half-written file there.
    QSaveFile file(path);
    // UTF-8 with its marker, as the settings files write every new file.
    const QByteArray text =
        *encodeSettingsText(u"; 操作员的设置（由 qe-host 在登录时创建）\n"_s, SettingsEncoding::Utf8);
    // The order matters: the folder must exist before the file can be opened in it, and the first
    // step that fails skips the rest.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size() ||
        !file.commit())
        warnings.append(
            u"无法创建操作员设置文件“%1”：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
}
