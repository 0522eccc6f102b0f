#include "platform/TrackBar.h"

#include <QSlider>

TTrackBar::TTrackBar(TWinControl& parent, const QString& name) : TControl(new QSlider(Qt::Horizontal), &parent, name)
{
    auto* slider = As<QSlider>();
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    // Opaque, so that drawing on the window beneath never shows through.
    slider->setAutoFillBackground(true);
    QObject::connect(slider, &QSlider::valueChanged, slider, [this] { OnChange(this); });
}

void TTrackBar::SetRange(int min, int max)
{
    As<QSlider>()->setRange(min, max);
}

int TTrackBar::Min() const
{
    return As<QSlider>()->minimum();
}

int TTrackBar::Max() const
{
    return As<QSlider>()->maximum();
}

int TTrackBar::Position() const
{
    return As<QSlider>()->value();
}

void TTrackBar::SetPosition(int position)
{
    As<QSlider>()->setValue(position);
}

void TTrackBar::SetTickMarks(TickMarks marks)
{
    As<QSlider>()->setTickPosition(marks == TickMarks::BothSides ? QSlider::TicksBothSides : QSlider::TicksBelow);
}
