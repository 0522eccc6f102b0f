#pragma once
#include "platform/Form.h"

// The zoom window: a bare surface on which the main window's redraw draws
// the magnified outline. Closing it only hides it.
class TForm2 : public TForm {
public:
    TForm2();
};

extern TForm2* Form2;
