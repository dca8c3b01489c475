/*
 * Reads the Yes button's text from a throwaway message box offering Yes and No.
 */
#include "QtButtonTexts.h"

#include <QMessageBox>
#include <QPushButton>

QString yesButtonText()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}
