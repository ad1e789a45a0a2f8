#pragma once

#include <QString>
#include <memory>

// The operator's own settings file: "user.ini" in the user's configuration folder of this
// application. Neither the file nor its folder need exist.
QString IniFilename();

// A settings file of sections and "key=value" lines, as the host has always kept them.
//
// Section and key names match without regard to letter case; the first match counts. Values
// are read with the blanks around them and one pair of enclosing quotes removed; a value
// that needs them to survive (blanks at an end, enclosing quotes of its own) is written
// quoted. Comments (";" or "#"), unknown lines and the order of everything else are kept.
//
// Encoding, decided so that no file the host's platform writes is misread: a byte-order mark
// (UTF-8, UTF-16) first; then our own marker, the first line "; encoding=UTF-8" of every UTF-8
// file we write (or the first line of the operator's settings files of earlier versions);
// else the host's code page (environment variable QE_CODE_PAGE, GBK by default) when the bytes
// read as it; else UTF-8, as other files of earlier versions. Writing keeps the file's
// encoding, its byte-order mark and its line ends (CRLF or LF); a UTF-8 file gets the marker
// when it lacks it. A new file is UTF-8 with the marker and LF.
//
// Every write goes to the file at once, replacing it as a whole (never half-written), so
// the file is complete as soon as the write returns and nothing waits for the object to be
// freed. A missing, unreadable or undecodable file reads as empty: every read gives its
// default. A write raises Exception, naming the file, and changes nothing when the file
// cannot be read (it would be lost), cannot be written, or cannot hold the text (a line
// break anywhere, "=" in a key, "]" in a section, or a character that its code page lacks).
class TqeIniFile {
public:
    explicit TqeIniFile(const QString& fileName);
    ~TqeIniFile();
    TqeIniFile(const TqeIniFile&) = delete;
    TqeIniFile& operator=(const TqeIniFile&) = delete;

    const QString& FileName() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A stored value that is not a whole 32-bit number gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

// Reads the integer under section and key into value; value keeps what the caller preset when
// the file, the key or a whole number is missing.
void ReadIniValue(const QString& fileName, const QString& section, const QString& key, int& value);
