// A group box drawn as the classic Windows one: its caption sits in the
// frame's top line, so that the frame begins half a caption's height from
// the top and clears the buttons placed inside it at the design's places.
// Qt's own styles draw the frame below the caption, across those buttons.
// Its option buttons go by all four arrows, as on Windows: Qt moves by Up
// and Down only to a button above or below, and these stand in a row. Their
// circles are drawn in the text's colour where the style's own outline
// would vanish into the window (a black high-contrast palette).
#pragma once

#include <QGroupBox>

namespace tarvex::vcl {

class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent = nullptr);

    // Where the frame is drawn, in the box.
    QRect marco() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    // Up and Down that the focused option button let pass.
    void keyPressEvent(QKeyEvent* evento) override;
    void childEvent(QChildEvent* evento) override;

private:
    QStyle* estiloDeOpciones_;
};

} // namespace tarvex::vcl
