// Coming back from a modal window: the window it was opened from is made
// active again and the control that had the focus gets it back. Left to
// the window manager, the main window is sometimes not made active again
// while a screen reader listens, and the reader then hears nothing of the
// keys that follow.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tarvex::vcl {

class TFocoDevuelto {
public:
    explicit TFocoDevuelto(QWidget* padre);
    ~TFocoDevuelto();
    TFocoDevuelto(const TFocoDevuelto&) = delete;
    TFocoDevuelto& operator=(const TFocoDevuelto&) = delete;

private:
    QPointer<QWidget> ventana_;
    QPointer<QWidget> foco_;
};

} // namespace tarvex::vcl
