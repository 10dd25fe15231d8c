// The window's menu bar, walked from the keyboard as on Windows: F10
// takes the keyboard to it, the arrows go along it, and Enter, Space or
// Down open a menu or carry out a command of the bar itself ("Acerca de"),
// as a click does; Escape, or F10 again, gives the keyboard back to the
// control that had it. Qt's own walk leaves a command of the bar without
// a key, and without the style's Alt navigation it keeps no focus.
#pragma once

#include <QMenuBar>
#include <QPointer>

namespace tarvex::vcl {

class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget* parent = nullptr);

    // F10: the first menu opens, the keyboard on the bar; pressed while
    // there, the bar is left.
    void abrirConTeclado();

protected:
    void actionEvent(QActionEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void apagar();
    void dejar();

    QPointer<QWidget> vuelta_;
};

} // namespace tarvex::vcl
