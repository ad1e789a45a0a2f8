#pragma once

#include <QString>

class QWidget;

// Lets the window finish what its showing started (layout, posted messages, idle action
// updates), then renders it to a PNG file. False with errorText when the file cannot be written.
bool saveScreenshot(QWidget& window, const QString& filePath, QString& errorText);
