/*
 * Checks the look that the entries of qeSkin.dll give a form, with and without a settings file.
 * HostIni puts the file beside the test executable, skinEntry fetches the entry by name, and
 * lookOf reads back the colours and font after the entry has run. The file has to exist before the
 * entry is called and is removed again when its HostIni goes out of scope.
 */
#include "Dllinterface.h"
#include "HostLibraries.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The host executable's settings file for the length of a test.
class HostIni {
public:
    // The name is the full executable path with ".ini" appended, so an existing extension stays in
    // it. The local QFile closes at the end of the constructor, which puts the content on disk
    // before a test goes on.
    explicit HostIni(const QByteArray& content) : m_path(QCoreApplication::applicationFilePath() + u".ini"_s)
    {
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    ~HostIni() { QFile::remove(m_path); }
    // A copy would remove the file in its destructor while the first object still needs it.
    HostIni(const HostIni&) = delete;
    HostIni& operator=(const HostIni&) = delete;

private:
    QString m_path;
};

TSkinForm skinEntry(const char* name)
{
    // The lookup gives an untyped pointer, so the cast is right only for entries with the
    // TSkinForm signature.
    return reinterpret_cast<TSkinForm>(GetLibProcAddress(u"qeSkin.dll"_s, name));
}

struct Look {
    QColor window;
    QColor text;
    QColor base;
    QColor highlight;
    QString family;
    int pixelSize;
};

Look lookOf(const QWidget& form)
{
    const QPalette& p = form.palette();
    // Takes the first font family only; value(0) gives an empty string instead of failing when
    // there is none.
    return {p.color(QPalette::Window),    p.color(QPalette::WindowText),   p.color(QPalette::Base),
            p.color(QPalette::Highlight), form.font().families().value(0), form.font().pixelSize()};
}

TEST(Skin, FormsAndDialogsTakeTheLookOfTheHostSettings)
{
    // FormColor also stands under [Other] with black, so a reader that ignores sections would
    // fail. The line ends are mixed on purpose of the same check: both kinds must be read.
    const HostIni ini("[Other]\nFormColor=#000000\n"
                      "[Skin]\r\nFontName=Noto Sans CJK SC\r\nFontSize=16\r\nFormColor=#102030\r\n"
                      "DialogColor=#405060\r\nTextColor=#FFFF00\r\nEditColor=ivory\r\nSelectedColor=red\r\n");
    struct Case {
        const char* entry;
        QColor window;
    };
    // The two entries differ in the window colour alone: SkinForm takes FormColor, SkinDialogForm
    // takes DialogColor.
    const Case cases[] = {{"SkinForm", QColor(0x10, 0x20, 0x30)},
                          {"SkinDialogForm", QColor(0x40, 0x50, 0x60)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const TSkinForm skin = skinEntry(c.entry);
        ASSERT_NE(skin, nullptr);
        QDialog form;
        skin(&form, 0);
        const Look look = lookOf(form);
        EXPECT_EQ(look.window, c.window);
        EXPECT_EQ(look.text, QColor(0xFF, 0xFF, 0x00));
        EXPECT_EQ(look.base, QColor(u"ivory"_s));
        EXPECT_EQ(look.highlight, QColor(Qt::red));
        EXPECT_EQ(look.family, u"Noto Sans CJK SC"_s);
        EXPECT_EQ(look.pixelSize, 16);
        EXPECT_TRUE(form.autoFillBackground());
    }
}

TEST(Skin, MissingOrBadSettingsGiveTheDefaultLook)
{
    const TSkinForm skin = skinEntry("SkinForm");
    ASSERT_NE(skin, nullptr);
    struct Case {
        const char* name;
        // No value means that no file is written, which is a different case from a file without a
        // [Skin] section.
        std::optional<QByteArray> ini;
    };
    const Case cases[] = {
        {"no settings file", std::nullopt},
        {"no skin section", QByteArray("[SysInfo]\nAccountDateStep=3\n")},
        {"unreadable values",
         QByteArray("[Skin]\nFontName=\nFontSize=huge\nFormColor=#12\nTextColor=nocolour\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the file of one row is gone before the next row
        // starts.
        std::optional<HostIni> ini;
        if (c.ini)
            ini.emplace(*c.ini);
        QWidget form;
        skin(&form, 0);
        const Look look = lookOf(form);
        EXPECT_EQ(look.window, QColor(0xF0, 0xF0, 0xF0));
        EXPECT_EQ(look.text, QColor(Qt::black));
        EXPECT_EQ(look.base, QColor(Qt::white));
        EXPECT_EQ(look.family, u"宋体"_s);
        EXPECT_EQ(look.pixelSize, 12);
    }
    skin(nullptr, 0); // no form: nothing happens
}

} // namespace
