// The real main window, offscreen, with its dialogs answered by the test.
#pragma once

#include "forms/Master.h"
#include "memo/Memo.h"
#include "tests/apoyo/DialogosDePrueba.h"
#include "tests/apoyo/Ventanas.h"
#include "trabajo/Ocupacion.h"
#include "vcl/Edit.h"
#include "vcl/Panel.h"

#include <QAction>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvex::test {

class VentanaPrincipal : public testing::Test {
protected:
    DialogosDePrueba dialogos;
    forms::TForm1 form1;
    QTemporaryDir carpeta;

    memo::TMemo& Memo1() { return *control<memo::TMemo>(form1, "Memo1"); }
    memo::TMemo& Memo2() { return *control<memo::TMemo>(form1, "Memo2"); }
    vcl::TEdit& Edit1() { return *control<vcl::TEdit>(form1, "Edit1"); }
    vcl::TEdit& Edit2() { return *control<vcl::TEdit>(form1, "Edit2"); }
    vcl::TEdit& Edit3() { return *control<vcl::TEdit>(form1, "Edit3"); }
    vcl::TPanel& Panel8() { return *control<vcl::TPanel>(form1, "Panel8"); }
    QTimer& Timer1() { return *control<QTimer>(form1, "Timer1"); }

    // The menu command `accion`, and whatever work it started, to its end.
    void elegir(const char* accion) {
        control<QAction>(form1, accion)->trigger();
        esperarLibre();
    }

    // Until the window is free and has taken what was typed meanwhile.
    void esperarLibre() {
        EXPECT_TRUE(esperarA([this] {
            return !form1.ocupacion().ocupada() && form1.ocupacion().entradaRetenida() == 0;
        }));
    }

    QString ruta(const QString& nombre) const { return carpeta.filePath(nombre); }

    static void escribir(const QString& ruta, const std::string& bytes) {
        std::ofstream(std::filesystem::path(ruta.toStdU16String()), std::ios::binary) << bytes;
    }
    static std::string leer(const QString& ruta) {
        std::ifstream f(std::filesystem::path(ruta.toStdU16String()), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    // "Abrir archivo de texto ASCII - Open Text File", choosing `nombre`.
    void abrir(const QString& nombre) {
        dialogos.archivos.push_back(nombre);
        elegir("Codificar1");
    }

    // The padlock, the mode, the key typed into the key field, then Enter.
    void traducir(const std::string& clave, int modo) {
        form1.SpeedButton1Click();
        control<QRadioButton>(form1, modo == 1 ? "RadioButton3" : "RadioButton4")->setChecked(true);
        Edit2().SetText(clave);
        QTest::keyClick(&Edit2(), Qt::Key_Return);
        esperarLibre();
    }

    // "Guardar Archivo Codificado", choosing `nombre` (".cod" is added).
    void guardarTraduccion(const QString& nombre) {
        dialogos.archivos.push_back(nombre);
        elegir("GuardarArchivoCodificado1");
    }

    std::vector<QString> errores() const {
        std::vector<QString> textos;
        for (const Mostrado& e : dialogos.errores) {
            textos.push_back(e.texto);
        }
        return textos;
    }
};

} // namespace tarvex::test
