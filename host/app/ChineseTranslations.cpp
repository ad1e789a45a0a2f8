/*
 * Loads Qt's base translation for Chinese from Qt's own translations folder and installs it, or
 * fills the warning with the folder searched.
 */
#include "app/ChineseTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool installChineseTranslations(QString& warningText)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Owned by the application, which keeps it installed for the rest of its life.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s, folder)) {
        // A translator that loaded nothing would otherwise stay with the application object until
        // exit.
        delete translator;
        warningText = u"没有找到 Qt 的中文翻译（%1 中的 qtbase_zh_CN.qm，软件包 qt6-translations-l10n），"
                      "对话框的按钮将显示英文"_s.arg(folder);
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
