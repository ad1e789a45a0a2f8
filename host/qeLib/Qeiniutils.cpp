/*
 * Reads and writes single entries of a settings file, holding only its name between calls. Each
 * read or write loads the file, decodes it and parses it into an IniDocument. Reads answer
 * problems with the caller's default, while writes throw an Exception that names the file, entry
 * and reason. A write checks the entry, loads, changes the document, encodes it and only then
 * replaces the file, so a failure in an earlier step leaves the disk untouched.
 */
#include "Qeiniutils.h"

#include "core/Exception.h"
#include "core/TextUtils.h"
#include "qeLib/IniDocument.h"
#include "qeLib/SettingsTextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// The file as it is on disk now. Each call reads it afresh, so a write never puts back what
// another program changed in the meantime.
struct LoadedSettings {
    // Reads treat Missing and Unreadable alike, but a write must not: Missing starts a new file
    // from the empty document in Utf8, Unreadable is refused.
    enum class State { Missing, Loaded, Unreadable };
    State state = State::Missing;
    IniDocument document;
    SettingsEncoding encoding = SettingsEncoding::Utf8;
    QString problem;
};

LoadedSettings loadSettings(const QString& fileName)
{
    LoadedSettings loaded;
    QFile file(fileName);
    if (!file.exists())
        return loaded;
    // Set before the checks so that each early return below reports Unreadable; only a file that
    // decodes reaches Loaded.
    loaded.state = LoadedSettings::State::Unreadable;
    if (QFileInfo(file).isDir()) {
        loaded.problem = u"是一个文件夹"_s;
        return loaded;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.problem = file.errorString();
        return loaded;
    }
    const auto decoded = decodeSettingsText(file.readAll());
    if (!decoded) {
        loaded.problem =
            u"既不是 UTF-8 也不是代码页 %1 的文本"_s.arg(QString::fromLatin1(settingsCodePage()));
        return loaded;
    }
    loaded.state = LoadedSettings::State::Loaded;
    loaded.document = IniDocument::parse(decoded->text);
    loaded.encoding = decoded->encoding;
    return loaded;
}

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Why the entry cannot be written without changing what the file means; empty when it can.
QString entryProblem(const QString& section, const QString& key, const QString& value)
{
    // IniDocument trims names as it reads them, so a name with outer blanks would be written but
    // never found again.
    if (section.isEmpty() || section.trimmed() != section)
        return u"节名为空或首尾有空白"_s;
    // The header ends at its first ']': a section "A]B" would read back as "A".
    if (section.contains(u']') || hasLineBreak(section))
        return u"节名含有“]”或换行"_s;
    if (key.isEmpty() || key.trimmed() != key)
        return u"键名为空或首尾有空白"_s;
    // The name ends at the first '=': key "a=b" with value 1 would read back as key "a" with value
    // "b=1". A leading ';' or '#' would turn the entry into a comment, and a leading '[' could
    // make it a header.
    if (key.contains(u'=') || hasLineBreak(key) || key.startsWith(u'[') || key.startsWith(u';') ||
        key.startsWith(u'#'))
        return u"键名含有“=”、换行，或以“[”“;”“#”开头"_s;
    if (hasLineBreak(value))
        return u"值含有换行"_s;
    return {};
}

[[noreturn]] void raiseWriteError(const QString& fileName, const QString& section, const QString& key,
                                  const QString& problem)
{
    throw Exception(u"无法写入配置文件“%1”的 [%2] %3：%4"_s.arg(QDir::toNativeSeparators(fileName), section,
                                                                key, problem));
}

// The bytes for the file, or why not: the next read must find the file's encoding again, or it would
// read the file garbled and write it on garbled.
std::variant<QByteArray, QString> encodeDocument(const IniDocument& document, SettingsEncoding encoding)
{
    const std::optional<QByteArray> bytes = encodeSettingsText(document.toText(), encoding);
    if (!bytes)
        return u"值含有代码页 %1 无法保存的字符"_s.arg(QString::fromLatin1(settingsCodePage()));
    // Decodes the new bytes just as the next loadSettings will. Comparing the encoding matters as
    // well as success, because bytes can be readable under a different encoding than the one they
    // were written in.
    if (const auto reading = decodeSettingsText(*bytes); !reading || reading->encoding != encoding)
        return u"写入后的内容无法按文件原来的编码读回"_s;
    return *bytes;
}

// Replaces the file as a whole; empty on success, else why not.
QString saveText(const QString& fileName, const QByteArray& bytes)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    // QSaveFile puts its temporary file in the target's folder, so the folder must exist before
    // open.
    if (!QDir().mkpath(folder))
        return u"无法创建文件夹“%1”"_s.arg(QDir::toNativeSeparators(folder));
    QSaveFile file(fileName);
    // The old file stays until commit renames the temporary one over it; if a step fails, the
    // temporary is discarded. The chain stops at the first failure, so errorString tells of that
    // step.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString IniFilename()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Empty when the platform offers no such folder, rather than a path at the file system's root.
    return folder.isEmpty() ? QString() : folder + u"/user.ini"_s;
}

struct TqeIniFile::Private {
    QString fileName;
};

TqeIniFile::TqeIniFile(const QString& fileName) : d(std::make_unique<Private>(Private{fileName})) {}

TqeIniFile::~TqeIniFile() = default;

const QString& TqeIniFile::FileName() const
{
    return d->fileName;
}

QString TqeIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const LoadedSettings loaded = loadSettings(d->fileName);
    if (loaded.state != LoadedSettings::State::Loaded)
        return defaultValue;
    // The default stands in only for an absent entry; "Key=" returns the empty string.
    return loaded.document.value(section, key).value_or(defaultValue);
}

int TqeIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const LoadedSettings loaded = loadSettings(d->fileName);
    if (loaded.state != LoadedSettings::State::Loaded)
        return defaultValue;
    const auto text = loaded.document.value(section, key);
    // Text that parseInt32 does not accept counts like a missing entry and gives the default.
    return text ? parseInt32(*text).value_or(defaultValue) : defaultValue;
}

void TqeIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Checked before the file is touched, since setValue relies on valid names and a one-line
    // value and does not test them itself.
    if (const QString problem = entryProblem(section, key, value); !problem.isEmpty())
        raiseWriteError(d->fileName, section, key, problem);

    LoadedSettings loaded = loadSettings(d->fileName);
    // Going on here would save the empty document plus this one entry over the existing content.
    if (loaded.state == LoadedSettings::State::Unreadable)
        raiseWriteError(d->fileName, section, key,
                        u"文件无法读取（%1），为免丢失内容不予覆盖"_s.arg(loaded.problem));
    loaded.document.setValue(section, key, value);
    // Uses the encoding the file was loaded with, so a write does not convert a code page file to
    // UTF-8.
    const std::variant<QByteArray, QString> bytes = encodeDocument(loaded.document, loaded.encoding);
    if (const QString* problem = std::get_if<QString>(&bytes))
        raiseWriteError(d->fileName, section, key, *problem);
    if (const QString problem = saveText(d->fileName, std::get<QByteArray>(bytes)); !problem.isEmpty())
        raiseWriteError(d->fileName, section, key, problem);
}

void TqeIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void ReadIniValue(const QString& fileName, const QString& section, const QString& key, int& value)
{
    // The current value doubles as the default, so a missing file, a missing entry or unusable
    // text leaves it unchanged.
    value = TqeIniFile(fileName).ReadInteger(section, key, value);
}
