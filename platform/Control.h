#pragma once
#include "platform/Object.h"

#include <QPointer>
#include <QString>
#include <vector>

class QWidget;
class TWinControl;

// A control on a form: a Qt widget placed at pixel positions within its
// parent, named by its layout name.
class TControl : public TObject {
public:
    ~TControl() override;

    QString Name() const;
    TWinControl* Parent() const { return parent_; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    virtual void SetBounds(int left, int top, int width, int height);
    bool Visible() const;

    // What a screen reader calls the control; the layout name until set.
    void SetAccessibleName(const QString& name);

    // The widget behind the control, for tests that drive it with real
    // mouse and key events.
    QWidget* Widget() const;

    // The widgets that Tab visits within this control, in order.
    virtual void CollectTabStops(std::vector<QWidget*>& stops) const;

protected:
    // Takes ownership of `widget` and puts it on `parent`.
    TControl(QWidget* widget, TWinControl* parent, const QString& name);

    template <class W>
    W* As() const
    {
        return static_cast<W*>(Widget());
    }

private:
    QPointer<QWidget> widget_;
    TWinControl* parent_;
};
