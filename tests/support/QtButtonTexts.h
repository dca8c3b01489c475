#pragma once

#include <QString>

// The text of QMessageBox's Yes button in the language Qt's own translation gives it now.
QString yesButtonText();
