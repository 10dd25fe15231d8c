// A single-line field that holds code-page bytes, of any length, and
// reports every key pressed down in it before the field acts on the key.
// The key's field, which keeps what it holds to itself, is one of these
// (EditClave.h).
//
// Laying out a line of many megabytes would stall the window for seconds,
// so only its first 16 Ki characters are put on show; the rest is kept as
// it is and follows whatever the user makes of the part on show (until the
// user empties the field).
#pragma once

#include "rtl/Muestra.h"
#include "vcl/Quieto.h"

#include <QFlags>
#include <QLineEdit>

#include <string>
#include <string_view>

namespace tarvex::vcl {

enum class TShift { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
Q_DECLARE_FLAGS(TShiftState, TShift)

// Virtual-key codes the program looks at.
constexpr int VK_RETURN = 13;

class TEdit : public QLineEdit, public TQuieto {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    virtual std::string Text() const;
    // Shows `texto` as the memo it comes from shows it; what the user then
    // types goes in in the same encoding.
    virtual void SetText(std::string_view texto,
                         core::TCodificacion codigo = core::TCodificacion::Ansi);
    virtual void clear();

    // How much of a line the field puts on show.
    static constexpr std::size_t kVisible = 16 * 1024;

    // How the field shows its bytes, and how many characters given to it
    // became "?" since its text was last set, because its code page has no
    // byte for them.
    core::TCodificacion codificacion() const { return codigo_; }
    int cambiados() const { return cambiados_; }
    // What the user gives the field, `texto` as it would be with the caret
    // at `posicion`, made to follow the rule of the memos' encodings.
    virtual void acomodar(QString& texto, int& posicion);

    // The virtual-key code of a Qt key: 13 for either Enter key, the ASCII
    // code for letters and digits, 0 for the rest.
    static int codigoVirtual(int teclaQt);

    bool tomaEdiciones() const override { return !isReadOnly(); }
    void tomarEdiciones(bool toma) override { setReadOnly(!toma); }

signals:
    void KeyDown(int key, tarvex::vcl::TShiftState shift);
    void cambiadosCambiaron();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // Tells KeyDown of the key, before anything is done with it.
    void avisarTecla(const QKeyEvent& evento);
    void ponerCambiados(int cambiados);
    void sumarCambiados(int cambiados);

private:
    core::TCodificacion codigo_ = core::TCodificacion::Ansi;
    std::string oculto_; // what follows the part on show
    int cambiados_ = 0;
    QString previo_; // the text before the edit being validated
};

} // namespace tarvex::vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(tarvex::vcl::TShiftState)
