/*
 * Builds a save dialog from the given choice and runs it through execModal, so an installed hook
 * can answer it.
 */
#include "ui/SaveFileChooser.h"

#include "ui/ModalHook.h"

#include <QFileDialog>

QString chooseFileToSave(QWidget* parent, const SaveFileChoice& choice)
{
    QFileDialog chooser(parent, choice.caption);
    chooser.setObjectName(choice.objectName);
    // A native dialog would give a hook no Qt widgets to read.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setNameFilter(choice.nameFilter);
    chooser.setDefaultSuffix(choice.defaultSuffix);
    chooser.selectFile(choice.suggestedName);
    if (execModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().constFirst();
}
