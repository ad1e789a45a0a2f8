#pragma once

#include <QString>

// Installs Qt's own Chinese translations (Debian package qt6-translations-l10n) into the
// application, so that the standard buttons of message boxes and dialogs read 确定 and 取消 like
// every other text of the program, whatever the system's language. Needs the application
// object. False with warningText when the translations are not installed: the host goes on with
// Qt's English button texts.
bool installChineseTranslations(QString& warningText);
