// The program speaks Spanish whatever the desktop's language, so what Qt
// draws itself (file dialogs, standard buttons, a text box's menu) does too.
#pragma once

#include <QTranslator>

namespace tarvex::app {

// Qt's own Spanish catalogue, with the few words that the catalogue of this
// Qt release leaves in English (the file dialog's "Folder" among them).
class TEspanolDeQt : public QTranslator {
public:
    // Installs itself in the application; without Qt's catalogue only the
    // few words of our own are Spanish and nothing else changes.
    TEspanolDeQt();

    QString translate(const char* contexto, const char* texto, const char* desambiguacion,
                      int n) const override;

private:
    QTranslator catalogo_;
};

} // namespace tarvex::app
