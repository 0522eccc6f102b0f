#pragma once
#include "platform/Form.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QApplication;

// The program's application object: it owns the forms, and the first form
// created is the main form, whose closing ends the program.
class TApplication {
public:
    // Takes over the QApplication that already exists (as in tests) or
    // makes one from the command line.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Builds a form, points `reference` at it and raises its create event.
    // The form starts hidden; `reference` is cleared when the form goes.
    template <class T>
    void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>();
        reference = form.get();
        Adopt(std::move(form), [&reference] { reference = nullptr; });
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles events until it has closed.
    int Run();

private:
    struct OwnedForm {
        std::unique_ptr<TForm> form;
        std::function<void()> forget;
    };

    void Adopt(std::unique_ptr<TForm> form, std::function<void()> forget);

    std::unique_ptr<QApplication> qtApplication_;
    std::vector<OwnedForm> forms_;
    TForm* mainForm_ = nullptr;
};
