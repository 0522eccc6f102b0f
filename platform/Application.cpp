/*
 * Keeps the forms in creation order, the first as main form, and takes them down from the last;
 * Run dereferences the main form, so one must be created before it is called.
 */
#include "platform/Application.h"

#include <QApplication>

TApplication::TApplication(int& argc, char** argv)
{
    if (!QCoreApplication::instance())
        qtApplication_ = std::make_unique<QApplication>(argc, argv);
}

TApplication::~TApplication()
{
    // Later forms may refer to earlier ones: take them down in reverse.
    while (!forms_.empty()) {
        OwnedForm owned = std::move(forms_.back());
        forms_.pop_back();
        // Runs before the form is destroyed, so the caller's pointer is already null during its
        // destructor.
        owned.forget();
        owned.form.reset();
    }
}

void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> forget)
{
    TForm& created = *form;
    forms_.push_back({std::move(form), std::move(forget)});
    if (!mainForm_) {
        mainForm_ = &created;
        created.SetMainForm(true);
    }
    created.DoCreate();
}

int TApplication::Run()
{
    mainForm_->Show();
    return QApplication::exec();
}
