#pragma once

#include <QString>

class QWidget;

struct SaveFileChoice {
    QString caption;
    QString objectName; // the dialog's, so that tests and automation can answer it
    QString nameFilter; // e.g. "CSV 文件 (*.csv)"
    QString defaultSuffix;
    QString suggestedName;
};

// Asks, through execModal, where to save a file; empty when the user cancels.
QString chooseFileToSave(QWidget* parent, const SaveFileChoice& choice);
