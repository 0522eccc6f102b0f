#pragma once
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Event.h"
#include "platform/WinControl.h"

#include <QImage>
#include <memory>

class ImageCanvas;

enum TCloseAction { caNone, caHide };

// ModalResult values.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// A top-level window. Its drawing is kept in an image of its client size
// that the window only copies to the screen; OnPaint runs when the window
// system shows, restores or resizes the window, never because Qt repaints
// the widget (a hover or a child's repaint) or part of it is uncovered.
class TForm : public TWinControl {
public:
    explicit TForm(const QString& name);
    ~TForm() override;

    QString Caption() const;
    void SetCaption(const QString& caption);
    // Top-left corner of the frame on the screen.
    void SetPosition(int left, int top);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    // The background; forms not given one have the system's face colour.
    void SetColor(TColor color);
    // The system's sans-serif font at this pixel height, for all controls.
    void SetFontHeight(int pixels);

    // Makes the form visible and brings it to the front.
    void Show();
    void Hide();
    // As if closed by its frame: OnClose, then hidden unless the handler
    // says caNone.
    void Close();

    // Shows the form and waits until ModalResult is set or the form is
    // closed; closing by the frame gives mrCancel.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // The drawing surface of the client area. A new size gives a new white
    // surface, as after the system cleared the window.
    ::Canvas& Canvas();
    // What the surface holds now (null image before the first drawing).
    QImage Picture() const;

    TEvent<TObject*> OnCreate;
    TEvent<TObject*> OnPaint;
    TEvent<TObject*, TCloseAction&> OnClose;

private:
    class Window;
    friend class TApplication;

    // The application raises the create event once the form is built.
    void DoCreate();
    // Only the main form's closing ends the program.
    void SetMainForm(bool main);

    Window& window() const;

    std::unique_ptr<ImageCanvas> canvas_;
    int modalResult_ = mrNone;
    bool modal_ = false;
};
