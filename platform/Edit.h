// A single-line field that holds code-page bytes, of any length, and
// reports every key pressed down in it before the field acts on the key.
#pragma once

#include <QFlags>
#include <QLineEdit>

#include <string>
#include <string_view>

namespace tarvex::plataforma {

enum class TShift { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
Q_DECLARE_FLAGS(TShiftState, TShift)

// Virtual-key codes the program looks at.
constexpr int VK_RETURN = 13;

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString passwordChar READ passwordChar WRITE setPasswordChar)

public:
    explicit TEdit(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(std::string_view texto);

    // A character ("*") that every character of the text shows as; empty
    // shows the text itself.
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);

    // The virtual-key code of a Qt key: 13 for either Enter key, the ASCII
    // code for letters and digits, 0 for the rest.
    static int codigoVirtual(int teclaQt);

signals:
    void KeyDown(int key, tarvex::plataforma::TShiftState shift);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QString passwordChar_;
};

} // namespace tarvex::plataforma

Q_DECLARE_OPERATORS_FOR_FLAGS(tarvex::plataforma::TShiftState)
