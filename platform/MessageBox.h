#pragma once
#include <QString>

// The program's error box, titled with the program's name.
void ShowErrorBox(const QString& message);
