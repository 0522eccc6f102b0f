#pragma once
#include <QSlider>

// The track bar of the layout: a horizontal slider with a tick mark at every
// unit below it, moved one unit by the arrow keys and two by Page Up and
// Down. Its position always lies within its range, and valueChanged, its
// change event, is emitted only when the position really changes, whether
// the user or code moves it: set the range and position before connecting,
// so that building a window runs no handler.
class TrackBar : public QSlider {
    Q_OBJECT

public:
    explicit TrackBar(QWidget* parent = nullptr);
};
