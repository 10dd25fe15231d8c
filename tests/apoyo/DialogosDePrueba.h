// Stands in for the file dialogs and message boxes: records what the
// program shows and answers as the test says, without any modal window.
#pragma once

#include "vcl/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace tarvex::test {

struct Mostrado {
    QString titulo;
    QString texto;
};

class DialogosDePrueba : public vcl::TDialogos {
public:
    DialogosDePrueba() { instalar(this); }
    ~DialogosDePrueba() override { instalar(nullptr); }
    DialogosDePrueba(const DialogosDePrueba&) = delete;
    DialogosDePrueba& operator=(const DialogosDePrueba&) = delete;

    // The next file dialogs' answers: a file name, or nullopt to cancel.
    std::deque<std::optional<QString>> archivos;
    // The next questions' answers.
    std::deque<bool> respuestas;

    // What was shown.
    std::vector<vcl::TFileDialog> dialogos;
    std::vector<Mostrado> errores;
    std::vector<Mostrado> preguntas;
    std::vector<Mostrado> informes;

    bool ejecutar(vcl::TFileDialog& d, QWidget* /*padre*/) override {
        dialogos.push_back(d);
        if (archivos.empty()) {
            return false;
        }
        const std::optional<QString> respuesta = archivos.front();
        archivos.pop_front();
        if (!respuesta) {
            return false;
        }
        d.FileName = *respuesta;
        return true;
    }

    void error(QWidget* /*padre*/, const QString& titulo, const QString& texto) override {
        errores.push_back({titulo, texto});
    }

    void informar(QWidget* /*padre*/, const QString& titulo, const QString& texto,
                  bool /*aviso*/) override {
        informes.push_back({titulo, texto});
    }

    bool preguntar(QWidget* /*padre*/, const QString& titulo, const QString& texto) override {
        preguntas.push_back({titulo, texto});
        if (respuestas.empty()) {
            return false;
        }
        const bool si = respuestas.front();
        respuestas.pop_front();
        return si;
    }
};

} // namespace tarvex::test
