#pragma once
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"

// The description dialog: the four description lines of the current
// design, shown modally.
class TForm3 : public TForm {
public:
    TForm3();

    TLabel Label1{*this, "Label1"};
    TButton Button1{*this, "Button1"};
    TButton Button2{*this, "Button2"};
    TEdit Edit1{*this, "Edit1"};
    TEdit Edit2{*this, "Edit2"};
    TEdit Edit3{*this, "Edit3"};
    TEdit Edit4{*this, "Edit4"};

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
};

extern TForm3* Form3;
