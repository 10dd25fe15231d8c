// A group box drawn as the classic Windows one: its caption sits in the
// frame's top line, so that the frame begins half a caption's height from
// the top and clears the buttons placed inside it at the design's places.
// Qt's own styles draw the frame below the caption, across those buttons.
// Its option buttons go by all four arrows, as on Windows: Qt moves by Up
// and Down only to a button above or below, and these stand in a row.
#pragma once

#include <QGroupBox>

namespace tarvex::vcl {

class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}

    // Where the frame is drawn, in the box.
    QRect marco() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    // Up and Down that the focused option button let pass.
    void keyPressEvent(QKeyEvent* evento) override;
};

} // namespace tarvex::vcl
