#include "platform/Form.h"

#include "platform/ImageCanvas.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

class TForm::Window : public QDialog {
public:
    explicit Window(TForm& form) : QDialog(nullptr, Qt::Window), form_(form)
    {
        // The native window exists from the start so that the paint filter
        // sees its very first expose.
        create();
        windowHandle()->installEventFilter(this);
    }

protected:
    // The picture is retained, so a window uncovered in part shows it again
    // by itself; the paint event is for a window that comes up (shown,
    // restored) or changes size. Raising it on every uncovering would also
    // bring back, on an X server without compositing, a zoom window that the
    // user has just closed over this one.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == windowHandle()) {
            const bool exposed = windowHandle()->isExposed();
            const bool comesUp = exposed && (!exposed_ || size() != paintedSize_);
            exposed_ = exposed;
            if (comesUp) {
                paintedSize_ = size();
                form_.OnPaint(&form_);
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        if (form_.canvas_) {
            QPainter painter(this);
            painter.drawImage(0, 0, form_.canvas_->image());
        }
    }

    void closeEvent(QCloseEvent* event) override
    {
        TCloseAction action = caHide;
        form_.OnClose(&form_, action);
        if (action == caNone)
            event->ignore();
        else
            event->accept();
    }

    // A form is no dialog box: Escape and Enter keep their meaning for the
    // focused control and close nothing.
    void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }

private:
    TForm& form_;
    bool exposed_ = false;
    QSize paintedSize_;
};

TForm::TForm(const QString& name) : TWinControl(new Window(*this), nullptr, name)
{
    SetMainForm(false);
}

TForm::~TForm()
{
    // Nothing of the derived form is left to handle a late expose.
    if (QWindow* handle = window().windowHandle())
        handle->removeEventFilter(&window());
}

TForm::Window& TForm::window() const
{
    return *static_cast<Window*>(Widget());
}

QString TForm::Caption() const
{
    return window().windowTitle();
}

void TForm::SetCaption(const QString& caption)
{
    window().setWindowTitle(caption);
}

void TForm::SetPosition(int left, int top)
{
    window().move(left, top);
}

int TForm::ClientWidth() const
{
    return window().width();
}

int TForm::ClientHeight() const
{
    return window().height();
}

void TForm::SetClientSize(int width, int height)
{
    window().resize(width, height);
}

void TForm::SetColor(TColor color)
{
    QPalette palette = window().palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(color));
    window().setPalette(palette);
    window().setAutoFillBackground(true);
}

void TForm::SetFontHeight(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    window().setFont(font);
}

void TForm::Show()
{
    // A window that appears comes up in front; one already shown is raised.
    if (window().isVisible())
        window().raise();
    else
        window().show();
}

void TForm::Hide()
{
    window().hide();
}

void TForm::Close()
{
    window().close();
}

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    modal_ = true;
    window().exec();
    modal_ = false;
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    // Hiding the dialog ends its modal run.
    if (modal_ && result != mrNone)
        window().hide();
}

::Canvas& TForm::Canvas()
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (!canvas_)
        canvas_ = std::make_unique<ImageCanvas>(width, height);
    else if (canvas_->width() != width || canvas_->height() != height)
        canvas_->resize(width, height);
    // Whoever takes the canvas draws on it: copy the result to the screen.
    window().update();
    return canvas_->canvas();
}

QImage TForm::Picture() const
{
    return canvas_ ? canvas_->image().copy() : QImage();
}

void TForm::DoCreate()
{
    OnCreate(this);
}

void TForm::SetMainForm(bool main)
{
    window().setAttribute(Qt::WA_QuitOnClose, main);
}
